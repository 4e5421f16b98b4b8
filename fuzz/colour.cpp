// Colours written as hexadecimal text by plugins and layouts.
#include "Extension/HexColor.h"
#include "FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    (void)colorFromHex(fuzzText(data, size));
    return 0;
}
