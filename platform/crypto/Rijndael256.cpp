/*
 * Implements the 32-byte-block cipher in table-driven form and chains it in CBC mode. The lookup
 * tables are computed at compile time; the constructor expands the key into 120 words, and both
 * block directions read that same schedule, one forwards and one backwards. EncryptCbc pads and
 * then chains blocks through EncryptBlock; DecryptCbc undoes the chain and checks the padding
 * before it returns any text. After construction the const methods touch only the schedule and
 * locals.
 */
#include "platform/crypto/Rijndael256.h"

#include <openssl/crypto.h>

#include <array>
#include <cstring>

#include "platform/crypto/CryptographicException.h"

namespace Platform {

namespace {

// Multiplies by 2 in GF(2^8): when the top bit falls out, 0x1b folds it back in. For example 0x80
// becomes 0x1b, and 0x53 simply becomes 0xa6.
constexpr uint8_t XTime(uint8_t b) {
    return static_cast<uint8_t>((b << 1) ^ ((b & 0x80) ? 0x1b : 0));
}

// Adds up, by XOR, the doublings of a that b's set bits select. With b = 3 and a = 0x80 that is
// 0x80 ^ 0x1b = 0x9b.
constexpr uint8_t Multiply(uint8_t a, uint8_t b) {
    uint8_t product = 0;
    while (b) {
        if (b & 1) product ^= a;
        a = XTime(a);
        b >>= 1;
    }
    return product;
}

struct Tables {
    std::array<uint8_t, 256> sbox{}, inverse{};
    std::array<uint8_t, 256> mul2{}, mul3{}, mul9{}, mul11{}, mul13{}, mul14{};
};

constexpr Tables MakeTables() {
    Tables t;
    // The S-box: the multiplicative inverse in GF(2^8) followed by the affine map. The inverse
    // comes from powers of the generator 3 (a linear walk, cheap enough for any compiler's
    // constant evaluation).
    std::array<uint8_t, 256> power{}, logarithm{};
    uint8_t p = 1;
    for (int i = 0; i < 255; ++i) {
        power[i] = p;
        logarithm[p] = static_cast<uint8_t>(i);
        // p ^ XTime(p) is 3 * p, so the walk runs 1, 3, 5, 15 and meets each of the 255 nonzero
        // values once.
        p = static_cast<uint8_t>(p ^ XTime(p));
    }
    for (int x = 0; x < 256; ++x) {
        // Zero has no inverse and maps to itself. The remainder matters for x = 1, whose logarithm
        // is 0: index 255 wraps to 0 and gives 1, while power[255] is never filled.
        const uint8_t inv = x == 0 ? 0 : power[(255 - logarithm[x]) % 255];
        uint8_t s = inv;
        // XORs in the inverse rotated left by 1 to 4 bits. For x = 0 this leaves 0, so the
        // constant alone makes the entry 0x63.
        for (int r = 1; r <= 4; ++r) s ^= static_cast<uint8_t>((inv << r) | (inv >> (8 - r)));
        s ^= 0x63;
        t.sbox[x] = s;
        // The S-box is a permutation, so writing the pairs backwards fills every inverse entry.
        t.inverse[s] = static_cast<uint8_t>(x);
    }
    for (int x = 0; x < 256; ++x) {
        auto b = static_cast<uint8_t>(x);
        t.mul2[x] = Multiply(b, 2);
        t.mul3[x] = Multiply(b, 3);
        t.mul9[x] = Multiply(b, 9);
        t.mul11[x] = Multiply(b, 11);
        t.mul13[x] = Multiply(b, 13);
        t.mul14[x] = Multiply(b, 14);
    }
    return t;
}

constexpr Tables T = MakeTables();
static_assert(T.sbox[0x00] == 0x63 && T.sbox[0x53] == 0xed && T.inverse[0x63] == 0x00);

constexpr int Nb = 8;
constexpr int Nk = 8;
// Row r of the state moves left by Shift[r] columns; these are the offsets for an 8-column block.
constexpr int Shift[4] = {0, 1, 3, 4};

using State = std::array<uint8_t, Rijndael256::BlockSize>;  // column-major: byte 4 * c + r

uint32_t SubWord(uint32_t w) {
    return static_cast<uint32_t>(T.sbox[w >> 24]) << 24 |
           static_cast<uint32_t>(T.sbox[(w >> 16) & 255]) << 16 |
           static_cast<uint32_t>(T.sbox[(w >> 8) & 255]) << 8 | T.sbox[w & 255];
}

// The top byte of a word belongs to row 0, matching how the constructor packs the key. XOR undoes
// itself, so decryption uses this function unchanged.
void AddRoundKey(State& s, const uint32_t* words) {
    for (int c = 0; c < Nb; ++c) {
        uint32_t w = words[c];
        s[4 * c] ^= static_cast<uint8_t>(w >> 24);
        s[4 * c + 1] ^= static_cast<uint8_t>(w >> 16);
        s[4 * c + 2] ^= static_cast<uint8_t>(w >> 8);
        s[4 * c + 3] ^= static_cast<uint8_t>(w);
    }
}

// Row r of column c is read from column c + Shift[r], wrapping at 8: row 2 of column 6 comes from
// column (6 + 3) % 8 = 1. The separate output is needed because later columns still read the old
// bytes.
void SubAndShift(State& s) {
    State out;
    for (int c = 0; c < Nb; ++c)
        for (int r = 0; r < 4; ++r) out[4 * c + r] = T.sbox[s[4 * ((c + Shift[r]) % Nb) + r]];
    s = out;
}

// Uses the same offsets on the destination side, so row 2 of column 1 goes back... to column (1 +
// 3) % 8 = 4, the place SubAndShift took it from.
void InverseShiftAndSub(State& s) {
    State out;
    for (int c = 0; c < Nb; ++c)
        for (int r = 0; r < 4; ++r) out[4 * ((c + Shift[r]) % Nb) + r] = T.inverse[s[4 * c + r]];
    s = out;
}

// The four bytes are copied first because each result needs all the old values. The factors 2, 3,
// 1, 1 XOR to 1, so a column of four equal bytes stays as it is.
void MixColumns(State& s) {
    for (int c = 0; c < Nb; ++c) {
        uint8_t* p = &s[4 * c];
        uint8_t a0 = p[0], a1 = p[1], a2 = p[2], a3 = p[3];
        p[0] = T.mul2[a0] ^ T.mul3[a1] ^ a2 ^ a3;
        p[1] = a0 ^ T.mul2[a1] ^ T.mul3[a2] ^ a3;
        p[2] = a0 ^ a1 ^ T.mul2[a2] ^ T.mul3[a3];
        p[3] = T.mul3[a0] ^ a1 ^ a2 ^ T.mul2[a3];
    }
}

// The factors 14, 11, 13, 9 form the inverse matrix of MixColumns; they too XOR to 1.
void InverseMixColumns(State& s) {
    for (int c = 0; c < Nb; ++c) {
        uint8_t* p = &s[4 * c];
        uint8_t a0 = p[0], a1 = p[1], a2 = p[2], a3 = p[3];
        p[0] = T.mul14[a0] ^ T.mul11[a1] ^ T.mul13[a2] ^ T.mul9[a3];
        p[1] = T.mul9[a0] ^ T.mul14[a1] ^ T.mul11[a2] ^ T.mul13[a3];
        p[2] = T.mul13[a0] ^ T.mul9[a1] ^ T.mul14[a2] ^ T.mul11[a3];
        p[3] = T.mul11[a0] ^ T.mul13[a1] ^ T.mul9[a2] ^ T.mul14[a3];
    }
}

}  // namespace

// The first 8 words are the key itself, big-endian; each later word is the one 8 places back XORed
// with a form of its predecessor.
Rijndael256::Rijndael256(std::span<const uint8_t> key) {
    if (key.size() != KeySize)
        throw CryptographicException("Specified key is not a valid size for this algorithm.");
    for (int i = 0; i < Nk; ++i)
        encryptKey[i] = static_cast<uint32_t>(key[4 * i]) << 24 |
                        static_cast<uint32_t>(key[4 * i + 1]) << 16 |
                        static_cast<uint32_t>(key[4 * i + 2]) << 8 | key[4 * i + 3];
    uint8_t rcon = 1;
    for (size_t i = Nk; i < Words; ++i) {
        uint32_t temp = encryptKey[i - 1];
        if (i % Nk == 0) {
            // The rotation moves the top byte to the bottom, 0x01020304 to 0x02030401, before
            // substitution. rcon doubles at each use: 0x80 at i = 64, then 0x1b at i = 72.
            temp = SubWord(temp << 8 | temp >> 24) ^ (static_cast<uint32_t>(rcon) << 24);
            rcon = XTime(rcon);
        } else if (i % Nk == 4) {
            // This extra substitution halfway through each group of 8 belongs to the schedule for
            // keys longer than 6 words.
            temp = SubWord(temp);
        }
        encryptKey[i] = encryptKey[i - Nk] ^ temp;
    }
}

Rijndael256::~Rijndael256() {
    OPENSSL_cleanse(encryptKey.data(), sizeof(encryptKey));
}

// Works on a local copy, so in and out may be the same buffer, which EncryptCbc relies on. Words 0
// to 7 go in first, rounds 1 to 13 use words 8 to 111, and the last round skips MixColumns and
// uses 112 to 119.
void Rijndael256::EncryptBlock(std::span<const uint8_t, BlockSize> in,
                               std::span<uint8_t, BlockSize> out) const {
    State s;
    std::memcpy(s.data(), in.data(), BlockSize);
    AddRoundKey(s, &encryptKey[0]);
    for (int round = 1; round < Rounds; ++round) {
        SubAndShift(s);
        MixColumns(s);
        AddRoundKey(s, &encryptKey[static_cast<size_t>(round) * Nb]);
    }
    SubAndShift(s);
    AddRoundKey(s, &encryptKey[static_cast<size_t>(Rounds) * Nb]);
    std::memcpy(out.data(), s.data(), BlockSize);
    OPENSSL_cleanse(s.data(), s.size());
}

void Rijndael256::DecryptBlock(std::span<const uint8_t, BlockSize> in,
                               std::span<uint8_t, BlockSize> out) const {
    State s;
    std::memcpy(s.data(), in.data(), BlockSize);
    AddRoundKey(s, &encryptKey[static_cast<size_t>(Rounds) * Nb]);
    for (int round = Rounds - 1; round >= 1; --round) {
        InverseShiftAndSub(s);
        // The key is removed before the column mix is undone, the exact reverse of encryption, so
        // the schedule needs no transformed copy for decryption.
        AddRoundKey(s, &encryptKey[static_cast<size_t>(round) * Nb]);
        InverseMixColumns(s);
    }
    InverseShiftAndSub(s);
    AddRoundKey(s, &encryptKey[0]);
    std::memcpy(out.data(), s.data(), BlockSize);
    OPENSSL_cleanse(s.data(), s.size());
}

std::vector<uint8_t> Rijndael256::EncryptCbc(std::span<const uint8_t> iv,
                                             std::span<const uint8_t> plain) const {
    if (iv.size() != BlockSize)
        throw CryptographicException(
            "Specified initialization vector (IV) does not match the block size for this algorithm.");
    // Ranges from 1 to 32: 40 bytes get 24 bytes of value 24, while 0 or 32 bytes get a full block
    // of 32s.
    size_t padding = BlockSize - plain.size() % BlockSize;
    std::vector<uint8_t> out(plain.size() + padding);
    if (!plain.empty()) std::memcpy(out.data(), plain.data(), plain.size());
    std::memset(out.data() + plain.size(), static_cast<int>(padding), padding);
    State chain;
    std::memcpy(chain.data(), iv.data(), BlockSize);
    // chain starts as the IV and then holds the previous ciphertext block. The IV is not part of
    // the result, so the caller must keep it for decryption.
    for (size_t pos = 0; pos < out.size(); pos += BlockSize) {
        for (size_t i = 0; i < BlockSize; ++i) chain[i] ^= out[pos + i];
        EncryptBlock(chain, chain);
        std::memcpy(out.data() + pos, chain.data(), BlockSize);
    }
    return out;
}

std::vector<uint8_t> Rijndael256::DecryptCbc(std::span<const uint8_t> iv,
                                             std::span<const uint8_t> cipher) const {
    if (iv.size() != BlockSize)
        throw CryptographicException(
            "Specified initialization vector (IV) does not match the block size for this algorithm.");
    if (cipher.empty() || cipher.size() % BlockSize != 0)
        throw CryptographicException("Length of the data to decrypt is invalid.");
    std::vector<uint8_t> out(cipher.size());
    State chain, block;
    std::memcpy(chain.data(), iv.data(), BlockSize);
    for (size_t pos = 0; pos < cipher.size(); pos += BlockSize) {
        DecryptBlock(std::span<const uint8_t, BlockSize>(cipher.data() + pos, BlockSize), block);
        for (size_t i = 0; i < BlockSize; ++i) out[pos + i] = block[i] ^ chain[i];
        // The next block is unmasked with this block's ciphertext, not with its decrypted text.
        std::memcpy(chain.data(), cipher.data() + pos, BlockSize);
    }
    // Check every padding byte without stopping early, so a bad pad takes no shorter path.
    uint8_t padding = out.back();
    unsigned bad = (padding == 0) | (padding > BlockSize);
    // Clamped to one block so that a pad byte such as 200 cannot widen the range checked; bad is
    // already set in that case.
    size_t span = padding > BlockSize ? BlockSize : padding;
    for (size_t i = 0; i < BlockSize; ++i) {
        bool inPad = i < span;
        bad |= static_cast<unsigned>(inPad & (out[out.size() - 1 - i] != padding));
    }
    if (bad) {
        OPENSSL_cleanse(out.data(), out.size());
        throw CryptographicException("Padding is invalid and cannot be removed.");
    }
    // The pad is known to be 1 to 32 here and out holds at least 32 bytes, so the subtraction
    // cannot wrap; a lone block of padding yields an empty result.
    out.resize(out.size() - padding);
    return out;
}

}  // namespace Platform
