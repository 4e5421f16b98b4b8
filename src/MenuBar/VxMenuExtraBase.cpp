#include "MenuBar/VxMenuExtraBase.h"

#include <algorithm>
#include <vector>

#include "Extension/VxColor.h"
#include "Platform/VectorRegisters.h"
#include "UI/StatusItemFactory.h"

VxMenuExtraBase::VxMenuExtraBase(QString identifier, std::function<Appearance()> appearance, HostFactory factory,
                                 QObject* parent)
    : QObject(parent),
      identifier_(std::move(identifier)),
      appearance_(std::move(appearance)),
      factory_(std::move(factory)) {
    if (!factory_) factory_ = [](const QString& identifier) { return makeStatusItemHost(identifier); };
    connect(&updateTimer_, &QTimer::timeout, this, &VxMenuExtraBase::render);
}

VxMenuExtraBase::~VxMenuExtraBase() = default;

StatusItemHost& VxMenuExtraBase::madeStatusItem() {
    if (!statusItem_) statusItem_ = factory_(identifier_);
    return *statusItem_;
}

void VxMenuExtraBase::configDisplay(double interval) {
    if (!std::exchange(shown_, true)) {
        StatusItemHost& item = madeStatusItem();
        render();
        item.setVisible(true);
    }
    if (interval > 0) updateTimer_.start(std::max(1, qRound(interval * 1000)));
}

void VxMenuExtraBase::willUnload() { updateTimer_.stop(); }

void VxMenuExtraBase::render() {
    if (!statusItem_) return;
    statusItem_->setPicture({pictureSides(), [this](int side) { return templateImage(picture(side), appearance_()); }});
}

namespace {

// The ink and the ring are black and white, one each: a grey level serves all three channels.
struct Inks {
    int ink;          // the shape's level, opaque
    int ring;         // the ring's level around it
    float ringAlpha;  // the ring's opacity, per unit of coverage (0 to 255)
};

// One pixel from the shape's coverage (0 to 255) there and at the four neighbours `width`
// away: the ring is the shape shifted up, down, left and right (a full ring would clog small
// text), the four laid one over another, under the ink.
QRgb templatePixel(const uchar* coverage, qsizetype width, qsizetype stride, const Inks& inks) {
    const int covered = *coverage;
    if (covered == 255) return qRgb(inks.ink, inks.ink, inks.ink);
    const uchar neighbours[] = {coverage[-width], coverage[width], coverage[-width * stride], coverage[width * stride]};
    if ((covered | neighbours[0] | neighbours[1] | neighbours[2] | neighbours[3]) == 0) return 0;
    float ringClear = 1;  // how much of what lies below the four rings shows through them
    for (const uchar neighbour : neighbours) ringClear *= 1 - inks.ringAlpha * float(neighbour);
    const float ink = float(covered) / 255.0F;
    const float ring = (1 - ringClear) * (1 - ink);
    const float alpha = ink + ring;
    const int level = qRound(float(inks.ring) + float(inks.ink - inks.ring) * ink / alpha);
    return qRgba(level, level, level, qRound(alpha * 255));
}

}  // namespace

// Drawn pixel by pixel, skipping the empty rows and pixels that make up most of a picture:
// at every size of every change of a ticking item, tinting copies and painting them over
// one another cost as much as drawing the text.
QImage VxMenuExtraBase::templateImage(const QImage& image, Appearance appearance) {
    if (image.isNull()) return {};
    // The picture was just painted; the arithmetic below is three times slower without this.
    clearUpperVectorHalves();
    const Inks inks =
        appearance == Appearance::dark ? Inks{255, 0, 170.0F / (255 * 255)} : Inks{0, 255, 200.0F / (255 * 255)};
    const QImage shape = image.convertToFormat(QImage::Format_Alpha8);
    const int columns = shape.width();
    const int rows = shape.height();
    // About a pixel at the usual panel size of 22 pixels, more on larger pictures.
    const int width = std::max(1, qRound(std::min(columns, rows) / 22.0));

    // The coverage with an empty margin of `width` around it, so that no neighbour is out of bounds.
    const qsizetype stride = columns + 2 * width;
    std::vector<uchar> coverage(size_t(stride * (rows + 2 * width)), 0);
    const auto at = [&](int y) { return coverage.data() + (y + width) * stride + width; };
    // Whether each row (margin included) has any of the shape.
    std::vector<bool> inked(size_t(rows + 2 * width), false);
    for (int y = 0; y < rows; ++y) {
        const uchar* line = shape.constScanLine(y);
        std::copy_n(line, columns, at(y));
        inked[size_t(y + width)] = std::any_of(line, line + columns, [](uchar value) { return value != 0; });
    }
    QImage result(shape.size(), QImage::Format_ARGB32);
    for (int y = 0; y < rows; ++y) {
        auto* line = reinterpret_cast<QRgb*>(result.scanLine(y));
        // The ring reaches `width` rows up and down.
        const auto near = inked.begin() + y;
        if (std::none_of(near, near + 2 * width + 1, [](bool any) { return any; })) {
            std::fill_n(line, columns, 0);
            continue;
        }
        const uchar* row = at(y);
        for (int x = 0; x < columns; ++x) line[x] = templatePixel(row + x, width, stride, inks);
    }
    result.setDevicePixelRatio(image.devicePixelRatio());
    return result;
}
