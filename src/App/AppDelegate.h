#pragma once
// Receives the application's life-cycle events and hands them to VxApp.
#include <QList>
#include <QObject>
#include <QUrl>
#include <memory>

#include "App/AppShell.h"
#include "App/LaunchArguments.h"
#include "UI/AppearancePalette.h"

class MenuBarController;

class AppDelegate : public QObject {
    Q_OBJECT
public:
    explicit AppDelegate(LaunchArguments arguments);
    ~AppDelegate() override;

    // Once, when the event loop is about to run.
    void applicationDidFinishLaunching();
    // A later start of the application: with URLs they are opened, without it is a reopen.
    void applicationLaunchedAgain(const QList<QUrl>& urls);
    void applicationWillTerminate();

    // The Help menu's commands: the feedback mail, and the problem report.
    void sendSuggestions();
    void bugReport();

private:
    LaunchArguments arguments_;
    AppShell shell_{this};
    AppearancePalette palette_;
    std::unique_ptr<MenuBarController> menuBar_;
};
