/*
 * Converts images into the protocol's pixmaps and teaches QtDBus to write and read the protocol's
 * structures. registerTypes() has to run before such values travel in a message, because QtDBus
 * finds the stream operators through that registration. D-Bus structures are positional, so each
 * pair of operators must handle the fields in the same order.
 */
#include "Platform/StatusNotifierTypes.h"

#include <QDBusMetaType>
#include <QtEndian>

namespace sni {

namespace {

Pixmap pixmapFromImage(const QImage& image) {
    // Straight (not premultiplied) alpha, one 32-bit value per pixel, written big-endian.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    Pixmap pixmap{argb.width(), argb.height(), QByteArray()};
    // Lines are packed without padding: a 22x22 image has 88 bytes a line and 1936 in all.
    const qsizetype lineBytes = qsizetype(argb.width()) * 4;
    pixmap.bytes.resize(lineBytes * argb.height());
    for (int y = 0; y < argb.height(); ++y) {
        // Goes line by line because the source is addressed by scan line; each pixel comes out as
        // the bytes A, R, G, B on any machine.
        qToBigEndian<quint32>(argb.constScanLine(y), argb.width(), pixmap.bytes.data() + y * lineBytes);
    }
    return pixmap;
}

}  // namespace

Pixmaps pixmapsFromImages(const QList<QImage>& images) {
    Pixmaps pixmaps;
    for (const QImage& image : images) {
        if (!image.isNull()) pixmaps.append(pixmapFromImage(image));
    }
    return pixmaps;
}

void registerTypes() {
    // A local static is initialised once, even when threads arrive together, so later calls
    // register nothing.
    static const bool registered = [] {
        qDBusRegisterMetaType<Pixmap>();
        qDBusRegisterMetaType<Pixmaps>();
        qDBusRegisterMetaType<ToolTip>();
        return true;
    }();
    Q_UNUSED(registered);
}

}  // namespace sni

// Goes out as "(iiay)", the element type of the pixmap lists in the item's interface.
QDBusArgument& operator<<(QDBusArgument& argument, const sni::Pixmap& pixmap) {
    argument.beginStructure();
    argument << pixmap.width << pixmap.height << pixmap.bytes;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, sni::Pixmap& pixmap) {
    argument.beginStructure();
    argument >> pixmap.width >> pixmap.height >> pixmap.bytes;
    argument.endStructure();
    return argument;
}

// Goes out as "(sa(iiay)ss)"; the pixmap list in the middle uses the operator for Pixmap above.
QDBusArgument& operator<<(QDBusArgument& argument, const sni::ToolTip& toolTip) {
    argument.beginStructure();
    argument << toolTip.iconName << toolTip.pixmaps << toolTip.title << toolTip.description;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, sni::ToolTip& toolTip) {
    argument.beginStructure();
    argument >> toolTip.iconName >> toolTip.pixmaps >> toolTip.title >> toolTip.description;
    argument.endStructure();
    return argument;
}
