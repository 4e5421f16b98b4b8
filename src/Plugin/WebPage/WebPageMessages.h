#pragma once
// The messages between the application and its web view helper (a CBOR map
// each, see Util/MessageChannel): `kind` names the message, `view` the web
// view it concerns, numbered by the application.
//
// application -> helper
//   create   view, window (the native window to draw into; 0: a window of its own), width, height,
//            readme (true: a readme page, see Plugin/WebPage/WebPageAccess.h)
//   load     view, url, folder (the plugin folder of a file page; absent for a remote one)
//   html     view, html, url (what its links resolve against), folder (a readme view's page)
//   reload, stop, back, forward, show, hide, destroy   view
//   embed    view, window (the view's native window was made anew: draw into this one)
//   resize   view, width, height
//   run      view, call (numbered by the application), script
//   focus    view, in (whether the page has the keyboard now)
//   key      view, press (true; false: a release), key, modifiers, text, repeat,
//            scan, virtual, native (the key's native codes and modifiers)
//   commit   view, text (what an input method composed)
// helper -> application
//   started  view, url (the address being loaded)
//   committed, finished   view, url, back, forward (whether the view can go back
//            and forward now); finished also ok
//   result   view, call, value
//   clicked  view (a pointer press in the page: it asks for the keyboard)
//   destroyed   view (its window is no longer drawn into the application's)
//   link     view, url (a readme page's link, not followed: the application decides)
//   ended    view, reason (a readme page is not shown: its HTML is too long, or its process
//            ended, crashed or stopped past its bounds)
//   blocked  url (a request the page may not make)
//   refused  url (a navigation the page may not make)
#include <QLatin1String>

namespace WebPageMessages {

inline constexpr QLatin1String kind("kind");
inline constexpr QLatin1String view("view");
inline constexpr QLatin1String window("window");
inline constexpr QLatin1String width("width");
inline constexpr QLatin1String height("height");
inline constexpr QLatin1String url("url");
inline constexpr QLatin1String folder("folder");
inline constexpr QLatin1String call("call");
inline constexpr QLatin1String script("script");
inline constexpr QLatin1String value("value");
inline constexpr QLatin1String ok("ok");
inline constexpr QLatin1String back("back");
inline constexpr QLatin1String forward("forward");
inline constexpr QLatin1String in("in");
inline constexpr QLatin1String press("press");
inline constexpr QLatin1String key("key");
inline constexpr QLatin1String modifiers("modifiers");
inline constexpr QLatin1String text("text");
inline constexpr QLatin1String repeat("repeat");
inline constexpr QLatin1String scan("scan");
inline constexpr QLatin1String virtualKey("virtual");
inline constexpr QLatin1String native("native");
inline constexpr QLatin1String readme("readme");
inline constexpr QLatin1String html("html");
inline constexpr QLatin1String reason("reason");

namespace Kind {
inline constexpr QLatin1String create("create");
inline constexpr QLatin1String load("load");
inline constexpr QLatin1String reload("reload");
inline constexpr QLatin1String stop("stop");
inline constexpr QLatin1String back("back");
inline constexpr QLatin1String forward("forward");
inline constexpr QLatin1String embed("embed");
inline constexpr QLatin1String show("show");
inline constexpr QLatin1String hide("hide");
inline constexpr QLatin1String resize("resize");
inline constexpr QLatin1String run("run");
inline constexpr QLatin1String destroy("destroy");
inline constexpr QLatin1String focus("focus");
inline constexpr QLatin1String key("key");
inline constexpr QLatin1String commit("commit");
inline constexpr QLatin1String clicked("clicked");
inline constexpr QLatin1String started("started");
inline constexpr QLatin1String committed("committed");
inline constexpr QLatin1String finished("finished");
inline constexpr QLatin1String result("result");
inline constexpr QLatin1String destroyed("destroyed");
inline constexpr QLatin1String blocked("blocked");
inline constexpr QLatin1String refused("refused");
inline constexpr QLatin1String html("html");
inline constexpr QLatin1String link("link");
inline constexpr QLatin1String ended("ended");
}  // namespace Kind

}  // namespace WebPageMessages
