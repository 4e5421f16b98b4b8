// Links the application is asked to open (tavo:// commands and package files)
// and text typed into the search field that may be a link.
#include "FuzzInput.h"
#include "Service/PluginService.h"
#include "Util/LinkText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = fuzzText(data, size);
    (void)PluginService::type(text);
    (void)urlFromText(text);
    return 0;
}
