#pragma once
// The services the native modules act on, handed to every module through the
// module table (`nativeModules()`, HandlerTypes.h). The application's set is made
// by the wiring (App/Wiring/LiveModuleServices.h); tests pass a set of their own.
//
// Each member gives its service when a module first needs it, so no service is
// made earlier than it was when the modules fetched it themselves. A module calls
// it on the thread its method runs on. A member left empty must not be reached:
// a set without it serves only plugins that never use the module needing it.
// The machine's members at the end are the exception: without one, its module
// does without (as its header says), and tests leave out what they do not fake.
#include <QStringList>
#include <functional>

#include "Platform/SystemFiles.h"

class AppAppearance;
class Clipboard;
class DockService;
class FeedService;
class IOPMService;
class JSPluginCenter;
class MainDB;
class MenuBarService;
class MiniWinService;
class NotificationCenter;
class NotificationService;
class PluginService;
class PopoverService;
class UserDefaults;
class VxApp;
class WorkspaceEvents;

struct ModuleServices {
    // The engine registry: hot-key and clipboard events, and whether the engine that sends a
    // surface content is still its plugin's.
    std::function<JSPluginCenter&()> registry;
    // Network state, toasts, the mini window, the update check, the user id.
    std::function<VxApp&()> app;
    // The dark appearance the os module reports.
    std::function<AppAppearance&()> appearance;
    // Settings are read and written in one of its transactions.
    std::function<MainDB&()> database;
    // Installed plugins: the file sandbox and the stored settings.
    std::function<PluginService&()> plugins;
    std::function<FeedService&()> feeds;
    std::function<NotificationService&()> notifications;
    std::function<MenuBarService&()> menuBar;
    std::function<MiniWinService&()> miniWindow;
    std::function<PopoverService&()> popovers;
    std::function<DockService&()> dock;
    // The in-process notifications: clicks, reloads, network changes, the plugins' life cycle.
    std::function<NotificationCenter&()> notificationCenter;
    // The application's settings: the process module's preloaded-plugins choice.
    std::function<UserDefaults&()> settings;

    // The machine. The kernel's files the os module samples (processors, memory, network).
    std::function<SystemFiles()> systemFiles;
    // The user's interface languages, most wanted first, for the i18n module.
    std::function<QStringList()> uiLanguages;
    // Made on the main thread before any plugin runs, and outliving every module:
    // sleep, wake and volume events for the os module, the power sources of the pm
    // module, and the desktop's clipboard the pasteboard module writes.
    std::function<WorkspaceEvents&()> workspace;
    std::function<IOPMService&()> power;
    std::function<Clipboard&()> clipboard;
};
