/*
 * Shows the debugging controls and passes their use on to the callbacks and settings in the pane's
 * Actions. loadView lays out empty controls, viewDidLoad gives them their texts, the level names
 * and the stored level, and the handlers send a usage event before acting. The level travels as
 * its name: the pop-up shows it and logLevelChanged turns it back into a value.
 */
#include "Preferences/AdvancedViewController.h"

#include "Preferences/PreferForm.h"
#include "Preferences/PreferPaneSize.h"
#include "Util/Log.h"
#include "Util/Logger.h"
#include "Util/ReportingClient.h"

namespace {
constexpr int kLevelPopUpWidth = 140;
const QMap<QString, QString> kFromPreferences{{QStringLiteral("from"), QStringLiteral("preferences")}};
}  // namespace

// Actions holds a reference to the settings, so these must outlive the pane.
AdvancedViewController::AdvancedViewController(Actions actions, QObject* parent)
    : VxPreferViewController(parent), actions_(std::move(actions)) {}

QWidget* AdvancedViewController::loadView() {
    auto* form = new PreferForm(kPreferPaneWidth);
    showDebugConsoleButton = new QPushButton();
    revealLogsButton = new QPushButton();
    debugLabel = form->addRow(makeControlRow({showDebugConsoleButton, revealLogsButton}));
    logLevelPopUpButton = new QComboBox();
    logLevelPopUpButton->setMinimumWidth(kLevelPopUpWidth);
    logLevelLabel = form->addRow(makeControlRow({logLevelPopUpButton}));
    return form;
}

void AdvancedViewController::viewDidLoad() {
    VxPreferViewController::viewDidLoad();
    showDebugConsoleButton->setText(qtTrId("Perf-ShowDebugConsole"));
    logLevelLabel->setText(qtTrId("Perf-LogLevel"));
    revealLogsButton->setText(qtTrId("Perf-RevealLogs"));
    debugLabel->setText(qtTrId("Pref-Debug"));

    logLevelPopUpButton->clear();
    logLevelPopUpButton->addItems(logLevelNames());
    // Shows the stored level without saving it again: activated comes from the user's choice, not
    // from setting the item in code.
    logLevelPopUpButton->setCurrentText(logLevelName(storedLogLevel(actions_.settings)));
    connect(showDebugConsoleButton, &QPushButton::clicked, this, &AdvancedViewController::showDebugConsole);
    connect(logLevelPopUpButton, &QComboBox::activated, this, &AdvancedViewController::logLevelChanged);
    connect(revealLogsButton, &QPushButton::clicked, this, &AdvancedViewController::revealLogsInFinder);
    // The cast relies on loadView returning a PreferForm; change both together.
    static_cast<PreferForm*>(view())->finish();
}

void AdvancedViewController::showDebugConsole() {
    trackEvent(VxEvent::showDebugConsole, kFromPreferences);
    actions_.showDebugConsole();
}

void AdvancedViewController::logLevelChanged() {
    // An index of -1 means that no item is selected, so there is no name to read.
    if (logLevelPopUpButton->currentIndex() < 0) {
        logError(QStringLiteral("Failed to set log level."));
        return;
    }
    // A name that matches no level falls back to debug, and that value is then both reported and
    // stored.
    const LogLevel level = enumFromCaseName<LogLevel>(logLevelPopUpButton->currentText()).value_or(LogLevel::debug);
    trackEvent(VxEvent::setLogLevel, {{QStringLiteral("from"), QStringLiteral("preferences")},
                                      {QStringLiteral("level"), logLevelName(level)}});
    setLogLevel(actions_.settings, level);
}

void AdvancedViewController::revealLogsInFinder() {
    trackEvent(VxEvent::revealLogsDir, kFromPreferences);
    actions_.revealLogsFolder();
}
