/*
 * Measures SVG data against limits given by the caller. svgDrawnElements() reads the XML once into
 * a flat list of elements with child indexes and an id table, then DrawnCount walks it from the
 * root, counting the target of a <use> again at each place that uses it. gunzippedSvg() is
 * independent of that and unpacks gzip data piece by piece, giving up once the output passes its
 * limit.
 */
#include "Util/SvgComplexity.h"

#include <zlib.h>

#include <QHash>
#include <QXmlStreamReader>
#include <algorithm>
#include <vector>

namespace {

// One element of the document, in document order.
struct Element {
    std::vector<int> children;
    QString uses;  // the id a <use> names, without its '#'
};

// Counts by recursion and remembers each result. A root holding a group "a" of two shapes and a
// <use> of "a" gives 3 for the group, 1 + 3 for the <use> and 1 + 3 + 4 = 8 in all. It keeps
// references, so the list and the table must outlive it.
class DrawnCount {
  public:
    DrawnCount(const std::vector<Element>& elements, const QHash<QString, int>& ids, qint64 limit)
        : elements_(elements), ids_(ids), limit_(limit), counts_(elements.size(), kUnknown) {}

    // Elements drawn for element `index`, itself included; nothing on a cycle of <use>.
    std::optional<qint64> count(int index) {
        // Stays valid through the recursion because counts_ never changes size.
        qint64& known = counts_[size_t(index)];
        // Meeting an element still being counted means it contains itself, such as a group "a"
        // with a <use> of "a" inside.
        if (known == kCounting) return std::nullopt;
        if (known != kUnknown) return known;
        known = kCounting;
        qint64 total = 1;
        const Element& element = elements_[size_t(index)];
        for (const int child : element.children) {
            const std::optional<qint64> drawn = count(child);
            if (!drawn) return std::nullopt;
            total = capped(total + *drawn);
        }
        if (!element.uses.isEmpty()) {
            const auto target = ids_.constFind(element.uses);
            // An id that isn't in the document adds nothing beyond the <use> itself.
            if (target != ids_.cend()) {
                const std::optional<qint64> drawn = count(*target);
                if (!drawn) return std::nullopt;
                total = capped(total + *drawn);
            }
        }
        known = total;
        return total;
    }

  private:
    static constexpr qint64 kUnknown = -1;
    static constexpr qint64 kCounting = -2;
    // Keeps nested <use> elements, which can multiply the count at each level, from overflowing;
    // limit + 1 stands for anything above the limit.
    qint64 capped(qint64 value) const { return std::min(value, limit_ + 1); }

    const std::vector<Element>& elements_;
    const QHash<QString, int>& ids_;
    const qint64 limit_;
    std::vector<qint64> counts_;
};

// Plain href wins over the xlink form. References that don't start with '#' give an empty string,
// which counts as no use.
QString usedId(const QXmlStreamAttributes& attributes) {
    QStringView reference = attributes.value(QStringLiteral("href"));
    if (reference.isEmpty())
        reference = attributes.value(QStringLiteral("http://www.w3.org/1999/xlink"), QLatin1String("href"));
    return reference.startsWith(u'#') ? reference.mid(1).toString() : QString();
}

}  // namespace

std::optional<qint64> svgDrawnElements(const QByteArray& svg, qint64 limit) {
    std::vector<Element> elements;
    QHash<QString, int> ids;
    std::vector<int> open;
    QXmlStreamReader reader(svg);
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::EndElement) {
            open.pop_back();
            continue;
        }
        if (token != QXmlStreamReader::StartElement) continue;
        // More elements than the limit are more to draw than the limit, <use> or not.
        if (qint64(elements.size()) > limit) return limit + 1;
        if (open.size() >= size_t(kMaxSvgNesting)) return std::nullopt;
        const int index = int(elements.size());
        Element element;
        if (reader.name() == u"use") element.uses = usedId(reader.attributes());
        elements.push_back(std::move(element));
        if (!open.empty()) elements[size_t(open.back())].children.push_back(index);
        open.push_back(index);
        const QStringView id = reader.attributes().value(QStringLiteral("id"));
        // With duplicate ids the first element keeps the id.
        if (!id.isEmpty() && !ids.contains(id.toString())) ids.insert(id.toString(), index);
    }
    if (reader.hasError() || elements.empty()) return std::nullopt;
    DrawnCount counter(elements, ids, limit);
    return counter.count(0);
}

std::optional<QByteArray> gunzippedSvg(const QByteArray& compressed, qint64 limit) {
    z_stream stream{};
    // 16 + the largest window: a gzip header is expected, not a zlib one.
    if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK) return std::nullopt;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.constData()));
    stream.avail_in = uInt(compressed.size());
    QByteArray unpacked;
    constexpr qint64 kChunk = 64 * 1024;
    int status = Z_OK;
    while (status == Z_OK) {
        // One byte past the limit is allowed so that output of exactly `limit` bytes can be told
        // from longer output. With a limit of 100 the buffer grows to 101 at most.
        if (unpacked.size() >= limit + 1) break;
        const qsizetype filled = unpacked.size();
        unpacked.resize(filled + qsizetype(std::min(kChunk, limit + 1 - filled)));
        stream.next_out = reinterpret_cast<Bytef*>(unpacked.data() + filled);
        stream.avail_out = uInt(unpacked.size() - filled);
        status = inflate(&stream, Z_NO_FLUSH);
        unpacked.resize(unpacked.size() - qsizetype(stream.avail_out));
    }
    inflateEnd(&stream);
    // Truncated or damaged input ends the loop with a status other than Z_STREAM_END, so partial
    // output is never returned.
    if (status != Z_STREAM_END || unpacked.size() > limit) return std::nullopt;
    return unpacked;
}
