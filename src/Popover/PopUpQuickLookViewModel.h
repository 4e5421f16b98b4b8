#pragma once
// The state of the clipboard preview page: the one entry it shows. Entries
// may be given from any thread; the page shows them on the main thread.
#include <optional>

#include "DataModel/WPasteboard.h"
#include "Util/Rx/Relay.h"

struct PopUpQuickLookViewModel {
    rx::Relay<std::optional<WPasteboard>> pasteboardItem;
};
