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

// What a readme page asks for, as far as where it may come from goes.
enum class ReadmeRequest { picture, other };

// What a readme page (the HTML the application hands over, shown as if it were the
// file `pageUrl` names) may request: its style sheet, files inside the plugin's folder
// and data: addresses, which read nothing; pictures from http and https too. Nothing
// else from the network (style sheets, fonts and frames there could change the page,
// and show who reads it), no other file and none of the engine's other resources.
bool readmePageMayRequest(const QUrl& request, ReadmeRequest kind, const QString& pluginFolder);

// The web engine shows a page's HTML as a data: address of at most 2 MiB, the HTML's
// UTF-8 percent-encoded: every byte but letters, digits and -._~ takes three. A page
// past that is not shown, so both the application and the helper refuse it first.
inline constexpr qsizetype kMaxReadmePageAddress = 2 * 1024 * 1024;
bool readmePageFits(const QString& html);
// Why a page that does not fit is not shown, a phrase to follow "could not be shown: ".
QString readmePageTooLarge();

// Whether a navigation of a readme page stays in it: a link to a place in the page
// shown. Any other link is the application's to follow.
bool readmePageKeeps(const QUrl& navigation, const QUrl& pageUrl);
