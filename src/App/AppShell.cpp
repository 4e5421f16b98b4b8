#include "App/AppShell.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QScreen>
#include <QStandardPaths>
#include <QtConcurrent>

#include "AX/AXHelper.h"
#include "App/AppDelegate.h"
#include "Console/MiniConsoleWindowController.h"
#include "DataModel/WPlugin.h"
#include "Mini/MiniMainViewController.h"
#include "Mini/MiniRowSources.h"
#include "Mini/MiniWindowController.h"
#include "Preferences/PreferWindowController.h"
#include "Preferences/VxPluginsViewController.h"
#include "Service/AppAppearance.h"
#include "Service/HotKeyService.h"
#include "Service/LanguageService.h"
#include "Service/PopoverService.h"
#include "Service/VxApp.h"
#include "UI/DefaultDockTile.h"
#include "UI/DockTileIcon.h"
#include "UI/FloatingDialogs.h"
#include "UI/VxAlert.h"
#include "UI/VxToast.h"
#include "Util/Log.h"
#include "Util/MainThread.h"
#include "Util/UserDefaults.h"

AppShell::AppShell(AppDelegate* delegate) : delegate_(delegate) { PopoverService::shared().setPresenter(&popovers_); }

AppShell::~AppShell() { PopoverService::shared().setPresenter(nullptr); }

namespace {
// Brings the application's other visible windows forward with the mini window, without
// taking the keyboard from the user's application.
void raiseVisibleWindows() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible()) window->raise();
    }
}
}  // namespace

MiniWindowController& AppShell::miniWindowController() {
    if (miniWindowController_ == nullptr)
        miniWindowController_ = std::make_unique<MiniWindowController>(
            std::make_unique<MiniMainViewController>(MiniMainViewModel::Sources::live(),
                                                     MiniMainViewController::Services::live()),
            VxApp::shared().userDefaults());
    return *miniWindowController_;
}

void AppShell::showMiniWindow() {
    // Showing also raises and activates the panel, so it takes typing at once.
    logInfo(QStringLiteral("Will show window"));
    miniWindowController().showWindow();
}

void AppShell::hideMiniWindow() {
    // Once the panel is gone the window manager gives the keyboard back to the
    // window the user worked in before; nothing else of ours needs hiding.
    logInfo(QStringLiteral("Will close window"));
    miniWindowController().close();
}

void AppShell::toggleMiniWindow() {
    if (miniWindowController().window()->isVisible()) {
        VxApp::shared().hideMiniWindow();
        return;
    }
    raiseVisibleWindows();
    VxApp::shared().showMiniWindow();
}

void AppShell::toggleMiniWithPasteHistory() {
    MiniMainViewController* main = miniWindowController().mainViewController();
    if (main == nullptr) return;
    MiniMainViewModel& model = main->viewModel();
    const bool visible = miniWindowController().window()->isVisible();
    if (visible && model.currentTab.value() == MiniTabIndex::paste) {
        VxApp::shared().hideMiniWindow();
        return;
    }
    model.currentTab.accept(MiniTabIndex::paste);
    model.inputViewIsActivated.accept(true);
    LanguageService::shared().switchInputSourceForSearch();
    if (!visible) model.windowIsShowedByPasteHotKey = true;
    raiseVisibleWindows();
    VxApp::shared().showMiniWindow();
}

void AppShell::showToast(const QString& text) { VxToast::shared().show(text); }

void AppShell::showDebugConsole(const QString& pluginID) {
    if (debugConsole_ == nullptr) {
        debugConsole_ = std::make_unique<MiniConsoleWindowController>(MiniConsoleViewModel::Sources::live(),
                                                                      MiniConsoleWindowController::Services::live(),
                                                                      VxApp::shared().userDefaults());
        // Kept until its window closes; the next opening makes a fresh console. The
        // controller goes once the close has been handled, as it owns the window.
        MiniConsoleWindowController* console = debugConsole_.get();
        QObject::connect(console, &MiniConsoleWindowController::windowWillClose, console, [this, console] {
            if (debugConsole_.get() == console) debugConsole_.release();
            console->deleteLater();
        });
    }
    debugConsole_->showWindow();
    if (!pluginID.isEmpty()) debugConsole_->selectPlugin(pluginID);
}

QList<QAction*> AppShell::debugConsoleMenuItems(QObject* parent) {
    if (debugConsole_ == nullptr) return {};
    return debugConsole_->debugItems(parent);
}

bool AppShell::runDebugConsoleKeys(const QKeySequence& keys) {
    return debugConsole_ != nullptr && debugConsole_->runCommandKeys(keys);
}

PreferWindowController& AppShell::preferWinController() {
    if (preferWinController_ == nullptr) {
        preferWinController_ = PreferWindowController::make({allPreferTabs().begin(), allPreferTabs().end()},
                                                            PreferPaneMaker::live(), currentAppearance);
    }
    return *preferWinController_;
}

void AppShell::showPreferences(PreferTab tab) {
    // The pane first: a first showing is then placed at the pane's size.
    PreferWindowController& preferences = preferWinController();
    preferences.changeTab(tab, false);
    preferences.showWindow();
}

void AppShell::showPluginSettings(const QString& identifier) {
    PreferWindowController& preferences = preferWinController();
    preferences.changeTab(PreferTab::plugins, false);
    preferences.showWindow();
    if (auto* pane = qobject_cast<VxPluginsViewController*>(preferences.pane())) pane->showPluginSettings(identifier);
}

void AppShell::showAlert(AlertRequest request) { showAlertWindow(std::move(request)); }

void AppShell::chooseSaveLocation(const std::optional<QString>& suggestedName, const QString& fileType,
                                  std::function<void(const SaveChoice&)> chosen) {
    // Not modal: the application goes on while the user picks a place.
    auto* panel = new QFileDialog();
    panel->setObjectName(QStringLiteral("SavePanel"));
    panel->setAttribute(Qt::WA_DeleteOnClose);
    panel->setAcceptMode(QFileDialog::AcceptSave);
    panel->setNameFilter(QStringLiteral("*.") + fileType);
    panel->setDefaultSuffix(fileType);
    if (suggestedName) panel->selectFile(*suggestedName);
    openAboveFloatingWindows(panel);
    QObject::connect(panel, &QFileDialog::finished, panel, [panel, chosen = std::move(chosen)](int result) {
        const QStringList files = panel->selectedFiles();
        chosen({.confirmed = result == QDialog::Accepted, .path = files.value(0)});
    });
    panel->show();
}

void AppShell::setDockIconShown(bool shown) {
    logDebug(QStringLiteral("Task bar presence: ") + (shown ? QStringLiteral("shown") : QStringLiteral("hidden")));
    taskBar_.setListed(shown);
}

namespace {

void drawDockTile(const WDock& data, const QImage& icon) {
    const qreal ratio = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->devicePixelRatio() : 1.0;
    const DockTileContent content{data.title, data.detail, icon};
    const Appearance appearance = AppAppearance::shared().isDarkMode.value() ? Appearance::dark : Appearance::light;
    QApplication::setWindowIcon(DockTileIcon::icon(content, appearance, ratio));
    logDebug(QStringLiteral("Dock size: %1x%1").arg(DefaultDockTile::kSide));
}

}  // namespace

void AppShell::showDockTile(const std::optional<WDock>& data) {
    if (!plainWindowIcon_) plainWindowIcon_ = QApplication::windowIcon();
    const quint64 turn = ++*dockTileTurn_;
    if (!data) {
        QApplication::setWindowIcon(*plainWindowIcon_);
        launcherEntry_.setCount(std::nullopt);
        return;
    }
    launcherEntry_.setCount(LauncherEntry::countFromTitle(data->title));
    if (!data->plugin) return drawDockTile(*data, QImage());
    // The plugin's icon is read on a worker the first time (the launcher's rows share the
    // icons): the tile follows once it is there.
    MiniRowSources::live()->pluginIcons->load(
        data->plugin, [turns = std::weak_ptr(dockTileTurn_), turn, tile = *data](const QImage& icon) {
            const std::shared_ptr<quint64> latest = turns.lock();
            if (latest && *latest == turn) drawDockTile(tile, icon);
        });
}

void AppShell::checkForUpdates(bool inBackground) {
    if (delegate_ == nullptr) return VxAppShell::checkForUpdates(inBackground);
    logInfo(QStringLiteral("Will checkForUpdates\u2026"));
    if (inBackground) {
        delegate_->updater().checkForUpdatesInBackground();
    } else {
        delegate_->updater().checkForUpdates();
    }
}

void AppShell::clearWebKitCache() {
    // Every web profile keeps its storage and cache in a "QtWebEngine" folder of
    // the application's data and cache locations; no web view is open this early.
    const QStringList folders{
        QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/QtWebEngine"),
        QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/QtWebEngine"),
    };
    (void)QtConcurrent::run([folders] {
        for (const QString& folder : folders) QDir(folder).removeRecursively();
        postToMain([] { logInfo(QStringLiteral("WebKit cache removed.")); });
    });
}

void AppShell::setupAccessibility() {
    // Made once, with this session's capabilities, the application's hot keys and appearance; never released.
    static auto* capabilities = makeInputCapabilities().release();
    static auto* helper = new AXHelper({*capabilities, HotKeyService::shared(), currentAppearance});
    helper->setup();
}

void AppShell::sendSuggestions() {
    if (delegate_ == nullptr) return VxAppShell::sendSuggestions();
    delegate_->sendSuggestions();
}

void AppShell::bugReport() {
    if (delegate_ == nullptr) return VxAppShell::bugReport();
    delegate_->bugReport();
}
