#pragma once
// The Menu Bar pane: chooses the plugins that show a status item in the panel,
// any number of them, and switches all plugin items on or off together
// ("showMenuBar"); while they are off the rows are dimmed and cannot be clicked.
// A click on any part of a row toggles its plugin. The choice is stored by the
// menu-bar service; the pane follows it. Main thread.
#include <QCheckBox>
#include <QPointer>
#include <memory>

#include "Preferences/PluginChoicePane.h"
#include "Preferences/VxMenuBarViewModel.h"

class UserDefaults;

class VxMenuBarViewController : public PluginChoicePane {
    Q_OBJECT
  public:
    struct Actions {
        // Shows the plugin in the panel or not; false when the change was refused.
        std::function<bool(const QString&, bool)> setPlugin;
        Links links;

        static Actions live();
    };

    explicit VxMenuBarViewController(VxMenuBarViewModel::Dependencies dependencies, Actions actions,
                                     UserDefaults& defaults, QObject* parent = nullptr);
    ~VxMenuBarViewController() override;

    VxMenuBarViewModel& viewModel() { return *viewModel_; }
    QCheckBox* menuCheckbox() const { return menuCheckbox_; }

  protected:
    void addControls(QBoxLayout& layout) override;
    void viewDidLoad() override;
    QWidget* makeCell(int row) override;
    void rowClicked(int row) override;

  private:
    // Whether "showMenuBar" has the plugin items shown.
    bool showsMenuBar() const;

    std::unique_ptr<VxMenuBarViewModel> viewModel_;
    Actions actions_;
    UserDefaults& defaults_;
    QPointer<QCheckBox> menuCheckbox_;
};
