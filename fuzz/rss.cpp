// Feed documents as downloaded.
#include "Feed/RssParser.h"
#include "FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    (void)parseRssDocument(fuzzBytes(data, size));
    return 0;
}
