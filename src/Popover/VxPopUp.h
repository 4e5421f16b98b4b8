#pragma once
// The popover of one plugin: a popup window holding the page that fits the
// plugin's content, kept current while the script sends new content, sized to
// its page and kept on screen next to the point it was opened at. It announces
// its showing and closing ("popoverWillShow", "popoverShow",
// "popoverWillClose", "popoverClose") to the plugin's script module. A new one
// is made for every opening; once closed it is not shown again. Main thread.
//
// A status item's popover closes on Escape and at a press outside it; one
// beside the mini window's rows is a tool window that never takes the pointer
// or the keyboard, so the panel's field keeps the typing.
#include <QDateTime>
#include <QElapsedTimer>
#include <QObject>
#include <QPoint>
#include <functional>
#include <memory>
#include <optional>

#include "MenuBar/PluginContextMenu.h"
#include "Plugin/SurfaceData/PopOver.h"
#include "Popover/PopoverResizeDelegate.h"
#include "Popover/PopoverServices.h"
#include "Util/Rx/Disposable.h"

class PopUpBaseViewController;
class PopUpWebViewController;
class VxPopUpWindow;

class VxPopUp : public QObject, public PopoverResizeDelegate {
    Q_OBJECT
  public:
    enum class Style { transient, besideWindow };

    VxPopUp(QString pluginIdentifier, std::shared_ptr<const PopoverServices> services, Style style = Style::transient,
            QObject* parent = nullptr);
    ~VxPopUp() override;

    const QString& pluginIdentifier() const { return pluginIdentifier_; }
    // True once the window has closed.
    bool closed() const { return closed_; }
    // Whether a press outside the window closed it less than the time ago.
    bool closedByPressWithin(qint64 milliseconds) const;
    // Entries the page adds to the end of its more menu; set before loading.
    OptionalMenuItems additionalMenuItems;
    // Run once, at the first resize after it was set (an opener that shows the
    // popover only when the page knows its height).
    std::function<void()> doAfterSizeReady;

    // Installs a new list and tabs page and hands it the rows or tabs.
    void load(const QList<SurfaceData::PopOverItem>& popovers, const std::optional<QDateTime>& lastUpdatedTime);
    void load(const QList<SurfaceData::PopOverTab>& tabs, const std::optional<QDateTime>& lastUpdatedTime);
    // Installs the plugin's web page: the cached one, else a new page given the content.
    void loadWebView(const SurfaceData::PopOver& popover, bool shouldShowPluginOptions);
    // Installs a page the opener made and filled itself.
    void setPage(std::shared_ptr<PopUpBaseViewController> page);

    // Opens the window next to the screen point, below it when there is room.
    void show(const QPoint& anchor);
    // Opens the window level with the screen rectangle `anchor`, never over
    // `keepClear`, the window the anchor lies in (the anchor itself when null):
    // beside it on its `edge` side (left or right) where there is room, else on
    // the opposite side, else narrower or above or below it
    // (placeBesideWithoutCovering, UI/ScreenFit.h).
    void show(const QRect& anchor, Qt::Edge edge, const QRect& keepClear = {});
    // 0 closes at once; a delay closes later unless the pointer is then in the page.
    void close(double afterSeconds = 0);

    void resizePopover(const QSize& size) override;

    PopUpBaseViewController* page() const { return page_.get(); }
    QWidget* window() const;

    // The content's time as the pages take it: nothing when it was never set.
    static std::optional<QDateTime> lastUpdatedDate(const SurfaceData::PopOver& popover);

  private:
    template <typename Content>
    void installListPage(const Content& content, const std::optional<QDateTime>& lastUpdatedTime);
    void reloadOnPopoverUpdate(const QString& identifier);
    void releaseWebPage();
    void post(const QString& name);
    void showWindow();
    void place();
    QRect besideFrame() const;

    QString pluginIdentifier_;
    const std::shared_ptr<const PopoverServices> services_;
    bool closed_ = false;
    bool shouldShowPluginOptions_ = false;
    QElapsedTimer sincePressOutside_;  // started when a press outside closes the window
    std::optional<QPoint> anchor_;
    struct Beside {
        QRect anchor;
        QRect keepClear;
        Qt::Edge edge;
    };
    std::optional<Beside> beside_;
    // The size the page asked for; the window may be narrower where room is short.
    QSize pageSize_;
    // Shared with the web page cache when the page is a web page.
    std::shared_ptr<PopUpBaseViewController> page_;
    std::unique_ptr<VxPopUpWindow> window_;  // after the page: it goes first, with a list page's view
    rx::DisposeBag disposeBag_;
};
