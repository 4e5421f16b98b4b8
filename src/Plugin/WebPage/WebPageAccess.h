#pragma once
// What a web popover page may request besides the network. The web engine
// lets a file page read any file of the machine, so file requests pass only
// from a file page and only inside its plugin's folder (symlinks followed);
// a remote page gets no file at all. The engine's own qrc: resources are
// never served to plugin pages.
#include <QString>
#include <QUrl>
#include <optional>

// `firstParty` is the address of the page making the request (the request
// itself for a page being opened); `pluginFolder` is the folder of a local
// page, none for a remote one.
bool webPageMayRequest(const QUrl& request, const QUrl& firstParty, const std::optional<QString>& pluginFolder);

// Navigation, of the page or of a frame inside it: http, https and file only.
bool webPageMayNavigate(const QUrl& url);
