/*
 * Gives scripts hex digests and Base64 conversion of text. The table in methods() points at
 * instances of two templates, digestMethod and textMethod, which read the one argument and pass it
 * to the function fixed at compile time. No state is kept between calls. Base64 input or text that
 * cannot be converted is logged and answered with an empty text, not a script exception.
 */
#include "Plugin/JSEngine/Handler/CryptoHandler.h"

#include "Util/Charset.h"
#include "Util/Digest.h"
#include "Util/Log.h"

namespace {

// "" for "": the empty text gets no digest.
template <Digest::Function digest>
JSValueRef digestMethod(CryptoHandler&, ScriptCall& call) {
    const QString text = call.string(0);
    if (call.threw() || text.isEmpty()) return call.value(QString());
    // A lone surrogate has no UTF-8 form; such text hashes to "" as well.
    return call.value(Digest::hexDigest(text, digest).value_or(QString()));
}

// The converter is a template argument, so each instance is a plain function whose address fits a
// table row.
template <QString (*convert)(const QString&)>
JSValueRef textMethod(CryptoHandler&, ScriptCall& call) {
    const QString text = call.string(0);
    return call.threw() ? call.undefined() : call.value(convert(text));
}

// Needed because QByteArray::fromBase64() by default skips characters outside the alphabet, so
// broken input would decode to something instead of failing.
bool isStrictBase64(QByteArrayView text) {
    if (text.size() % 4 != 0) return false;
    // At most two closing "=" count as padding: "TQ==" has its first two characters checked, while
    // "T===" fails on the "=" at index 1.
    const qsizetype padding = text.endsWith("==") ? 2 : text.endsWith('=') ? 1 : 0;
    for (qsizetype i = 0; i < text.size() - padding; ++i) {
        const char c = text[i];
        const bool inAlphabet =
            (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
        if (!inAlphabet) return false;
    }
    return true;
}

}  // namespace

QString CryptoHandler::base64Encode(const QString& text) {
    const std::optional<QByteArray> bytes = utf8Bytes(text);
    if (!bytes) {
        pluginError(QStringLiteral("Failed to encode string to Base64"), QString());
        return {};
    }
    return QString::fromLatin1(bytes->toBase64());
}

QString CryptoHandler::base64Decode(const QString& text) {
    const QByteArray latin = text.toLatin1();
    std::optional<QString> decoded;
    // Characters outside Latin-1 do not survive toLatin1(), so comparing the round trip with the
    // input refuses such text before the alphabet check.
    if (QString::fromLatin1(latin) == text && isStrictBase64(latin)) {
        decoded = textFromUtf8(QByteArray::fromBase64(latin));
    }
    // Reached both by malformed Base64 and by bytes that textFromUtf8() could not turn into text.
    if (!decoded) {
        pluginError(QStringLiteral("Failed to decode Base64 to string"), QString());
        return {};
    }
    return *decoded;
}

std::span<const HostMethod<CryptoHandler>> CryptoHandler::methods() {
    static const HostMethod<CryptoHandler> table[] = {
        {"_md5", &digestMethod<Digest::md5>},
        {"_sha1", &digestMethod<Digest::sha1>},
        {"_sha224", &digestMethod<Digest::sha224>},
        {"_sha256", &digestMethod<Digest::sha256>},
        {"_sha384", &digestMethod<Digest::sha384>},
        {"_sha512", &digestMethod<Digest::sha512>},
        {"_base64Encode", &textMethod<&CryptoHandler::base64Encode>},
        {"_base64Decode", &textMethod<&CryptoHandler::base64Decode>},
    };
    return table;
}
