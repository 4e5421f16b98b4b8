#pragma once
// Message digests and keyed hashes (HMAC) over bytes, and their lower-case
// hexadecimal forms over the UTF-8 bytes of a text.
#include <QByteArray>
#include <QString>
#include <optional>

namespace Digest {

using Function = QByteArray (*)(const QByteArray& bytes);

QByteArray md2(const QByteArray& bytes);
QByteArray md4(const QByteArray& bytes);
QByteArray md5(const QByteArray& bytes);
QByteArray sha1(const QByteArray& bytes);
QByteArray sha224(const QByteArray& bytes);
QByteArray sha256(const QByteArray& bytes);
QByteArray sha384(const QByteArray& bytes);
QByteArray sha512(const QByteArray& bytes);

// Each byte as two lower-case hexadecimal digits, in order, without separators.
QString digestHex(const QByteArray& digest);

// The hexadecimal digest of the text's UTF-8 bytes; nothing when the text has
// no UTF-8 form (a lone surrogate).
std::optional<QString> hexDigest(QStringView text, Function digest);

}  // namespace Digest

namespace HMAC {

// In the order of the system's HMAC algorithm numbers.
enum class Algorithm { sha1, md5, sha256, sha384, sha512, sha224 };

int ccAlgorithm(Algorithm algorithm);
// The length of the keyed hash in bytes.
int digestLength(Algorithm algorithm);

// An empty key or message is hashed as zero bytes.
QByteArray hmac(const QByteArray& message, Algorithm algorithm, const QByteArray& key);
// Over the UTF-8 bytes of both texts; nothing when either has no UTF-8 form.
std::optional<QString> hmac(QStringView message, Algorithm algorithm, QStringView key);

}  // namespace HMAC
