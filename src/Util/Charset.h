#pragma once
// Text in named character sets. Names are the IANA names the system's iconv
// knows (UTF-8, ISO-8859-1, Shift_JIS, ...), matched without regard to case.
// Conversions are strict: bytes that are not valid in the character set, or
// text that has no UTF-8 form, give nothing instead of replacement characters.
#include <QByteArray>
#include <QString>
#include <optional>

class Charset {
  public:
    // Nothing when iconv does not know the name. Names holding "/" or "," are
    // refused: they would pass conversion options ("//IGNORE") instead of naming a set.
    static std::optional<Charset> named(const QString& name);

    const QByteArray& name() const { return name_; }

    // The bytes as text; nothing when they are not valid in this character set.
    std::optional<QString> decode(QByteArrayView bytes) const;

  private:
    bool isUtf8() const;
    explicit Charset(QByteArray name) : name_(std::move(name)) {}
    QByteArray name_;
};

// The text's UTF-8 bytes; nothing when it holds a lone surrogate.
std::optional<QByteArray> utf8Bytes(QStringView text);
// The UTF-8 bytes as text; nothing when they are not valid UTF-8.
std::optional<QString> textFromUtf8(QByteArrayView bytes);
