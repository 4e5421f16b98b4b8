// SVG pictures plugins name, counted for their drawing cost before any is drawn.
#include "FuzzInput.h"
#include "Util/SvgComplexity.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes = fuzzBytes(data, size);
    (void)svgDrawnElements(bytes, 10'000);
    if (const std::optional<QByteArray> unpacked = gunzippedSvg(bytes, 1 << 20)) {
        (void)svgDrawnElements(*unpacked, 10'000);
    }
    return 0;
}
