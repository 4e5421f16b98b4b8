#include "Plugin/JSEngine/ScriptValue.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <cstdlib>
#include <cstring>

#include "Plugin/JSEngine/ScriptGate.h"
#include "Util/JSONDepth.h"
#include "Util/Log.h"

// constData(), not utf16(): utf16() writes a terminator into a literal's string in place, and
// the strings shared by every plugin's thread (the scripts each engine evaluates) would be
// rewritten by one thread while another reads them.
ScriptString::ScriptString(const QString& text)
    : ref_(JSStringCreateWithCharacters(reinterpret_cast<const JSChar*>(text.constData()),
                                        static_cast<size_t>(text.size()))) {}

ScriptString ScriptString::fromUtf8(const QByteArray& utf8) {
    // A NUL would end the C string early.
    if (utf8.contains('\0')) return ScriptString(QString::fromUtf8(utf8));
    return adopt(JSStringCreateWithUTF8CString(utf8.constData()));
}

ScriptString::~ScriptString() {
    if (ref_ != nullptr) JSStringRelease(ref_);
}

QString ScriptString::toQString() const {
    if (ref_ == nullptr) return {};
    return QString(reinterpret_cast<const QChar*>(JSStringGetCharactersPtr(ref_)),
                   static_cast<qsizetype>(JSStringGetLength(ref_)));
}

QString ScriptString::leading(qsizetype count) const {
    if (count <= 0) return {};
    if (static_cast<qsizetype>(JSStringGetLength(ref_)) <= count) return toQString();
    // The characters of a one-byte string are widened whole to be handed out, so the prefix is
    // read as UTF-8, of which only as much is converted as the buffer takes.
    const auto utf8Prefix = [this](qsizetype bytes) {
        QByteArray utf8(bytes + 1, Qt::Uninitialized);
        const auto written = static_cast<qsizetype>(JSStringGetUTF8CString(ref_, utf8.data(), size_t(utf8.size())));
        return QString::fromUtf8(utf8.constData(), std::max<qsizetype>(written - 1, 0));
    };
    // A byte a character first, as most text is ASCII; then the three bytes a unit may take,
    // and one more for a pair at the end, whose four bytes are converted together.
    QString text = utf8Prefix(count);
    if (text.size() < count) text = utf8Prefix(count * 3 + 1);
    if (text.size() < count) {
        // The conversion ends at a lone surrogate. Only a two-byte string holds one, and its
        // characters are handed out as they are.
        return QString(reinterpret_cast<const QChar*>(JSStringGetCharactersPtr(ref_)), count);
    }
    text.truncate(count);
    return text;
}

namespace script {

ProtectedValues::~ProtectedValues() {
    for (JSValueRef value : values_) JSValueUnprotect(ctx_, value);
}

void ProtectedValues::append(JSValueRef value) {
    JSValueProtect(ctx_, value);
    values_.push_back(value);
}

JSValueRef makeString(JSContextRef ctx, const QString& text) {
    const ScriptString string(text);
    return JSValueMakeString(ctx, string.ref());
}

bool callStopped(JSContextRef ctx, JSValueRef* exception) {
    if (!ScriptGate::stopCurrentCallIfOverdue()) return false;
    if (exception != nullptr && *exception == nullptr) {
        const JSValueRef message = makeString(ctx, QStringLiteral("The plugin's script was stopped."));
        *exception = JSObjectMakeError(ctx, 1, &message, nullptr);
    }
    return true;
}

void keepIfStopped(JSContextRef ctx, JSValueRef thrown, JSValueRef* exception) {
    if (thrown != nullptr && exception != nullptr && *exception == nullptr && ScriptGate::stopCurrentCallIfOverdue()) {
        *exception = thrown;
        return;
    }
    callStopped(ctx, exception);
}

namespace {

// The value converted to a script string as JavaScript's String() does; nothing, with
// the exception set, when the conversion throws.
std::optional<ScriptString> stringOf(JSContextRef ctx, JSValueRef value, JSValueRef* exception) {
    if (callStopped(ctx, exception)) return std::nullopt;
    JSValueRef thrown = nullptr;
    JSStringRef ref = JSValueToStringCopy(ctx, value, &thrown);
    if (thrown != nullptr || ref == nullptr) {
        if (exception != nullptr) *exception = thrown;
        if (ref != nullptr) JSStringRelease(ref);
        return std::nullopt;
    }
    return ScriptString::adopt(ref);
}

}  // namespace

// JavaScriptCore hands a string out only as a copy, but a String wrapper's length is its own
// and no script's.
bool longerString(JSContextRef ctx, JSValueRef value, qsizetype maxLength) {
    if (!JSValueIsString(ctx, value)) return false;
    JSObjectRef wrapper = JSValueToObject(ctx, value, nullptr);
    if (wrapper == nullptr) return false;
    const ScriptString key(QStringLiteral("length"));
    const double length = JSValueToNumber(ctx, JSObjectGetProperty(ctx, wrapper, key.ref(), nullptr), nullptr);
    return length > double(maxLength);
}

std::optional<QString> toQString(JSContextRef ctx, JSValueRef value, JSValueRef* exception, qsizetype maxLength) {
    if (longerString(ctx, value, maxLength)) return std::nullopt;
    const std::optional<ScriptString> text = stringOf(ctx, value, exception);
    if (!text || JSStringGetLength(text->ref()) > size_t(maxLength)) return std::nullopt;
    return text->toQString();
}

std::optional<QString> leadingText(JSContextRef ctx, JSValueRef value, JSValueRef* exception, qsizetype count) {
    const std::optional<ScriptString> text = stringOf(ctx, value, exception);
    if (!text) return std::nullopt;
    return text->leading(count);
}

QString describe(JSContextRef ctx, JSValueRef value) {
    if (value == nullptr) return QStringLiteral("nil");
    // The conversion may run the script's toString; a termination there leaves the call stopped,
    // which every later read of the native method sees.
    JSValueRef ignored = nullptr;
    // One past what a log line keeps, so the line still tells that the text was cut.
    return leadingText(ctx, value, &ignored, kMaxLogLineLength + 1)
        .value_or(QStringLiteral("<value without description>"));
}

JSValueRef property(JSContextRef ctx, JSValueRef object, const QString& name, JSValueRef* exception) {
    if (object == nullptr || !JSValueIsObject(ctx, object) || callStopped(ctx, exception))
        return JSValueMakeUndefined(ctx);
    JSValueRef thrown = nullptr;
    JSObjectRef asObject = JSValueToObject(ctx, object, &thrown);
    if (thrown != nullptr || asObject == nullptr) {
        if (exception != nullptr) *exception = thrown;
        return JSValueMakeUndefined(ctx);
    }
    const ScriptString key(name);
    JSValueRef result = JSObjectGetProperty(ctx, asObject, key.ref(), &thrown);
    if (thrown != nullptr) {
        if (exception != nullptr) *exception = thrown;
        return JSValueMakeUndefined(ctx);
    }
    return result;
}

bool isFunction(JSContextRef ctx, JSValueRef value) {
    if (value == nullptr || !JSValueIsObject(ctx, value)) return false;
    JSValueRef ignored = nullptr;
    JSObjectRef object = JSValueToObject(ctx, value, &ignored);
    return object != nullptr && JSObjectIsFunction(ctx, object);
}

namespace {

JSValueRef makeArray(JSContextRef ctx, const QVariantList& list) {
    ProtectedValues items(ctx);
    for (const QVariant& item : list) items.append(fromVariant(ctx, item));
    JSValueRef ignored = nullptr;
    JSObjectRef array = JSObjectMakeArray(ctx, items.size(), items.data(), &ignored);
    return array != nullptr ? array : JSValueMakeUndefined(ctx);
}

JSValueRef makeObject(JSContextRef ctx, const QVariantMap& map) {
    JSObjectRef object = JSObjectMake(ctx, nullptr, nullptr);
    for (auto it = map.cbegin(); it != map.cend() && !callStopped(ctx, nullptr); ++it) {
        const ScriptString key(it.key());
        JSValueRef ignored = nullptr;
        JSObjectSetProperty(ctx, object, key.ref(), fromVariant(ctx, it.value()), kJSPropertyAttributeNone, &ignored);
    }
    return object;
}

JSValueRef makeDate(JSContextRef ctx, const QDateTime& date) {
    const JSValueRef millis = JSValueMakeNumber(ctx, static_cast<double>(date.toMSecsSinceEpoch()));
    JSValueRef ignored = nullptr;
    JSObjectRef result = JSObjectMakeDate(ctx, 1, &millis, &ignored);
    return result != nullptr ? result : JSValueMakeUndefined(ctx);
}

}  // namespace

JSValueRef fromVariant(JSContextRef ctx, const QVariant& value) {
    if (!value.isValid()) return JSValueMakeUndefined(ctx);
    switch (value.typeId()) {
        case QMetaType::Nullptr: return JSValueMakeNull(ctx);
        case QMetaType::Bool: return JSValueMakeBoolean(ctx, value.toBool());
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Double:
        case QMetaType::Float: return JSValueMakeNumber(ctx, value.toDouble());
        case QMetaType::QString: return makeString(ctx, value.toString());
        case QMetaType::QDateTime: return makeDate(ctx, value.toDateTime());
        case QMetaType::QVariantList:
        case QMetaType::QStringList: return makeArray(ctx, value.toList());
        case QMetaType::QVariantMap: return makeObject(ctx, value.toMap());
        case QMetaType::QByteArray: {
            JSValueRef ignored = nullptr;
            JSValueRef buffer = makeArrayBuffer(ctx, value.toByteArray(), &ignored);
            return buffer != nullptr ? buffer : JSValueMakeUndefined(ctx);
        }
        default:
            if (value.isNull()) return JSValueMakeNull(ctx);
            return JSValueMakeUndefined(ctx);
    }
}

QVariant toVariant(JSContextRef ctx, JSValueRef value, JSValueRef* exception) {
    if (value == nullptr || JSValueIsUndefined(ctx, value) || callStopped(ctx, exception)) return {};
    JSValueRef thrown = nullptr;
    JSStringRef json = JSValueCreateJSONString(ctx, value, 0, &thrown);
    if (json == nullptr) {
        keepIfStopped(ctx, thrown, exception);
        return {};
    }
    const QString text = ScriptString::adopt(json).toQString();
    if (!JSONDepth::within(text)) return {};
    // Wrapped in an array so that scalars parse as JSON documents too.
    const QJsonDocument document = QJsonDocument::fromJson(QStringLiteral("[%1]").arg(text).toUtf8());
    return document.isArray() ? document.array().at(0).toVariant() : QVariant();
}

JSValueRef makeArrayBuffer(JSContextRef ctx, const QByteArray& bytes, JSValueRef* exception) {
    const size_t length = static_cast<size_t>(bytes.size());
    // One byte at least, so that an empty buffer still has a block to free.
    void* block = std::malloc(length == 0 ? 1 : length);
    if (block == nullptr) return nullptr;
    if (length > 0) std::memcpy(block, bytes.constData(), length);
    JSValueRef thrown = nullptr;
    JSObjectRef buffer = JSObjectMakeArrayBufferWithBytesNoCopy(
        ctx, block, length, [](void* bytes, void*) { std::free(bytes); }, nullptr, &thrown);
    if (thrown != nullptr || buffer == nullptr) {
        // JavaScriptCore calls the deallocator only for a buffer it made.
        if (buffer == nullptr) std::free(block);
        if (exception != nullptr) *exception = thrown;
        return nullptr;
    }
    return buffer;
}

std::optional<QByteArray> bytes(JSContextRef ctx, JSValueRef value, JSValueRef* exception) {
    if (value == nullptr || !JSValueIsObject(ctx, value)) return std::nullopt;
    JSValueRef thrown = nullptr;
    JSObjectRef object = JSValueToObject(ctx, value, &thrown);
    if (object == nullptr) return std::nullopt;
    const JSTypedArrayType type = JSValueGetTypedArrayType(ctx, value, &thrown);
    if (thrown != nullptr) {
        if (exception != nullptr) *exception = thrown;
        return std::nullopt;
    }
    if (type == kJSTypedArrayTypeNone) return std::nullopt;
    if (type == kJSTypedArrayTypeArrayBuffer) {
        const size_t length = JSObjectGetArrayBufferByteLength(ctx, object, &thrown);
        const void* data = JSObjectGetArrayBufferBytesPtr(ctx, object, &thrown);
        if (thrown != nullptr) {
            if (exception != nullptr) *exception = thrown;
            return std::nullopt;
        }
        return QByteArray(static_cast<const char*>(data), static_cast<qsizetype>(data ? length : 0));
    }
    // The pointer is the start of the whole backing buffer; a view may begin further in.
    const size_t length = JSObjectGetTypedArrayByteLength(ctx, object, &thrown);
    const size_t offset = JSObjectGetTypedArrayByteOffset(ctx, object, &thrown);
    const char* data = static_cast<const char*>(JSObjectGetTypedArrayBytesPtr(ctx, object, &thrown));
    if (thrown != nullptr) {
        if (exception != nullptr) *exception = thrown;
        return std::nullopt;
    }
    if (data == nullptr) return QByteArray();
    return QByteArray(data + offset, static_cast<qsizetype>(length));
}

}  // namespace script
