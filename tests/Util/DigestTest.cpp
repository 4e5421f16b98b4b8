/*
 * Checks the digests and the HMACs against known results, both over raw bytes and over text. The
 * byte forms return the raw digest, which digestHex() turns into hex. The text forms hash the
 * UTF-8 bytes and return hex at once, or nothing if the text has no UTF-8 form. The tables run the
 * same checks over each algorithm, so a new one needs a row with its expected values.
 */
#include <gtest/gtest.h>

#include "Util/Digest.h"

namespace {

// Half of a surrogate pair followed by a letter: a valid QString that cannot be written as UTF-8.
const QString kLoneSurrogate = QString(QChar(0xD800)) + "a";

}  // namespace

TEST(Digest, PublishedVectorsOfEmptyAndAbc) {
    const struct {
        const char* name;
        Digest::Function digest;
        const char* empty;
        const char* abc;
    } cases[] = {
        {"md2", Digest::md2, "8350e5a3e24c153df2275c9f80692773", "da853b0d3f88d99b30283a69e6ded6bb"},
        {"md4", Digest::md4, "31d6cfe0d16ae931b73c59d7e0c089c0", "a448017aaf21d8525fc10ae87aa6729d"},
        {"md5", Digest::md5, "d41d8cd98f00b204e9800998ecf8427e", "900150983cd24fb0d6963f7d28e17f72"},
        {"sha1", Digest::sha1, "da39a3ee5e6b4b0d3255bfef95601890afd80709", "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {"sha224", Digest::sha224, "d14a028c2a3a2bc9476102bb288234c415a2b01f828ea62ac5b3e42f",
         "23097d223405d8228642a477bda255b32aadbce4bda0b3f7e36c9da7"},
        {"sha256", Digest::sha256, "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855",
         "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"sha384", Digest::sha384,
         "38b060a751ac96384cd9327eb1b1e36a21fdb71114be07434c0cc7bf63f6e1da274edebfe76f65fbd51ad2f14898b95b",
         "cb00753f45a35e8bb5a03d699ac65007272c32ab0eded1631a8b605a43ff5bed8086072ba1e7cc2358baeca134c825a7"},
        {"sha512", Digest::sha512,
         "cf83e1357eefb8bdf1542850d66d8007d620e4050b5715dc83f4a921d36ce9ce47d0d13c5d85f2b0ff8318d2877eec2f63b"
         "931bd47417a81a538327af927da3e",
         "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a2192992a274fc1a836ba3c23a3feebbd454"
         "d4423643ce80e2a9ac94fa54ca49f"},
    };
    // Each row goes through both ways in: the empty input as bytes, "abc" as text. For ASCII the
    // UTF-8 bytes equal the letters, so the published value holds for the text form too.
    for (const auto& c : cases) {
        EXPECT_EQ(Digest::digestHex(c.digest(QByteArray())), c.empty) << c.name;
        EXPECT_EQ(Digest::hexDigest(u"abc", c.digest), c.abc) << c.name;
        // Two hex digits stand for one byte: the 32 digits of an MD5 mean a raw digest of 16
        // bytes.
        EXPECT_EQ(c.digest(QByteArray("abc")).size() * 2, qsizetype(strlen(c.abc))) << c.name;
        EXPECT_FALSE(Digest::hexDigest(kLoneSurrogate, c.digest)) << c.name << ": no UTF-8 form";
    }
}

TEST(Digest, Md2OverSeveralBlocks) {
    // RFC 1319's longest test vector: 80 digits, five blocks and full padding.
    const QByteArray digits = QByteArray("1234567890").repeated(8);
    EXPECT_EQ(Digest::digestHex(Digest::md2(digits)), "d5976f79d83d3a0dc9806c3c66f3efd8");
    // MD2 works on blocks of 16 bytes: 26 letters fill one and leave ten in the second, so this
    // covers a partly padded block, which the 80 digits above do not.
    EXPECT_EQ(Digest::digestHex(Digest::md2("abcdefghijklmnopqrstuvwxyz")), "4e8ddff3650292ab5a4108c3aa47940b");
}

TEST(Digest, HexIsLowerCaseTwoDigitsPerByte) {
    // The length is given because the first byte is zero, at which a plain C string would end. The
    // result also shows that a leading zero digit is kept.
    EXPECT_EQ(Digest::digestHex(QByteArray("\x00\xff", 2)), "00ff");
    EXPECT_EQ(Digest::digestHex(QByteArray()), "");
}

TEST(Digest, TextIsHashedOverItsUtf8Bytes) {
    // The letter is one UTF-16 unit but two bytes in UTF-8, so hashing the units or a Latin-1 form
    // would give another digest.
    EXPECT_EQ(Digest::hexDigest(u"é", Digest::md5), Digest::digestHex(Digest::md5("\xc3\xa9")));
}

TEST(HMAC, Rfc2202AndEmptyKey) {
    // The 80-byte key is longer than the 64-byte block of SHA-1, so HMAC replaces it by its
    // 20-byte digest first. Shorter keys are filled up with zeros, which is why an empty key is
    // valid too.
    const struct {
        const char* name;
        HMAC::Algorithm algorithm;
        QByteArray key;
        QByteArray message;
        const char* expected;
    } cases[] = {
        {"md5 case 1", HMAC::Algorithm::md5, QByteArray(16, '\x0b'), "Hi There", "9294727a3638bb1c13f48ef8158bfc9d"},
        {"md5 case 2", HMAC::Algorithm::md5, "Jefe", "what do ya want for nothing?",
         "750c783e6ab0b503eaa86e310a5db738"},
        {"sha1 case 1", HMAC::Algorithm::sha1, QByteArray(20, '\x0b'), "Hi There",
         "b617318655057264e28bc0b6fb378c8ef146be00"},
        {"sha1 case 2", HMAC::Algorithm::sha1, "Jefe", "what do ya want for nothing?",
         "effcdf6ae5eb2fa2d27416d5f184df9c259a7c79"},
        {"sha1 key longer than a block", HMAC::Algorithm::sha1, QByteArray(80, '\xaa'),
         "Test Using Larger Than Block-Size Key - Hash Key First", "aa4ae5e15272d00e95705637ce8a3b55ed402112"},
        {"md5 empty key and message", HMAC::Algorithm::md5, "", "", "74e6f7298a9c2d168935f58c001bad88"},
        {"sha256 empty key and message", HMAC::Algorithm::sha256, "", "",
         "b613679a0814d9ec772f95d778c35fc5ff1697c493715653c6c712144292c5ad"},
    };
    for (const auto& c : cases) {
        // The message comes first and the key last. Both are byte arrays, so a swap would still
        // compile and give a different result.
        EXPECT_EQ(Digest::digestHex(HMAC::hmac(c.message, c.algorithm, c.key)), c.expected) << c.name;
    }
}

TEST(HMAC, LengthsAndTextForms) {
    // The numbers do not follow the digest lengths: sha224 has 5, the highest, but only 28 bytes.
    const struct {
        HMAC::Algorithm algorithm;
        int cc;
        int length;
    } cases[] = {
        {HMAC::Algorithm::sha1, 0, 20},   {HMAC::Algorithm::md5, 1, 16},    {HMAC::Algorithm::sha256, 2, 32},
        {HMAC::Algorithm::sha384, 3, 48}, {HMAC::Algorithm::sha512, 4, 64}, {HMAC::Algorithm::sha224, 5, 28},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HMAC::ccAlgorithm(c.algorithm), c.cc);
        EXPECT_EQ(HMAC::digestLength(c.algorithm), c.length);
        EXPECT_EQ(HMAC::hmac("m", c.algorithm, "k").size(), c.length);
        // The u prefix picks the text form, which returns an optional hex string: 56 characters
        // for the 28 bytes of sha224.
        EXPECT_EQ(HMAC::hmac(u"m", c.algorithm, u"k")->size(), 2 * c.length);
    }
    EXPECT_EQ(HMAC::hmac(u"what do ya want for nothing?", HMAC::Algorithm::md5, u"Jefe"),
              "750c783e6ab0b503eaa86e310a5db738");
    // One unencodable argument is enough for no result, be it the message or the key.
    EXPECT_FALSE(HMAC::hmac(kLoneSurrogate, HMAC::Algorithm::md5, u"k"));
    EXPECT_FALSE(HMAC::hmac(u"m", HMAC::Algorithm::md5, kLoneSurrogate));
}
