/*
 * Compares a CBC cipher with a 32-byte block against libmcrypt in both directions, over random
 * keys, IVs and texts. The reference gets text padded here, while the class under test pads and
 * strips by itself. Further cases pin the sealed sizes and the inputs that must throw. The
 * generators have fixed seeds, so a failing case comes back on the next run.
 */
#include <gtest/gtest.h>
#include <mcrypt.h>

#include <random>

#include "platform/crypto/CryptographicException.h"
#include "platform/crypto/Rijndael256.h"

using Platform::CryptographicException;
using Platform::Rijndael256;

namespace {

using Bytes = std::vector<uint8_t>;

Bytes RandomBytes(std::mt19937& rng, size_t n) {
    Bytes out(n);
    for (auto& b : out) b = static_cast<uint8_t>(rng());
    return out;
}

// The reference: the same cipher from an independent library, over text we pad ourselves.
Bytes ReferenceCbc(const Bytes& key, const Bytes& iv, Bytes text, bool encrypt) {
    MCRYPT td =
        mcrypt_module_open(const_cast<char*>("rijndael-256"), nullptr, const_cast<char*>("cbc"), nullptr);
    if (td == MCRYPT_FAILED) throw std::runtime_error("reference cipher unavailable");
    Bytes ivCopy = iv;
    Bytes keyCopy = key;
    // The module is already open here, so a refused key has to close it before throwing.
    if (mcrypt_generic_init(td, keyCopy.data(), static_cast<int>(keyCopy.size()), ivCopy.data()) < 0) {
        mcrypt_module_close(td);
        throw std::runtime_error("reference cipher refused the key");
    }
    // mcrypt works in place: `text`, taken by value, is both the input and the result.
    int rc = encrypt ? mcrypt_generic(td, text.data(), static_cast<int>(text.size()))
                     : mdecrypt_generic(td, text.data(), static_cast<int>(text.size()));
    mcrypt_generic_deinit(td);
    mcrypt_module_close(td);
    if (rc != 0) throw std::runtime_error("reference cipher failed");
    return text;
}

Bytes Pkcs7(Bytes text) {
    // The pad runs from 1 to 32 and is never 0: 31 bytes get 1, while 0 or 32 bytes get 32.
    size_t pad = 32 - text.size() % 32;
    text.insert(text.end(), pad, static_cast<uint8_t>(pad));
    return text;
}

}  // namespace

TEST(Rijndael256, MatchesReferenceOnRandomKeysIvsAndTexts) {
    std::mt19937 rng(20240611);
    // The first 100 rounds walk lengths 0 to 99, so each remainder modulo 32 comes up at least
    // three times. Later rounds draw 0 to 299.
    for (int i = 0; i < 1200; ++i) {
        Bytes key = RandomBytes(rng, 32), iv = RandomBytes(rng, 32);
        // Lengths cover empty text, exact block multiples and every remainder.
        size_t length = i < 100 ? static_cast<size_t>(i) : rng() % 300;
        Bytes plain = RandomBytes(rng, length);
        Rijndael256 cipher(key);
        Bytes sealed = cipher.EncryptCbc(iv, plain);
        ASSERT_EQ(sealed, ReferenceCbc(key, iv, Pkcs7(plain), true)) << "case " << i << " length " << length;
        ASSERT_EQ(cipher.DecryptCbc(iv, sealed), plain) << "case " << i;
    }
}

TEST(Rijndael256, DecryptsWhatTheReferenceEncrypted) {
    std::mt19937 rng(7);
    for (int i = 0; i < 100; ++i) {
        Bytes key = RandomBytes(rng, 32), iv = RandomBytes(rng, 32);
        Bytes plain = RandomBytes(rng, rng() % 100);
        Bytes sealed = ReferenceCbc(key, iv, Pkcs7(plain), true);
        EXPECT_EQ(Rijndael256(key).DecryptCbc(iv, sealed), plain);
    }
}

TEST(Rijndael256, PaddingAddsAFullBlockOnExactMultiples) {
    Bytes key(32, 1), iv(32, 2);
    Rijndael256 cipher(key);
    EXPECT_EQ(cipher.EncryptCbc(iv, {}).size(), 32u);
    EXPECT_EQ(cipher.EncryptCbc(iv, Bytes(31, 'a')).size(), 32u);
    EXPECT_EQ(cipher.EncryptCbc(iv, Bytes(32, 'a')).size(), 64u);
}

TEST(Rijndael256, RejectsBadKeysIvsLengthsAndPadding) {
    Bytes key(32, 9), iv(32, 4);
    EXPECT_THROW(Rijndael256(Bytes(16, 0)), CryptographicException);
    EXPECT_THROW(Rijndael256(Bytes(24, 0)), CryptographicException);
    Rijndael256 cipher(key);
    EXPECT_THROW(cipher.EncryptCbc(Bytes(16, 0), Bytes(3, 0)), CryptographicException);
    // Even empty text seals to 32 bytes, so no text encrypts to nothing.
    EXPECT_THROW(cipher.DecryptCbc(iv, {}), CryptographicException);
    EXPECT_THROW(cipher.DecryptCbc(iv, Bytes(33, 0)), CryptographicException);

    Bytes sealed = cipher.EncryptCbc(iv, Bytes{'h', 'e', 'l', 'l', 'o'});
    // Only the padding check can notice the wrong key. All inputs are fixed, so the garbled block
    // is the same on each run.
    EXPECT_THROW(Rijndael256(Bytes(32, 8)).DecryptCbc(iv, sealed), CryptographicException);
    // Handcrafted final blocks: a zero pad byte, a pad longer than the block, an inconsistent pad.
    for (Bytes last : {Bytes(32, 0), Bytes(32, 33), [] {
                           Bytes b(32, 4);
                           // The last byte claims 4 pad bytes, offsets 28 to 31, and this breaks
                           // one of them.
                           b[29] = 5;
                           return b;
                       }()}) {
        Bytes forged = Platform::Rijndael256(key).EncryptCbc(iv, last);
        forged.resize(32);  // drop the padding block, so `last` is what decryption sees as padding
        EXPECT_THROW(cipher.DecryptCbc(iv, forged), CryptographicException);
    }
}
