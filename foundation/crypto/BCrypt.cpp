/*
 * Hashes passwords with bcrypt and checks them. HashPassword parses the cost and salt, builds a
 * key from the password, lets Blowfish::EksSetup derive the cipher tables from them and enciphers
 * a fixed text; prefix, salt and result are then joined into one string. Because that string holds
 * its own cost and salt, CheckPassword needs only it and the plaintext to repeat the computation.
 * Each call works on its own cipher state.
 */
#include "foundation/crypto/BCrypt.h"

#include <array>
#include <cstring>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/crypto/SecureRandom.h"

namespace Kernix::Tools::Encryption {

namespace {

#include "foundation/crypto/BlowfishPiTables.inc"

constexpr size_t SaltBytes = 16;
// 16 bytes are 128 bits; at 6 bits a character they need 22 characters, which hold 132.
constexpr size_t SaltChars = 22;
constexpr size_t HashBytes = 23;   // of the 24 bytes enciphered, the last is dropped
constexpr size_t PrefixChars = 7;  // "$2a$NN$"
constexpr size_t MaxKeyBytes = 72;

// bcrypt's base64: its own alphabet, no padding.
constexpr char Alphabet[] = "./ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

int DecodeChar(char c) {
    const char* at = std::strchr(Alphabet, c);
    // strchr also finds the terminating zero, so without the test '\0' would decode as 64.
    return (c != '\0' && at) ? static_cast<int>(at - Alphabet) : -1;
}

// Turns 3 bytes into 4 characters; a rest of 1 byte gives 2 and a rest of 2 gives 3, so 16 bytes
// become 22 characters and 23 become 31. A single 0xff gives "9u": index 63, then its low two bits
// shifted up to 48.
std::string Encode(const uint8_t* data, size_t length) {
    std::string out;
    for (size_t i = 0; i < length;) {
        unsigned c1 = data[i++];
        out += Alphabet[(c1 >> 2) & 0x3f];
        c1 = (c1 & 0x03) << 4;
        if (i >= length) {
            out += Alphabet[c1];
            break;
        }
        unsigned c2 = data[i++];
        out += Alphabet[c1 | (c2 >> 4)];
        c1 = (c2 & 0x0f) << 2;
        if (i >= length) {
            out += Alphabet[c1];
            break;
        }
        c2 = data[i++];
        out += Alphabet[c1 | (c2 >> 6)];
        out += Alphabet[c2 & 0x3f];
    }
    return out;
}

// The 16 salt bytes of 22 characters; the unused low bits of the last character are ignored.
std::array<uint8_t, SaltBytes> DecodeSalt(std::string_view text) {
    std::array<uint8_t, SaltBytes> out{};
    int values[SaltChars];
    for (size_t i = 0; i < SaltChars; ++i) {
        values[i] = DecodeChar(text[i]);
        if (values[i] < 0) throw Platform::ArgumentException("Invalid salt: not bcrypt base64", "salt");
    }
    size_t o = 0;
    // Five groups of four characters give 15 bytes; the sixth gives the last byte from characters
    // 20 and 21 and breaks off before values[22] would be read.
    for (size_t i = 0; o < SaltBytes; i += 4) {
        out[o++] = static_cast<uint8_t>((values[i] << 2) | (values[i + 1] >> 4));
        if (o == SaltBytes) break;
        out[o++] = static_cast<uint8_t>(((values[i + 1] & 0x0f) << 4) | (values[i + 2] >> 2));
        if (o == SaltBytes) break;
        out[o++] = static_cast<uint8_t>(((values[i + 2] & 0x03) << 6) | values[i + 3]);
    }
    return out;
}

class Blowfish {
public:
    Blowfish() {
        std::memcpy(p, InitialP, sizeof p);
        std::memcpy(s, InitialS, sizeof s);
    }

    // The expensive key schedule: 2^logRounds alternations of key and salt expansions.
    void EksSetup(const std::vector<uint8_t>& key, const std::array<uint8_t, SaltBytes>& salt,
                  int32_t logRounds) {
        Expand(salt.data(), key.data(), key.size());
        // Each round runs two expansions, so cost 10 means 1024 x 2 of them, and one more step of
        // cost doubles the rounds.
        const uint64_t rounds = uint64_t{1} << logRounds;
        for (uint64_t i = 0; i < rounds; ++i) {
            Expand(nullptr, key.data(), key.size());
            Expand(nullptr, salt.data(), salt.size());
        }
    }

    void Encipher(uint32_t& left, uint32_t& right) const {
        // Two rounds per pass, with l and r trading roles instead of being swapped; p[0] is used
        // before the loop and p[17] after it.
        uint32_t l = left ^ p[0];
        uint32_t r = right;
        for (int i = 1; i <= 16; i += 2) {
            r ^= F(l) ^ p[i];
            l ^= F(r) ^ p[i + 1];
        }
        left = r ^ p[17];
        right = l;
    }

private:
    uint32_t F(uint32_t x) const {
        return ((s[0][x >> 24] + s[1][(x >> 16) & 0xff]) ^ s[2][(x >> 8) & 0xff]) + s[3][x & 0xff];
    }

    // The next 32 bits of `data`, cycling over it.
    static uint32_t StreamWord(const uint8_t* data, size_t length, size_t& at) {
        // `at` belongs to the caller, so words run on across the end of the data: the bytes 61 62
        // 00 give 61620061, then 62006162. The length must not be 0, or the remainder is
        // undefined; HashPassword's added zero byte ensures that for the key.
        uint32_t word = 0;
        for (int i = 0; i < 4; ++i) {
            word = (word << 8) | data[at];
            at = (at + 1) % length;
        }
        return word;
    }

    // Mixes the key into P, then re-enciphers P and the S-boxes, each block XORed with the salt
    // stream first (no salt: the plain Blowfish key schedule).
    void Expand(const uint8_t* salt, const uint8_t* key, size_t keyLength) {
        size_t keyAt = 0;
        for (auto& word : p) word ^= StreamWord(key, keyLength, keyAt);
        size_t saltAt = 0;
        // l and r carry over from block to block, through P and on into the S-boxes, and Encipher
        // already uses the entries replaced so far, so the order of the blocks is part of the
        // result.
        uint32_t l = 0, r = 0;
        auto next = [&](uint32_t& a, uint32_t& b) {
            if (salt) {
                l ^= StreamWord(salt, SaltBytes, saltAt);
                r ^= StreamWord(salt, SaltBytes, saltAt);
            }
            Encipher(l, r);
            a = l;
            b = r;
        };
        for (int i = 0; i < 18; i += 2) next(p[i], p[i + 1]);
        for (auto& box : s) {
            for (int i = 0; i < 256; i += 2) next(box[i], box[i + 1]);
        }
    }

    uint32_t p[18];
    uint32_t s[4][256];
};

struct ParsedSalt {
    int32_t logRounds = 0;
    std::string_view saltText;
};

ParsedSalt ParseSalt(std::string_view salt) {
    // The length is tested first, which keeps the fixed indexes up to 6 and DecodeSalt's 22 reads
    // in range.
    if (salt.size() < PrefixChars + SaltChars)
        throw Platform::ArgumentException("Invalid salt: too short", "salt");
    if (salt.substr(0, 4) != "$2a$") throw Platform::ArgumentException("Invalid salt version", "salt");
    const char tens = salt[4], units = salt[5];
    if (tens < '0' || tens > '9' || units < '0' || units > '9' || salt[6] != '$') {
        throw Platform::ArgumentException("Missing salt rounds", "salt");
    }
    ParsedSalt parsed;
    parsed.logRounds = (tens - '0') * 10 + (units - '0');
    if (parsed.logRounds < BCrypt::MinLogRounds || parsed.logRounds > BCrypt::MaxLogRounds) {
        throw Platform::ArgumentException("Bad number of rounds", "salt");
    }
    // A view into the caller's string, which must outlive it; in a whole hash the characters after
    // the salt are left out.
    parsed.saltText = salt.substr(PrefixChars, SaltChars);
    return parsed;
}

std::string Prefix(int32_t logRounds) {
    std::string out = "$2a$";
    out += static_cast<char>('0' + logRounds / 10);
    out += static_cast<char>('0' + logRounds % 10);
    out += '$';
    return out;
}

}  // namespace

std::string BCrypt::HashPassword(std::string_view password, std::string_view salt) {
    const ParsedSalt parsed = ParseSalt(salt);
    const auto saltBytes = DecodeSalt(parsed.saltText);

    std::vector<uint8_t> key(password.begin(), password.end());
    // The zero goes on before the cut: a password of 71 bytes keeps it, one of 72 or more loses
    // it.
    key.push_back(0);
    if (key.size() > MaxKeyBytes) key.resize(MaxKeyBytes);

    Blowfish cipher;
    cipher.EksSetup(key, saltBytes, parsed.logRounds);

    // "OrpheanBeholderScryDoubt", enciphered 64 times.
    uint32_t text[6] = {0x4f727068, 0x65616e42, 0x65686f6c, 0x64657253, 0x63727944, 0x6f756274};
    for (int round = 0; round < 64; ++round) {
        for (int i = 0; i < 6; i += 2) cipher.Encipher(text[i], text[i + 1]);
    }
    uint8_t hash[24];
    for (int i = 0; i < 6; ++i) {
        hash[4 * i] = static_cast<uint8_t>(text[i] >> 24);
        hash[4 * i + 1] = static_cast<uint8_t>(text[i] >> 16);
        hash[4 * i + 2] = static_cast<uint8_t>(text[i] >> 8);
        hash[4 * i + 3] = static_cast<uint8_t>(text[i]);
    }
    std::memset(key.data(), 0, key.size());
    return Prefix(parsed.logRounds) + Encode(saltBytes.data(), SaltBytes) + Encode(hash, HashBytes);
}

std::string BCrypt::GenerateSalt(int32_t logRounds) {
    if (logRounds < MinLogRounds || logRounds > MaxLogRounds) {
        throw Platform::ArgumentOutOfRangeException("logRounds", "The cost must be between 4 and 30.");
    }
    const auto bytes = Platform::SecureRandom::GetBytes(SaltBytes);
    return Prefix(logRounds) + Encode(bytes.data(), bytes.size());
}

bool BCrypt::CheckPassword(std::string_view plaintext, std::string_view hashed) {
    const std::string computed = HashPassword(plaintext, hashed);
    // A bare salt of 29 characters passes the parser and ends here, against 60 computed; equal
    // lengths also keep hashed[i] in range below.
    if (computed.size() != hashed.size()) return false;
    unsigned char difference = 0;
    for (size_t i = 0; i < computed.size(); ++i) {
        difference |= static_cast<unsigned char>(computed[i] ^ hashed[i]);
    }
    return difference == 0;
}

}  // namespace Kernix::Tools::Encryption
