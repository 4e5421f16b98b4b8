/*
 * Computes a digest over a whole byte array in one call. md2Digest feeds each full 16-byte block
 * to block(), then one padded block, then calls finish() and reads digest(). That order matters:
 * the checksum gathered over the blocks is itself compressed last, and the digest is the first
 * third of the state after that.
 */
#include "Util/MD2.h"

#include <array>
#include <cstdint>

namespace {

// The substitution table built from the digits of pi (RFC 1319, 3.2).
// clang-format off
constexpr std::array<uint8_t, 256> kPiSubstitution{
     41,  46,  67, 201, 162, 216, 124,   1,  61,  54,  84, 161, 236, 240,   6,  19,
     98, 167,   5, 243, 192, 199, 115, 140, 152, 147,  43, 217, 188,  76, 130, 202,
     30, 155,  87,  60, 253, 212, 224,  22, 103,  66, 111,  24, 138,  23, 229,  18,
    190,  78, 196, 214, 218, 158, 222,  73, 160, 251, 245, 142, 187,  47, 238, 122,
    169, 104, 121, 145,  21, 178,   7,  63, 148, 194,  16, 137,  11,  34,  95,  33,
    128, 127,  93, 154,  90, 144,  50,  39,  53,  62, 204, 231, 191, 247, 151,   3,
    255,  25,  48, 179,  72, 165, 181, 209, 215,  94, 146,  42, 172,  86, 170, 198,
     79, 184,  56, 210, 150, 164, 125, 182, 118, 252, 107, 226, 156, 116,   4, 241,
     69, 157, 112,  89, 100, 113, 135,  32, 134,  91, 207, 101, 230,  45, 168,   2,
     27,  96,  37, 173, 174, 176, 185, 246,  28,  70,  97, 105,  52,  64, 126,  15,
     85,  71, 163,  35, 221,  81, 175,  58, 195,  92, 249, 206, 186, 197, 234,  38,
     44,  83,  13, 110, 133,  40, 132,   9, 211, 223, 205, 244,  65, 129,  77,  82,
    106, 220,  55, 200, 108, 193, 171, 250,  36, 225, 123,   8,  12, 189, 177,  74,
    120, 136, 149, 139, 227,  99, 232, 109, 233, 203, 213, 254,  59,   0,  29,  57,
    242, 239, 183,  14, 102,  88, 208, 228, 166, 119, 114, 248, 235, 117,  75,  10,
     49,  68,  80, 180, 143, 237,  31,  26, 219, 153, 141,  51, 159,  17, 131,  20,
};
// clang-format on

constexpr size_t kBlock = 16;

class MD2 {
  public:
    void block(const uint8_t* input) {
        // Checksum (3.2), then the compression over 18 rounds (3.4).
        uint8_t last = checksum_[kBlock - 1];
        for (size_t j = 0; j < kBlock; ++j) {
            // The checksum carries over from one block to the next, so blocks must come in message
            // order.
            checksum_[j] ^= kPiSubstitution[input[j] ^ last];
            last = checksum_[j];
        }
        compress(input);
    }
    // Goes straight to compress(), because block() would change the checksum while reading it as
    // input. Call it once, after the padded block.
    void finish() { compress(checksum_.data()); }
    QByteArray digest() const { return QByteArray(reinterpret_cast<const char*>(state_.data()), kBlock); }

  private:
    void compress(const uint8_t* input) {
        // Only the first 16 state bytes carry over from the previous block; the other 32 are
        // rebuilt here from the input and that first part.
        for (size_t j = 0; j < kBlock; ++j) {
            state_[kBlock + j] = input[j];
            state_[2 * kBlock + j] = static_cast<uint8_t>(state_[kBlock + j] ^ state_[j]);
        }
        uint8_t t = 0;
        for (size_t round = 0; round < 18; ++round) {
            // Each byte is changed through the one before it, and t runs on from the last byte
            // into the next round.
            for (uint8_t& byte : state_) t = byte ^= kPiSubstitution[t];
            t = static_cast<uint8_t>(t + round);
        }
    }

    std::array<uint8_t, 3 * kBlock> state_{};
    std::array<uint8_t, kBlock> checksum_{};
};

}  // namespace

QByteArray md2Digest(const QByteArray& bytes) {
    MD2 md2;
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.constData());
    const size_t length = static_cast<size_t>(bytes.size());
    size_t offset = 0;
    for (; offset + kBlock <= length; offset += kBlock) md2.block(data + offset);
    // Padding (3.1): always 1 to 16 bytes, each holding the padding's length.
    std::array<uint8_t, kBlock> last{};
    // From 0 to 15. For 20 bytes it is 4, so 4 data bytes are followed by 12 bytes of value 12;
    // for 16 bytes or none it is 0, and the last block is 16 bytes of value 16.
    const size_t rest = length - offset;
    for (size_t i = 0; i < rest; ++i) last[i] = data[offset + i];
    for (size_t i = rest; i < kBlock; ++i) last[i] = static_cast<uint8_t>(kBlock - rest);
    md2.block(last.data());
    md2.finish();
    return md2.digest();
}
