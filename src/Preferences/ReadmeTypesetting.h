#pragma once
// Readme pages, the readme and the pages it links to, are read, checked against the
// markup bounds and typeset off the main thread, on two threads of their own: a page
// being typeset never holds a thread that other work or plugin pictures share, and quit
// does not wait for it. A page that is not ready within the time limit is given up:
// the sequence fails with the reason, and the page, when it comes, is dropped.
#include <functional>
#include <variant>

#include "Preferences/ReadmeDocument.h"
#include "Util/Rx/Observable.h"

// The bounds keep a page's typesetting within about a second on a loaded machine.
constexpr int kReadmeTypesetTimeLimitMs = 5000;

// The document `load` makes on a readme thread, typeset there; one value or a failure.
// Disposing of the subscription before the work starts skips it.
rx::Observable<ReadmeDocument> typesetReadme(std::function<std::variant<ReadmeDocument, VxError>()> load,
                                             int timeLimitMs = kReadmeTypesetTimeLimitMs);
