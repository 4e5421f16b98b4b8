#pragma once
// What a web page of a plugin may request besides the network. The web engine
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

// The style sheet every readme page links; the helper serves it from its own resources.
inline constexpr const char* kReadmeStyleSheet = "qrc:/readme/style.css";

// What a readme page (the HTML the application hands over, shown as if it were the
// file `pageUrl` names) may request: its style sheet, files inside the plugin's folder,
// data: and the network, as a popover page may. No other file and none of the engine's
// other resources.
bool readmePageMayRequest(const QUrl& request, const QString& pluginFolder);

// Whether a navigation of a readme page stays in it: a link to a place in the page
// shown. Any other link is the application's to follow.
bool readmePageKeeps(const QUrl& navigation, const QUrl& pageUrl);
