// What a child-process plugin prints, decoded as its run's result.
#include "FuzzInput.h"
#include "Plugin/Output.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The result is delivered at once; subscribing is not needed for the decoding to run.
    (void)decodeScriptResult(fuzzText(data, size), QStringLiteral("fuzz.child"));
    return 0;
}
