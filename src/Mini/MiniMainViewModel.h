#pragma once
// The mini window's one state object: the current tab, the search field's
// text and activation, the highlighted row, the rows on screen, the layout
// mode, the search histories and the update dot; and the operations the main
// view's keys and menus call. The rows are rebuilt whole by the list builders
// whenever a source publishes. Main thread.
#include <QList>
#include <QObject>
#include <QStringList>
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

class MiniMainViewModel {
  public:
    enum class MiniWinMode { compact = 0, full = 1 };

    // What the lists are built from; `live()` is the application's services,
    // tests pass their own.
    struct Sources {
        rx::Observable<QList<SurfaceData::MiniWinData>> miniWinUpdated;
        std::function<QList<SurfaceData::MiniWinData>()> allMiniWinData;
        std::function<bool(const QString& identifier, qint64 index)> moveMiniWin;
        rx::Observable<std::vector<MDSearchItem>> appsUpdated;
        std::function<void(const QString& terms)> searchApps;
        std::function<QImage(const MDSearchItem&)> appIcon;
        rx::Observable<std::optional<Decimal>> calculatorResult;
        std::function<void(const QString& text)> calc;
        rx::Observable<QList<WPasteboard>> cachedHistory;
        rx::Observable<QStringList> pluginUpdateList;
        std::function<SearchEngine()> currentSearchEngine;

        static Sources live();
    };

    static constexpr double kMiniRowDefaultHeight = 48.0;
    static constexpr int kMaxHistory = 10;

    explicit MiniMainViewModel(Sources sources = Sources::live());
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
    void togglePinned();

    // The list builders; each does nothing unless its own kind of tab is current.
    void buildTabCellModels();
    void buildSearchCellModels();
    void buildPasteboardCellModels();

  private:
    Sources sources_;
    rx::DisposeBag disposeBag_;
};
