/*
 * Tests the estimate of how much work drawing an SVG would be, and the unpacking of
 * gzip-compressed SVGs up to a size limit. The helpers build documents in memory: svg() adds the
 * root element, useBomb() grows the drawn count tenfold per level, and gzipped() makes the input
 * for the unpacking test.
 */
#include "Util/SvgComplexity.h"

#include <gtest/gtest.h>
#include <zlib.h>

namespace {

// The root added here is itself counted, which is why three shapes give 4.
QByteArray svg(const QByteArray& body) {
    return R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink">)" + body + "</svg>";
}

// Ten <use> of the level below, `levels` deep above one circle: 10^levels circles drawn.
QByteArray useBomb(int levels) {
    QByteArray body = R"(<defs><circle id="l0" r="1"/>)";
    for (int level = 1; level <= levels; ++level) {
        body += "<g id=\"l" + QByteArray::number(level) + "\">";
        for (int copy = 0; copy < 10; ++copy) body += "<use href=\"#l" + QByteArray::number(level - 1) + "\"/>";
        body += "</g>";
    }
    return svg(body + "</defs><use xlink:href=\"#l" + QByteArray::number(levels) + "\"/>");
}

QByteArray gzipped(const QByteArray& data) {
    z_stream stream{};
    // Adding 16 to the window bits makes zlib write a gzip header and trailer instead of its own.
    deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    // Room for the worst case, so a single deflate call with Z_FINISH can write everything; the
    // unused rest is cut off below.
    QByteArray out(int(deflateBound(&stream, uLong(data.size()))) + 32, Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    stream.avail_in = uInt(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    deflate(&stream, Z_FINISH);
    out.truncate(out.size() - int(stream.avail_out));
    deflateEnd(&stream);
    return out;
}

}  // namespace

// Counted as drawn: <use> repeats what it names wherever it stands, nesting multiplies,
// and counting stops just past the limit; cycles, deep nesting and broken text give nothing.
TEST(SvgComplexity, CountsWhatDrawingWouldVisitAndStopsPastTheLimit) {
    QByteArray deep;
    for (int level = 0; level < kMaxSvgNesting + 1; ++level) deep += "<g>";
    for (int level = 0; level < kMaxSvgNesting + 1; ++level) deep += "</g>";
    // For useBomb(3), a group counts 1 + 10 * (1 + the level below): 21, 221, then 2221. The
    // definitions add up to 1 + 1 + 21 + 221 + 2221 = 2465, the last use to 2222, and the root
    // makes it 4688.
    const struct {
        const char* name;
        QByteArray document;
        std::optional<qint64> drawn;
    } cases[] = {
        {"three shapes", svg("<circle r='1'/><rect width='1' height='1'/><path d='M0 0'/>"), 4},
        {"a use named later", svg("<use href='#c'/><circle id='c' r='1'/>"), 4},
        {"a use of nothing", svg("<use href='#none'/>"), 2},
        {"1,000 circles through three levels", useBomb(3), 4688},
        {"a billion circles", useBomb(9), 10'001},
        {"a use of itself", svg("<g id='a'><use href='#a'/></g>"), std::nullopt},
        {"two uses of each other", svg("<g id='a'><use href='#b'/></g><g id='b'><use href='#a'/></g>"), std::nullopt},
        {"nested too deep", svg(deep), std::nullopt},
        {"not XML", "<svg><g></svg>", std::nullopt},
        {"empty", "", std::nullopt},
    };
    for (const auto& example : cases) {
        EXPECT_EQ(svgDrawnElements(example.document, 10'000), example.drawn) << example.name;
    }
}

TEST(SvgComplexity, UnpacksCompressedDocumentsWithinTheirLimit) {
    const QByteArray document = svg(QByteArray(50'000, ' '));
    EXPECT_EQ(gunzippedSvg(gzipped(document), 100'000), document);
    // The limit applies to the unpacked size: the 50,000 spaces exceed 10,000 although they
    // compress to far less.
    EXPECT_EQ(gunzippedSvg(gzipped(document), 10'000), std::nullopt);
    EXPECT_EQ(gunzippedSvg(document, 100'000), std::nullopt);
    EXPECT_EQ(gunzippedSvg(gzipped(document).left(40), 100'000), std::nullopt);
}
