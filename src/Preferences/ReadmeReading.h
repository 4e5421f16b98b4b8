#pragma once
// Readme pages, the readme and the pages it links to, are read and turned into HTML
// off the main thread, on two threads of their own: a page being read never holds a
// thread that other work or plugin pictures share, and quit does not wait for it. The
// page is laid out in the web view helper (Preferences/ReadmeView.h), not here.
#include <functional>
#include <variant>

#include "Preferences/ReadmeDocument.h"
#include "Util/Rx/Observable.h"

// The document `load` makes on a readme thread; one value or a failure. Disposing of
// the subscription before the work is done drops what it makes.
rx::Observable<ReadmeDocument> readReadme(std::function<std::variant<ReadmeDocument, VxError>()> load);
