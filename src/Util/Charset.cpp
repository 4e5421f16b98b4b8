/*
 * Turns bytes of a named character set into text, strictly. Charset::named opens an iconv
 * conversion just to prove that the name is known; decode opens a fresh one per call, so a Charset
 * holds a name and no handle. Converted bytes pass through UTF-8 and then Qt's decoder, while
 * input already in UTF-8 goes straight to the latter. A failure at either stage gives nothing, not
 * partial text.
 */
#include "Util/Charset.h"

#include <iconv.h>

#include <QStringDecoder>
#include <QStringEncoder>
#include <cerrno>

namespace {

// An open conversion to UTF-8, closed when it goes.
class IconvToUtf8 {
  public:
    explicit IconvToUtf8(const QByteArray& from) : handle_(iconv_open("UTF-8", from.constData())) {}
    ~IconvToUtf8() {
        if (isOpen()) iconv_close(handle_);
    }
    // A copy would close the same handle twice.
    IconvToUtf8(const IconvToUtf8&) = delete;
    IconvToUtf8& operator=(const IconvToUtf8&) = delete;

    bool isOpen() const { return handle_ != reinterpret_cast<iconv_t>(-1); }

    // The whole input converted; nothing on an invalid or incomplete sequence.
    std::optional<QByteArray> convert(QByteArrayView bytes) {
        // Most input grows little; the buffer doubles when it does not fit.
        QByteArray output(bytes.size() + 16, Qt::Uninitialized);
        // iconv asks for a non-const pointer but does not change the input bytes.
        char* in = const_cast<char*>(bytes.data());
        size_t inLeft = static_cast<size_t>(bytes.size());
        size_t written = 0;
        while (true) {
            // Worked out anew in each round, because resize may move the buffer; the offset in
            // written stays valid.
            char* out = output.data() + written;
            size_t outLeft = static_cast<size_t>(output.size()) - written;
            const size_t result = iconv(handle_, &in, &inLeft, &out, &outLeft);
            written = static_cast<size_t>(out - output.data());
            if (result != static_cast<size_t>(-1)) break;
            // E2BIG only means the output is full: in and inLeft have already advanced, so the
            // next round continues where this one stopped. Other errors mean invalid or cut-off
            // input.
            if (errno != E2BIG) return std::nullopt;
            output.resize(output.size() * 2);
        }
        // Flush any shift state; a stateful set may still owe bytes.
        char* out = output.data() + written;
        size_t outLeft = static_cast<size_t>(output.size()) - written;
        if (outLeft < 16) {
            output.resize(output.size() + 16);
            out = output.data() + written;
            outLeft = static_cast<size_t>(output.size()) - written;
        }
        // A null input asks iconv to write out its pending state and return to the initial one.
        if (iconv(handle_, nullptr, nullptr, &out, &outLeft) == static_cast<size_t>(-1)) return std::nullopt;
        output.truncate(out - output.data());
        return output;
    }

  private:
    iconv_t handle_;
};

}  // namespace

std::optional<Charset> Charset::named(const QString& name) {
    if (name.isEmpty() || name.contains(u'/') || name.contains(u',')) return std::nullopt;
    const QByteArray latin = name.toLatin1();
    // toLatin1 replaces characters it cannot hold, so a name that does not survive the round trip
    // is refused instead of being looked up in altered form.
    if (QString::fromLatin1(latin) != name) return std::nullopt;
    if (!IconvToUtf8(latin).isOpen()) return std::nullopt;
    return Charset(latin);
}

std::optional<QString> Charset::decode(QByteArrayView bytes) const {
    // The common case needs no conversion module, only the check.
    if (isUtf8()) return textFromUtf8(bytes);
    IconvToUtf8 conversion(name_);
    if (!conversion.isOpen()) return std::nullopt;
    const std::optional<QByteArray> utf8 = conversion.convert(bytes);
    if (!utf8) return std::nullopt;
    return textFromUtf8(*utf8);
}

bool Charset::isUtf8() const {
    return name_.compare("UTF-8", Qt::CaseInsensitive) == 0 || name_.compare("UTF8", Qt::CaseInsensitive) == 0;
}

std::optional<QByteArray> utf8Bytes(QStringView text) {
    // Stateless treats the text as complete, so a high surrogate at its end is an error and is not
    // held back for a next call.
    QStringEncoder encoder(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
    QByteArray bytes = encoder.encode(text);
    if (encoder.hasError()) return std::nullopt;
    return bytes;
}

std::optional<QString> textFromUtf8(QByteArrayView bytes) {
    // Likewise, a multi-byte sequence cut off at the end counts as an error.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError()) return std::nullopt;
    return text;
}
