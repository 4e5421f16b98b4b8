#pragma once
// What the application's menus act on: its commands and the plugins shown in
// the status items. The application's set is live(), made by the wiring; the
// surfaces that show the menus are handed it, or functions made from it.
#include <functional>

#include "Extension/VxColor.h"

class HotKeyService;
class MenuBarService;
class NotificationCenter;
class PictureDecodePool;
class PluginService;
class VxApp;

struct MenuServices {
    VxApp& app;
    PluginService& plugins;
    MenuBarService& menuBar;
    HotKeyService& hotKeys;                  // which application keys are held, for the entries that name them
    NotificationCenter& notifications;       // plugin reloads, which drop the status items' icons
    std::function<Appearance()> appearance;  // the one the status items' pictures are drawn for
    PictureDecodePool& pictures;             // where the status items' icons are decoded

    static const MenuServices& live();
};
