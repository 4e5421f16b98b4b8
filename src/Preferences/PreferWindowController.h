#pragma once
// The preferences window with its toolbar of tabs: a chosen tab's pane becomes the
// window's content and the window takes the pane's size, its top-left corner kept
// unless the window would then leave the screen that holds it. On a screen too small
// for the pane the window takes what the screen's available area holds, frame
// included, and the pane shrinks what scrolls in it (PreferWindow::sizeFor).
// The application keeps one for the process; closing the window only hides it.
#include <QList>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>

#include "Extension/VxColor.h"
#include "Preferences/PreferPanes.h"
#include "Service/PreferTab.h"
#include "UI/VxWindowController.h"

class PreferToolbarItem;
class PreferWindow;
class QVariantAnimation;
class VxPreferViewController;

class PreferWindowController : public VxWindowController {
    Q_OBJECT
  public:
    static constexpr int kResizeAnimationMs = 160;

    // The window on the pane of the first tab (the list must not be empty), with the
    // toolbar's first item selected and the current tab 0; `panes` makes each tab's pane,
    // and `appearance` tells the window's own.
    static std::unique_ptr<PreferWindowController> make(const QList<PreferTab>& tabs, PreferPaneMaker panes,
                                                        std::function<Appearance()> appearance);

    const QList<PreferTab>& tabs() const { return tabs_; }
    // The raw value of the tab whose pane is shown.
    int currentTab() const { return currentTab_; }
    PreferWindow* preferWindow() const;
    VxPreferViewController* pane() const;

    // Shows the tab's pane unless it is shown already; animated, the window's size
    // changes in steps instead of at once.
    void changeTab(PreferTab tab, bool animated);
    // The toolbar items' action: the item's tag names the tab; other tags do nothing.
    void changeTabFromSender(int tag);

    // The tabs' raw values as decimal texts, in toolbar order.
    QStringList toolbarItemIdentifiers() const;
    // A new item for a toolbar identifier; none for one that names no tab of `tabs`.
    PreferToolbarItem* makeToolbarItem(const QString& identifier) const;

  private:
    // What the shown pane wants, and what it can shrink to.
    struct PaneSizes {
        QSize wanted;
        QSize least;
    };
    static PaneSizes measure(VxPreferViewController& pane);

    PreferWindowController(std::unique_ptr<PreferWindow> window, QList<PreferTab> tabs, PreferPaneMaker panes);
    // Makes the pane the window's content; the window's size for it is returned.
    QSize showPane(std::unique_ptr<VxPreferViewController> pane);
    void resizeWindow(QSize from, QSize to, bool animated);

    QList<PreferTab> tabs_;
    PreferPaneMaker panes_;
    int currentTab_ = 0;
    PaneSizes shownPane_;
    QPointer<QVariantAnimation> resizing_;
};
