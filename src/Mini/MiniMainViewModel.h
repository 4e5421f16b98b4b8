#pragma once
// The mini window's one state object: the current tab, the search field's
// text and activation, the highlighted row, the rows on screen, the layout
// mode, the search histories and the update dot; and the operations the main
// view's keys and menus call. The rows are rebuilt whole by the list builders
// whenever a source publishes; the search list once per typed text, when the
// application results arrive, and on later changes of the plugins' items. Main thread.
#include <QKeyEvent>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QWindow>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "DataModel/WPasteboard.h"
#include "Mini/MiniMainViewCellModel.h"
#include "Mini/MiniTabIndex.h"
#include "Plugin/SurfaceData/MiniWinData.h"
#include "Service/SearchEngine.h"
#include "Util/AppSearch/MDSearchItem.h"
#include "Util/Calculator/Decimal.h"
#include "Util/Rx/Disposable.h"
#include "Util/Rx/Observable.h"
#include "Util/Rx/Relay.h"

class NotificationCenter;
class UserDefaults;

class MiniMainViewModel {
  public:
    enum class MiniWinMode { compact = 0, full = 1 };

    // What the lists are built from; `live()` is the application's services,
    // tests pass their own.
    struct Sources {
        rx::Observable<QList<SurfaceData::MiniWinData>> miniWinUpdated;
        std::function<QList<SurfaceData::MiniWinData>()> allMiniWinData;
        std::function<bool(const QString& identifier, qint64 index)> moveMiniWin;
        // Every text searched is answered on appsUpdated (a text replaced before
        // its answer may go unanswered); the search list is built on the answer.
        rx::Observable<std::vector<MDSearchItem>> appsUpdated;
        std::function<void(const QString& terms)> searchApps;
        std::function<QImage(const MDSearchItem&)> appIcon;
        // Answers calc() during the call, on the main thread.
        rx::Observable<std::optional<Decimal>> calculatorResult;
        std::function<void(const QString& text)> calc;
        rx::Observable<QList<WPasteboard>> cachedHistory;
        rx::Observable<QStringList> pluginUpdateList;
        std::function<SearchEngine()> currentSearchEngine;
        // Given to every row made: its built-in action and what it shows of popovers and images.
        MiniRowServices rows;
        // Closes the mini window.
        std::function<void()> hideWindow;
        // Told with a bare "menuBarClicked" when the list grows or shrinks, so the row popover closes.
        NotificationCenter& notifications;
        UserDefaults& settings;  // the pin choice

        static Sources live();
    };

    static constexpr double kMiniRowDefaultHeight = 48.0;
    static constexpr int kMaxHistory = 10;

    explicit MiniMainViewModel(Sources sources);
    ~MiniMainViewModel();
    MiniMainViewModel(const MiniMainViewModel&) = delete;
    MiniMainViewModel& operator=(const MiniMainViewModel&) = delete;

    rx::Relay<MiniTabIndex> currentTab{MiniTabIndex::apps};
    std::optional<MiniTabIndex> cachedCurrentNormalTab = MiniTabIndex::fav;
    bool windowIsShowedByPasteHotKey = false;
    rx::Relay<QString> inputViewText;
    rx::Relay<bool> inputViewIsActivated{true};
    rx::Relay<qint64> hightlightedRow{-1};
    rx::Relay<bool> showDotView{false};
    double rowHeight = kMiniRowDefaultHeight;
    rx::Relay<QList<MiniMainViewCellModelPtr>> cellModels;
    QStringList searchHistory;
    QStringList pasteboardSearchHistory{QString()};
    rx::Relay<MiniWinMode> windowMode{MiniWinMode::compact};

    // Runs the highlighted row's action; true when the window should hide.
    bool executeForCurRow();
    void moveUpInSearchingState();
    void moveDownInSearchingState();
    // Keeps the current text in the current tab's history (searching or clipboard only).
    void rememberSearchText();
    // Moves the row's plugin item; false when an index is outside the list or the move is refused.
    bool moveCellModel(qint64 from, qint64 to);
    // The stored pin choice, and its flip.
    bool isPinned() const;
    void togglePinned();

    // The Escape monitor: an application-wide filter of key presses, installed
    // for the life of this object (X11 asks no permission for it).
    void enableGlobalHotKey();
    // Escape pressed in the mini window hides it and is consumed (true); every
    // other key press, and Escape in any other window, is passed on (false).
    bool localHotkeyHandler(const QWindow& window, const QKeyEvent& event);

    // The list builders; each does nothing unless its own kind of tab is current.
    void buildTabCellModels();
    void buildSearchCellModels();
    void buildPasteboardCellModels();

    // Whether plugin item a comes before b among the matches of a search:
    // items whose plugin has the trimmed text (term) as a keyword first, then
    // by how early the typed text (query) occurs in the plugin's name.
    static bool pluginSearchOrder(const SurfaceData::MiniWinData& a, const SurfaceData::MiniWinData& b,
                                  const QString& term, const QString& query);

    // Closes the mini window.
    void hideWindow() const { sources_.hideWindow(); }

  private:
    void textDidChange(const QString& text);
    void activationDidChange(bool activated);
    void tabDidChange(MiniTabIndex tab);
    void highlightDidChange(qint64 row);
    void recall(const QStringList& history);
    MiniMainViewCellModelPtr pluginRow(const SurfaceData::MiniWinData& item) const;

    Sources sources_;
    // What the search and clipboard lists were last triggered with.
    std::vector<MDSearchItem> latestApps_;
    // A text was searched and the application results for it have not come yet.
    bool awaitingApps_ = false;
    std::optional<Decimal> latestCalculatorResult_;
    QList<WPasteboard> latestHistory_;
    std::unique_ptr<QObject> escapeMonitor_;
    rx::DisposeBag disposeBag_;
};
