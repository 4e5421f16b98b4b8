/*
 * Decodes the settings property into a map and keeps that map current. The watch finds the window
 * owning the settings selection, reads the property from it and parses it as a whole; malformed
 * bytes leave the map empty, not half filled. A new manager's announcement, a rewritten property
 * and the manager window's end each lead to a fresh read and then changed(). The event filter
 * returns false throughout, so Qt goes on to handle the same events.
 */
#include "Platform/XSettings.h"

#include <QCoreApplication>
#include <QtEndian>

#include "Platform/XcbAtoms.h"

namespace {

enum SettingKind : quint8 { integerSetting = 0, stringSetting = 1, colourSetting = 2 };
// Byte order and padding take four bytes, the serial four and the number of settings four.
constexpr qsizetype kHeaderSize = 12;
constexpr qsizetype kColourSize = 8;
// A desktop's settings take a few KiB; more than this is not a settings property.
constexpr uint32_t kMaxPropertyWords = 256 * 1024;

// Reads the property's fields in the byte order its first byte names; every read past the end fails.
class SettingsReader {
  public:
    // Only a reference is kept, so the bytes must outlive the reader.
    explicit SettingsReader(const QByteArray& data) : data_(data), bigEndian_(!data.isEmpty() && data.at(0) == 1) {}

    // Compared with what is left, so that a huge length from the data is never added to the
    // position. The position never passes the end, which keeps the difference from going negative.
    bool has(qsizetype size) const { return size <= data_.size() - position_; }
    bool skip(qsizetype size) {
        if (!has(size)) return false;
        position_ += size;
        return true;
    }
    // Skips to the next multiple of four, as every field after a text is aligned.
    bool align() { return skip((4 - position_ % 4) % 4); }
    std::optional<quint8> byte() {
        if (!has(1)) return std::nullopt;
        return static_cast<quint8>(data_[position_++]);
    }
    std::optional<quint16> card16() { return number<quint16>(); }
    std::optional<quint32> card32() { return number<quint32>(); }
    std::optional<QByteArray> bytes(qsizetype size) {
        if (!has(size)) return std::nullopt;
        const QByteArray read = data_.mid(position_, size);
        position_ += size;
        return read;
    }

  private:
    template <typename T>
    std::optional<T> number() {
        if (!has(sizeof(T))) return std::nullopt;
        const char* at = data_.constData() + position_;
        position_ += sizeof(T);
        // Both functions accept an address of any alignment, which a position in a byte array does
        // not promise.
        return bigEndian_ ? qFromBigEndian<T>(at) : qFromLittleEndian<T>(at);
    }

    const QByteArray& data_;
    const bool bigEndian_;
    qsizetype position_ = 0;
};

// One setting's value, the reader standing on it: an invalid QVariant for a colour,
// which is passed over; nothing for a value cut short or of an unknown kind.
std::optional<QVariant> readValue(SettingsReader& reader, quint8 kind) {
    switch (kind) {
        case integerSetting: {
            const std::optional<quint32> value = reader.card32();
            if (!value) return std::nullopt;
            // The bits are taken as signed: 0xFFFFFFFF becomes -1.
            return QVariant(static_cast<int>(*value));
        }
        case stringSetting: {
            const std::optional<quint32> length = reader.card32();
            // The length comes from the data; bytes() refuses one that reaches past the end before
            // anything is copied.
            const std::optional<QByteArray> text = length ? reader.bytes(*length) : std::nullopt;
            if (!text || !reader.align()) return std::nullopt;
            return QVariant(QString::fromUtf8(*text));
        }
        case colourSetting: return reader.skip(kColourSize) ? std::optional<QVariant>(QVariant()) : std::nullopt;
        default: return std::nullopt;
    }
}

}  // namespace

std::optional<QMap<QString, QVariant>> parseXSettings(const QByteArray& data) {
    // The size check is what allows the unchecked skip and the dereferenced count below.
    if (data.size() < kHeaderSize || (data[0] != 0 && data[0] != 1)) return std::nullopt;
    SettingsReader reader(data);
    reader.skip(8);  // byte order, padding, serial
    const quint32 count = *reader.card32();
    QMap<QString, QVariant> settings;
    // A count that is too high does no harm beyond a failed parse: every setting uses up bytes,
    // and the first read past the end returns.
    for (quint32 index = 0; index < count; ++index) {
        const std::optional<quint8> kind = reader.byte();
        // The skipped byte is padding after the kind. A failed read leaves the following ones
        // empty too, so one check below covers them all.
        const std::optional<quint16> nameLength = reader.skip(1) ? reader.card16() : std::nullopt;
        const std::optional<QByteArray> name = nameLength ? reader.bytes(*nameLength) : std::nullopt;
        // For a first setting named "Net/ThemeName", the 13 bytes of the name run from 16 to 28;
        // align() moves from 29 to 32, and the value starts at 36 after the serial.
        if (!kind || !name || !reader.align() || !reader.skip(4)) return std::nullopt;  // 4: last-change serial
        const std::optional<QVariant> value = readValue(reader, *kind);
        if (!value) return std::nullopt;
        if (value->isValid()) settings.insert(QString::fromUtf8(*name), *value);
    }
    return settings;
}

XSettingsWatch::XSettingsWatch(xcb_connection_t* connection)
    : connection_(connection),
      root_(xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root),
      selection_(atomNamed(connection, "_XSETTINGS_S0")),
      settingsAtom_(atomNamed(connection, "_XSETTINGS_SETTINGS")),
      managerAtom_(atomNamed(connection, "MANAGER")) {
    // A new manager announces itself to the root window's structure listeners.
    selectEvents(root_, XCB_EVENT_MASK_STRUCTURE_NOTIFY);
    // After selecting on the root window, so that a manager starting in between still announces
    // itself.
    findManager();
    readSettings();
    QCoreApplication::instance()->installNativeEventFilter(this);
}

XSettingsWatch::~XSettingsWatch() { QCoreApplication::instance()->removeNativeEventFilter(this); }

std::optional<QString> XSettingsWatch::string(const QString& name) const {
    const QVariant value = settings_.value(name);
    // The type is compared because toString() would also turn an integer setting into text. An
    // unknown name gives an invalid QVariant and ends here too.
    if (value.metaType() != QMetaType::fromType<QString>()) return std::nullopt;
    return value.toString();
}

void XSettingsWatch::selectEvents(xcb_window_t window, uint32_t added) {
    // Added to what this connection already selects there (Qt's own listeners share it).
    XcbReply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(connection_, xcb_get_window_attributes(connection_, window), nullptr),
        &std::free);
    if (!attributes) return;  // the window is gone already
    // The attribute replaces this connection's whole mask for the window, so writing the new bits
    // alone would end the earlier selections.
    const uint32_t mask = attributes->your_event_mask | added;
    // Checked: a manager that goes in between gives an error this watch expects, not one to log.
    free(xcb_request_check(connection_,
                           xcb_change_window_attributes_checked(connection_, window, XCB_CW_EVENT_MASK, &mask)));
}

void XSettingsWatch::findManager() {
    XcbReply<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(connection_, xcb_get_selection_owner(connection_, selection_), nullptr),
        &std::free);
    manager_ = owner ? owner->owner : xcb_window_t{XCB_WINDOW_NONE};
    if (manager_ != XCB_WINDOW_NONE) {
        // Property changes tell of rewritten settings, structure events of the window's
        // destruction. Selected before readSettings() runs, so a rewrite after the read is still
        // reported.
        selectEvents(manager_, XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY);
    }
}

void XSettingsWatch::readSettings() {
    // Cleared first, so that every early return below leaves no settings of an earlier manager
    // behind.
    settings_.clear();
    if (manager_ == XCB_WINDOW_NONE) return;
    XcbReply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(
            connection_, xcb_get_property(connection_, 0, manager_, settingsAtom_, settingsAtom_, 0, kMaxPropertyWords),
            nullptr),
        &std::free);
    // For a property of another type the server sends no value; the empty bytes then fail in the
    // parser.
    if (!reply || reply->format != 8) return;
    const QByteArray data(static_cast<const char*>(xcb_get_property_value(reply.get())),
                          xcb_get_property_value_length(reply.get()));
    settings_ = parseXSettings(data).value_or(QMap<QString, QVariant>());
}

bool XSettingsWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit marks events sent by another client, as the manager's announcement is; it is
    // masked off to compare the type.
    switch (event->response_type & ~0x80) {
        case XCB_CLIENT_MESSAGE: {
            const auto* announced = reinterpret_cast<const xcb_client_message_event_t*>(event);
            // MANAGER messages also announce owners of other selections, such as a system tray;
            // the second data word tells which one is meant.
            if (announced->window != root_ || announced->type != managerAtom_ ||
                announced->data.data32[1] != selection_) {
                return false;
            }
            // The server is asked for the owner again, so the window named in the message is not
            // relied on.
            findManager();
            break;
        }
        case XCB_PROPERTY_NOTIFY: {
            const auto* change = reinterpret_cast<const xcb_property_notify_event_t*>(event);
            if (manager_ == XCB_WINDOW_NONE || change->window != manager_ || change->atom != settingsAtom_) {
                return false;
            }
            break;
        }
        case XCB_DESTROY_NOTIFY:
            if (manager_ == XCB_WINDOW_NONE ||
                reinterpret_cast<const xcb_destroy_notify_event_t*>(event)->window != manager_) {
                return false;
            }
            // With no manager, readSettings() only clears the map. A successor is found through
            // its own announcement.
            manager_ = XCB_WINDOW_NONE;
            break;
        default: return false;
    }
    readSettings();
    emit changed();
    return false;
}
