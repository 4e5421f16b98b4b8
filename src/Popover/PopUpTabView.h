#pragma once
// The tab strip above a tabs page's rows: one button per tab in a row that
// scrolls sideways, the chosen one marked. Publishes the chosen index on every
// choice, also when it repeats; the page turns it into rows.
#include <QList>

#include "Popover/PopUpTabButton.h"
#include "UI/VxHorizontalScrollView.h"
#include "UI/VxView.h"
#include "Util/Rx/Relay.h"

class PopUpTabView : public VxView {
    Q_OBJECT
  public:
    // Space before the first button, between buttons and after the last.
    static constexpr int kSpacing = 16;

    explicit PopUpTabView(QWidget* parent = nullptr);

    rx::Relay<int> selectedIndex{0};
    const QList<PopUpTabButton*>& buttons() const { return buttons_; }
    VxHorizontalScrollView* scrollView() const { return scrollView_; }

    // Replaces the tabs and chooses the first; no titles keep the old tabs.
    void setupTabs(const QStringList& titles);
    void select(int index);

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void addButton(const QString& title);
    void fitDocument();

    VxHorizontalScrollView* scrollView_;
    QWidget* document_;
    QList<PopUpTabButton*> buttons_;
};
