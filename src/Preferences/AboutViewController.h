#pragma once
// The About pane: the turning logo, the version, the rights notice with this
// year and links to the product's pages.
#include <QDateTime>
#include <QLabel>
#include <QPushButton>

#include "Preferences/VxPreferViewController.h"
#include "UI/AppearanceWatch.h"
#include "Util/VxEvent.h"

class TurningLogo;
class UserDefaults;

class AboutViewController : public VxPreferViewController {
    Q_OBJECT
  public:
    // The links go to the product site that `settings` names.
    explicit AboutViewController(const UserDefaults& settings, QObject* parent = nullptr);

    // The notice for the year of `now` in the local time zone.
    static QString rightsNotice(const QDateTime& now);

    // The pane's views; null until the view is loaded.
    QLabel* versionLabel = nullptr;
    QLabel* copyrightLabel = nullptr;
    TurningLogo* circleImageView = nullptr;
    QList<QPushButton*> linkButtons;

    // The link buttons' actions: each sends its usage event, then opens its page
    // when the product site is an https address.
    void openTavoSite();
    void openTelegram();
    void openGithub();
    void openTwitter();

  protected:
    QWidget* loadView() override;
    void viewDidLoad() override;

  private:
    void openLink(VxEvent event, const QString& path);
    void colorLinks();

    const UserDefaults& settings_;

    AppearanceWatch appearance_{[this] {
        if (isViewLoaded()) colorLinks();
    }};
};
