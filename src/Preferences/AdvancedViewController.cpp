#include "Preferences/AdvancedViewController.h"

#include <QHBoxLayout>

#include "Preferences/PreferForm.h"
#include "Preferences/PreferPaneSize.h"
#include "Service/VxApp.h"
#include "Util/Log.h"
#include "Util/Logger.h"
#include "Util/ReportingClient.h"

namespace {
const QMap<QString, QString> kFromPreferences{{QStringLiteral("from"), QStringLiteral("preferences")}};
}  // namespace

QWidget* AdvancedViewController::loadView() {
    auto* form = new PreferForm(kPreferPaneWidth);
    showDebugConsoleButton = new QPushButton();
    revealLogsButton = new QPushButton();
    auto* buttons = new QWidget();
    auto* row = new QHBoxLayout(buttons);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(showDebugConsoleButton);
    row->addWidget(revealLogsButton);
    row->addStretch();
    debugLabel = form->addRow(buttons);
    logLevelPopUpButton = new QComboBox();
    logLevelPopUpButton->setMinimumWidth(140);
    auto* level = new QWidget();
    auto* levelRow = new QHBoxLayout(level);
    levelRow->setContentsMargins(0, 0, 0, 0);
    levelRow->addWidget(logLevelPopUpButton);
    levelRow->addStretch();
    logLevelLabel = form->addRow(level);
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
    logLevelPopUpButton->setCurrentText(logLevelName(storedLogLevel()));
    connect(showDebugConsoleButton, &QPushButton::clicked, this, &AdvancedViewController::showDebugConsole);
    connect(logLevelPopUpButton, &QComboBox::activated, this, &AdvancedViewController::logLevelChanged);
    connect(revealLogsButton, &QPushButton::clicked, this, &AdvancedViewController::revealLogsInFinder);
    static_cast<PreferForm*>(view())->finish();
}

void AdvancedViewController::showDebugConsole() {
    trackEvent(VxEvent::showDebugConsole, kFromPreferences);
    VxApp::shared().showDebugConsole(QString());
}

void AdvancedViewController::logLevelChanged() {
    if (logLevelPopUpButton->currentIndex() < 0) {
        logError(QStringLiteral("Failed to set log level."));
        return;
    }
    const LogLevel level = enumFromCaseName<LogLevel>(logLevelPopUpButton->currentText()).value_or(LogLevel::debug);
    trackEvent(VxEvent::setLogLevel, {{QStringLiteral("from"), QStringLiteral("preferences")},
                                      {QStringLiteral("level"), logLevelName(level)}});
    setLogLevel(level);
}

void AdvancedViewController::revealLogsInFinder() {
    trackEvent(VxEvent::revealLogsDir, kFromPreferences);
    VxApp::shared().revealLogsFolder();
}
