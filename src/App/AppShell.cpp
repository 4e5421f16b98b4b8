#include "App/AppShell.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QStandardPaths>
#include <QtConcurrent>

#include "Mini/MiniMainViewController.h"
#include "Mini/MiniWindowController.h"
#include "Service/LanguageService.h"
#include "Service/PopoverService.h"
#include "Service/VxApp.h"
#include "UI/VxAlert.h"
#include "UI/VxToast.h"
#include "Util/Log.h"
#include "Util/MainThread.h"

AppShell::AppShell() { PopoverService::shared().setPresenter(&popovers_); }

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
    if (miniWindowController_ == nullptr) miniWindowController_ = std::make_unique<MiniWindowController>();
    return *miniWindowController_;
}

void AppShell::showMiniWindow() {
    // Showing also raises and activates the panel, so it takes typing at once.
    miniWindowController().showWindow();
}

void AppShell::hideMiniWindow() {
    // Once the panel is gone the window manager gives the keyboard back to the
    // window the user worked in before; nothing else of ours needs hiding.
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
    QObject::connect(panel, &QFileDialog::finished, panel, [panel, chosen = std::move(chosen)](int result) {
        const QStringList files = panel->selectedFiles();
        chosen({.confirmed = result == QDialog::Accepted, .path = files.value(0)});
    });
    panel->show();
}

void AppShell::setDockIconShown(bool shown) {
    // Windows read this when they are made: shown means they appear in the task bar.
    logDebug(QStringLiteral("Task bar presence: ") + (shown ? QStringLiteral("shown") : QStringLiteral("hidden")));
}

void AppShell::checkForUpdates(bool /*inBackground*/) {
    logInfo(QStringLiteral("Will checkForUpdates\u2026"));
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
