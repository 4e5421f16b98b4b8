// The General pane's controls bound to the settings, and their actions.
#include <QSignalBlocker>

#include "Preferences/GeneralViewController.h"
#include "Service/HotKeyService.h"
#include "Service/WebSearchService.h"
#include "Util/Log.h"
#include "Util/PreferKey.h"
#include "Util/ReportingClient.h"

namespace {
const QMap<QString, QString> kFromPreferences{{QStringLiteral("from"), QStringLiteral("preferences")}};
}  // namespace

// Called from viewDidLoad, when the controls exist. Subscriptions go into disposeBag, which the
// destructor disposes, because their callbacks hold raw pointers to the controls or to this
// object.
void GeneralViewController::bindControls() {
    bindHotKeyChoice<TavoAppHotKey>(shortcutButton, toggleKeyNote);
    bindHotKeyChoice<PasteHistoryHotKey>(pasteboardShortcutButton, pasteHistoryKeyNote);
    bindSearchEngine();
    disposeBag.add(viewModel.autoLaunchButtonEnabled.asObservable().observeOnMain().subscribe(
        [button = autoLaunchButton](bool enabled) { button->setEnabled(enabled); }));
    bindCheckbox(autoLaunchButton, rawValue(PreferKey::launchAtLogin), [this] { viewModel.toggleAutoLaunch(); });
    bindCheckbox(menuCheckbox, rawValue(PreferKey::showTavoIconMenuBar), [this] { toggleMenuIcon(); });
    bindCheckbox(forceEngOnSearchCheckbox, rawValue(PreferKey::forceEngOnSearch), [this] { storeForceEngOnSearch(); });
}

// Choice selects what differs between the two shortcuts: the cases, the settings key, the fallback
// and the state of the key. Rows are added in the order of allCases but selected by raw value, so
// the raw values must count up from 0 in that order: the third case needs raw value 2.
template <typename Choice>
void GeneralViewController::bindHotKeyChoice(QComboBox* popUp, QLabel* refusedNote) {
    popUp->clear();
    for (const Choice choice : allCases<Choice>()) popUp->addItem(title(choice));
    // Anything but a choice of the table stands for the usual key, as the hot-key service reads it.
    disposeBag.add(services_.defaults.observe(rawValue(HotKeyChoiceTable<Choice>::defaultsKey))
                       .observeOnMain()
                       .subscribe([popUp](const QVariant& stored) {
                           const Choice choice =
                               hotKeyChoice<Choice>(stored).value_or(HotKeyChoiceTable<Choice>::fallback);
                           // Setting the index in code does not emit activated, so a change in the
                           // settings is not saved back.
                           popUp->setCurrentIndex(rawValue(choice));
                       }));
    disposeBag.add(
        appKeyState<Choice>(services_.hotKeys)
            .asObservable()
            .observeOnMain()
            .subscribe([refusedNote](AppKeyState state) { refusedNote->setVisible(state == AppKeyState::refused); }));
    connect(popUp, &QComboBox::activated, this, &GeneralViewController::hotKeySelectionChanged<Choice>);
}

template <typename Choice>
void GeneralViewController::hotKeySelectionChanged(int index) {
    logInfo(QStringLiteral("shortcutSelectionChanged. Index: ") + QString::number(index));
    const std::optional<Choice> choice = hotKeyChoice<Choice>(index);
    // An index that stands for no choice is logged and leaves the stored one as it was.
    if (!choice) {
        logError(QStringLiteral("Unknown hotkey for index: ") + QString::number(index));
        return;
    }
    // The service stores the choice and reports it; its observation grabs the key.
    saveHotKeyChoice(*choice, services_.hotKeys);
}

void GeneralViewController::shortcutSelectionChanged(int index) { hotKeySelectionChanged<TavoAppHotKey>(index); }

void GeneralViewController::pasteShortcutSelectionChanged(int index) {
    hotKeySelectionChanged<PasteHistoryHotKey>(index);
}

void GeneralViewController::bindSearchEngine() {
    searchEngineButton->clear();
    // The rows keep the order of allSearchEngines, which the selection below and
    // searchEngineSelectionChanged count by; the engine's raw value doubles as its translation id.
    for (const SearchEngine engine : allSearchEngines())
        searchEngineButton->addItem(qtTrId(rawValue(engine).toLatin1()));
    // Follows the setting, so a restore of the defaults shows the engine searches now use.
    disposeBag.add(services_.defaults.observe(rawValue(PreferKey::searchEngine))
                       .observeOnMain()
                       .subscribe([this](const QVariant&) {
                           const auto& engines = allSearchEngines();
                           // The delivered value is ignored and the service asked instead, so the
                           // row shown is the engine it reports. The distance from the start is
                           // the row, 2 for the third engine; an engine not in the list shows row
                           // 0.
                           const auto found =
                               std::find(engines.begin(), engines.end(), services_.webSearch.currentSearchEngine());
                           searchEngineButton->setCurrentIndex(
                               found == engines.end() ? 0 : static_cast<int>(found - engines.begin()));
                       }));
    connect(searchEngineButton, &QComboBox::activated, this, &GeneralViewController::searchEngineSelectionChanged);
}

void GeneralViewController::searchEngineSelectionChanged(int index) {
    const auto& engines = allSearchEngines();
    // Checked before the cast to size_t, where -1 would become a huge index. With three engines,
    // rows 0 to 2 pass and 3 is refused.
    if (index < 0 || index >= static_cast<int>(engines.size())) return;
    services_.webSearch.setSearchEngine(engines[static_cast<size_t>(index)]);
}

// A click has already flipped the box when clicked runs; showStored then puts the stored value
// back on it. If a save fails with false stored, the box the user just ticked is unticked again.
void GeneralViewController::bindCheckbox(QCheckBox* checkbox, const QString& key, std::function<void()> clicked) {
    // The closure outlives this call, so it copies the key and holds the settings by pointer.
    const auto showStored = [checkbox, defaults = &services_.defaults, key] {
        const QSignalBlocker quiet(checkbox);
        checkbox->setChecked(defaults->object(key).toBool());
    };
    disposeBag.add(
        services_.defaults.observe(key).observeOnMain().subscribe([showStored](const QVariant&) { showStored(); }));
    connect(checkbox, &QCheckBox::clicked, this, [clicked = std::move(clicked), showStored] {
        clicked();
        showStored();
    });
}

void GeneralViewController::toggleMenuIcon() {
    const QString key = rawValue(PreferKey::showTavoIconMenuBar);
    if (!services_.defaults.set(key, !services_.defaults.object(key).toBool())) {
        logError(QStringLiteral("The menu bar icon choice could not be saved."));
    }
}

void GeneralViewController::storeForceEngOnSearch() {
    // Reads the state the click left on the box, so bindCheckbox must run this before showStored,
    // which would restore the old one.
    if (!services_.defaults.set(rawValue(PreferKey::forceEngOnSearch), forceEngOnSearchCheckbox->isChecked())) {
        logError(QStringLiteral("The search layout choice could not be saved."));
    }
}

void GeneralViewController::quitApp() {
    trackEvent(VxEvent::quitApp, kFromPreferences);
    services_.quit();
}

void GeneralViewController::checkForUpdates() {
    trackEvent(VxEvent::prefCheckForUpdates);
    trackEvent(VxEvent::checkForUpdates, {{QStringLiteral("from"), QStringLiteral("Preferences")}});
    // The callback is optional; without one the click only sends its events.
    if (services_.checkForUpdates) services_.checkForUpdates();
}

void GeneralViewController::restoreDefaults() { services_.restoreDefaults(); }
