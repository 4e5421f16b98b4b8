/*
 * Computes digests and keyed hashes as raw bytes, through Qt except for MD2, and turns them into
 * hexadecimal text. The text versions first convert to UTF-8, give nothing when that fails, and
 * otherwise hand the bytes to the byte versions. No state is kept between calls.
 */
#include "Util/Digest.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>

#include "Util/Charset.h"
#include "Util/MD2.h"

namespace Digest {

QByteArray md2(const QByteArray& bytes) { return md2Digest(bytes); }
QByteArray md4(const QByteArray& bytes) { return QCryptographicHash::hash(bytes, QCryptographicHash::Md4); }
QByteArray md5(const QByteArray& bytes) { return QCryptographicHash::hash(bytes, QCryptographicHash::Md5); }
QByteArray sha1(const QByteArray& bytes) { return QCryptographicHash::hash(bytes, QCryptographicHash::Sha1); }
QByteArray sha224(const QByteArray& bytes) { return QCryptographicHash::hash(bytes, QCryptographicHash::Sha224); }
QByteArray sha256(const QByteArray& bytes) { return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256); }
QByteArray sha384(const QByteArray& bytes) { return QCryptographicHash::hash(bytes, QCryptographicHash::Sha384); }
QByteArray sha512(const QByteArray& bytes) { return QCryptographicHash::hash(bytes, QCryptographicHash::Sha512); }

QString digestHex(const QByteArray& digest) { return QString::fromLatin1(digest.toHex()); }

// Takes the digest as a function of bytes: with sha256 the 32 bytes become 64 hexadecimal digits.
std::optional<QString> hexDigest(QStringView text, Function digest) {
    const std::optional<QByteArray> bytes = utf8Bytes(text);
    if (!bytes) return std::nullopt;
    return digestHex(digest(*bytes));
}

}  // namespace Digest

namespace HMAC {

namespace {

// Both hmac() and digestLength() go through this mapping, so the length told matches the hash
// returned.
QCryptographicHash::Algorithm hashOf(Algorithm algorithm) {
    switch (algorithm) {
        case Algorithm::sha1: return QCryptographicHash::Sha1;
        case Algorithm::md5: return QCryptographicHash::Md5;
        case Algorithm::sha256: return QCryptographicHash::Sha256;
        case Algorithm::sha384: return QCryptographicHash::Sha384;
        case Algorithm::sha512: return QCryptographicHash::Sha512;
        case Algorithm::sha224: return QCryptographicHash::Sha224;
    }
    // Reached only by a value outside the enumeration, such as one cast from an integer.
    return QCryptographicHash::Sha256;
}

}  // namespace

// The number is the enumerator's position, sha1 giving 0 and sha224 giving 5, so reordering
// Algorithm changes it.
int ccAlgorithm(Algorithm algorithm) { return static_cast<int>(algorithm); }

int digestLength(Algorithm algorithm) { return QCryptographicHash::hashLength(hashOf(algorithm)); }

QByteArray hmac(const QByteArray& message, Algorithm algorithm, const QByteArray& key) {
    // Qt takes the message before the key; swapped, the two would still compile and give another
    // hash.
    return QMessageAuthenticationCode::hash(message, key, hashOf(algorithm));
}

std::optional<QString> hmac(QStringView message, Algorithm algorithm, QStringView key) {
    const std::optional<QByteArray> messageBytes = utf8Bytes(message);
    const std::optional<QByteArray> keyBytes = utf8Bytes(key);
    if (!messageBytes || !keyBytes) return std::nullopt;
    // Byte arrays pick the overload above, so this does not call itself.
    return Digest::digestHex(hmac(*messageBytes, algorithm, *keyBytes));
}

}  // namespace HMAC
