#include "Mini/MiniMainViewModel.h"

#include <QApplication>
#include <QWidget>

#include "Mini/MiniEscapeMonitor.h"
#include "Mini/MiniText.h"
#include "Mini/MiniWindow.h"
#include "Util/Log.h"
#include "Util/PreferKey.h"
#include "Util/ReportingClient.h"

MiniMainViewModel::MiniMainViewModel(Sources sources) : sources_(std::move(sources)) {
    enableGlobalHotKey();
    const auto tab = currentTab.asObservable();
    disposeBag_.add(
        inputViewText.asObservable().observeOnMain().subscribe([this](const QString& text) { textDidChange(text); }));
    disposeBag_.add(inputViewIsActivated.asObservable().observeOnMain().subscribe(
        [this](const bool& activated) { activationDidChange(activated); }));
    disposeBag_.add(tab.subscribe([this](const MiniTabIndex& value) { tabDidChange(value); }));
    disposeBag_.add(sources_.pluginUpdateList.subscribe(
        [this](const QStringList& identifiers) { showDotView.accept(!identifiers.isEmpty()); }));
    // The calculator answers on the spot, before the application search is asked
    // (textDidChange), so the search list is built once per text: on the
    // application results, with the calculation already at hand. Until they
    // come, a change of the plugins' items or of the tab builds no search list:
    // it would show the results of the text before, and the row list shows the
    // first list after a keystroke at once.
    disposeBag_.add(sources_.calculatorResult.subscribe(
        [this](const std::optional<Decimal>& result) { latestCalculatorResult_ = result; }));
    disposeBag_.add(sources_.appsUpdated.observeOnMain().subscribe([this](const std::vector<MDSearchItem>& apps) {
        latestApps_ = apps;
        awaitingApps_ = false;
        buildSearchCellModels();
    }));
    // Read ahead, the icons of the plugins' items are there for the first rows that show them.
    disposeBag_.add(
        sources_.miniWinUpdated.observeOnMain().subscribe([this](const QList<SurfaceData::MiniWinData>& items) {
            QList<std::shared_ptr<const WPlugin>> plugins;
            for (const SurfaceData::MiniWinData& item : items) plugins.append(item.plugin);
            sources_.rows.sources->pluginIcons->readAhead(plugins);
        }));
    disposeBag_.add(rx::combineLatest(sources_.miniWinUpdated, tab).observeOnMain().subscribe([this](const auto&) {
        buildTabCellModels();
        if (!awaitingApps_) buildSearchCellModels();
    }));
    disposeBag_.add(rx::combineLatest(sources_.cachedHistory, tab, inputViewText.asObservable())
                        .observeOnMain()
                        .subscribe([this](const auto& latest) {
                            latestHistory_ = std::get<0>(latest);
                            buildPasteboardCellModels();
                        }));
    disposeBag_.add(hightlightedRow.asObservable().subscribe([this](const qint64& row) { highlightDidChange(row); }));
}

MiniMainViewModel::~MiniMainViewModel() = default;

void MiniMainViewModel::textDidChange(const QString& text) {
    // What was typed stays private: only its length is logged.
    logDebug(QStringLiteral("query forx1 (%1 characters)").arg(text.size()));
    sources_.calc(text);
    awaitingApps_ = true;
    sources_.searchApps(text);
    if (inputViewIsActivated.value()) hightlightedRow.accept(0);
}

void MiniMainViewModel::activationDidChange(bool activated) {
    if (activated) {
        if (isNormalTab(currentTab.value())) currentTab.accept(MiniTabIndex::apps);
        hightlightedRow.accept(0);
    } else {
        if (cachedCurrentNormalTab) currentTab.accept(*cachedCurrentNormalTab);
        hightlightedRow.accept(-1);
    }
}

void MiniMainViewModel::tabDidChange(MiniTabIndex tab) {
    if (isNormalTab(tab)) cachedCurrentNormalTab = tab;
    windowMode.accept(tab == MiniTabIndex::apps ? MiniWinMode::compact : MiniWinMode::full);
}

void MiniMainViewModel::highlightDidChange(qint64 row) {
    logDebug(QStringLiteral("hightlightedRow: ") + QString::number(row));
    const QList<MiniMainViewCellModelPtr> models = cellModels.value();
    for (qsizetype i = 0; i < models.size(); ++i) {
        const bool wanted = i == row;
        // Only rows whose state changes publish, so moving in a long list costs two changes.
        if (models[i]->highlighted.value() != wanted) models[i]->highlighted.accept(wanted);
    }
}

bool MiniMainViewModel::executeForCurRow() {
    const qint64 row = hightlightedRow.value();
    const QList<MiniMainViewCellModelPtr> models = cellModels.value();
    if (row >= 0 && row < models.size()) return models[row]->executeForCurRow();
    logError(QStringLiteral("Invalid row."));
    return false;
}

void MiniMainViewModel::moveDownInSearchingState() {
    const qint64 row = hightlightedRow.value();
    const qint64 next = row < cellModels.value().size() - 1 ? row + 1 : 0;
    logDebug(QStringLiteral("move down hightlightedRow: ") + QString::number(next));
    hightlightedRow.accept(next);
}

void MiniMainViewModel::moveUpInSearchingState() {
    const qint64 row = hightlightedRow.value();
    const MiniTabIndex tab = currentTab.value();
    if (row == 0 && tab == MiniTabIndex::apps && !searchHistory.isEmpty()) return recall(searchHistory);
    if (row == 0 && tab == MiniTabIndex::paste && !pasteboardSearchHistory.isEmpty()) {
        return recall(pasteboardSearchHistory);
    }
    const qint64 previous = row >= 1 ? row - 1 : row;
    logDebug(QStringLiteral("move up hightlightedRow: ") + QString::number(previous));
    hightlightedRow.accept(previous);
}

// Successive recalls walk from the newest text to the oldest, then start again at the newest.
void MiniMainViewModel::recall(const QStringList& history) {
    const qsizetype found = history.indexOf(inputViewText.value());
    inputViewText.accept(found > 0 ? history[found - 1] : history.last());
}

void MiniMainViewModel::rememberSearchText() {
    const QString text = inputViewText.value();
    if (trimmedSpacesAndTabs(text).isEmpty()) return;
    QStringList* history = nullptr;
    if (currentTab.value() == MiniTabIndex::apps) history = &searchHistory;
    if (currentTab.value() == MiniTabIndex::paste) history = &pasteboardSearchHistory;
    if (history == nullptr) return;
    history->removeAll(text);
    history->append(text);
    if (history->size() > kMaxHistory) history->removeFirst();
}

bool MiniMainViewModel::moveCellModel(qint64 from, qint64 to) {
    const QList<MiniMainViewCellModelPtr> models = cellModels.value();
    if (from < 0 || to < 0 || from >= models.size() || to >= models.size()) return false;
    return sources_.moveMiniWin(models[from]->identifier, to);
}

bool MiniMainViewModel::isPinned() const { return preferBool(sources_.settings, PreferKey::pinMini); }

void MiniMainViewModel::togglePinned() {
    const bool wasPinned = isPinned();
    logInfo(QStringLiteral("Will set pinned as: ") + (wasPinned ? QStringLiteral("false") : QStringLiteral("true")));
    if (!setPrefer(sources_.settings, PreferKey::pinMini, !wasPinned))
        logError(QStringLiteral("The pin choice could not be saved."));
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* mini = qobject_cast<MiniWindow*>(window); mini && mini->isVisible()) {
            mini->raise();
            mini->activateWindow();
        }
    }
    trackEvent(VxEvent::miniWinPinned,
               {{QStringLiteral("Pinned"), wasPinned ? QStringLiteral("true") : QStringLiteral("false")}});
}

void MiniMainViewModel::enableGlobalHotKey() {
    if (escapeMonitor_ || QCoreApplication::instance() == nullptr) return;
    escapeMonitor_ = std::make_unique<MiniEscapeMonitor>(
        [this](const QWindow& window, const QKeyEvent& event) { return localHotkeyHandler(window, event); });
    QCoreApplication::instance()->installEventFilter(escapeMonitor_.get());
}

bool MiniMainViewModel::localHotkeyHandler(const QWindow& window, const QKeyEvent& event) {
    if (event.key() != Qt::Key_Escape) return false;
    logInfo(QStringLiteral("Boss key pressed."));
    // Escape in any other window of the application (the preferences, say) is theirs.
    // The window the key went to decides, not the application's active window: the
    // mini window keeps its native window between showings, and where no window
    // manager moves the focus away while it is hidden, the focus comes back to the
    // same window and the application never counts it active again.
    if (qobject_cast<MiniWindow*>(QWidget::find(window.winId())) == nullptr) return false;
    sources_.hideWindow();
    return true;
}
