/*
 * Encodes through OpenSSL in large blocks and decodes by hand, one character at a time, so that
 * blanks can be skipped and bad input raises FormatException at the point where it is met.
 */
#include "platform/crypto/Base64.h"

#include <openssl/evp.h>

#include <array>

#include "platform/core/Exceptions.h"

namespace Platform::Base64 {

namespace {
constexpr const char* InvalidText =
    "The input is not a valid Base-64 string as it contains a non-base 64 character, more than two padding characters, or an illegal character among the padding characters.";

// Built at compile time. Bytes outside the alphabet map to -1, which Decode tests for; "A" gives 0
// and "/" gives 63.
constexpr std::array<int8_t, 256> DecodeTable() {
    std::array<int8_t, 256> table{};
    for (auto& v : table) v = -1;
    const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (int i = 0; i < 64; ++i) table[static_cast<uint8_t>(alphabet[i])] = static_cast<int8_t>(i);
    return table;
}
constexpr auto Table = DecodeTable();

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}
}  // namespace

std::string Encode(std::span<const uint8_t> data) {
    std::string out;
    if (data.empty()) return out;
    // EVP_EncodeBlock writes no line breaks, unlike the streaming encoder.
    const size_t chunkIn = 3 * 1024 * 1024;
    // The block size is a multiple of three, so only the last block can end in padding and the
    // pieces join into one valid text.
    out.reserve((data.size() + 2) / 3 * 4);
    for (size_t pos = 0; pos < data.size(); pos += chunkIn) {
        size_t n = std::min(chunkIn, data.size() - pos);
        // Four characters per started group of three, plus one for the terminating zero that
        // EVP_EncodeBlock writes but leaves out of its count.
        std::string block((n + 2) / 3 * 4 + 1, '\0');
        int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(block.data()), data.data() + pos,
                                      static_cast<int>(n));
        out.append(block.data(), static_cast<size_t>(written));
    }
    return out;
}

std::string Encode(std::string_view text) {
    return Encode(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

std::vector<uint8_t> Decode(std::string_view text) {
    std::vector<uint8_t> out;
    out.reserve(text.size() / 4 * 3);
    uint32_t quad = 0;
    int inQuad = 0;
    int padding = 0;
    for (char c : text) {
        if (IsBlank(c)) continue;
        if (c == '=') {
            // Padding may fill only the last one or two places of the final group.
            if (inQuad < 2) throw FormatException(InvalidText);
            ++padding;
            ++inQuad;
            // Padding shifts in zero bits so that the real bytes keep their places.
            quad <<= 6;
        } else {
            int8_t v = Table[static_cast<uint8_t>(c)];
            if (v < 0 || padding > 0) throw FormatException(InvalidText);
            quad = (quad << 6) | static_cast<uint32_t>(v);
            ++inQuad;
        }
        // "TWE=" holds 19, 22, 4 and a pad, making 0x4D6100; with one pad the last byte is
        // dropped, leaving "Ma".
        if (inQuad == 4) {
            out.push_back(static_cast<uint8_t>(quad >> 16));
            if (padding < 2) out.push_back(static_cast<uint8_t>(quad >> 8));
            if (padding < 1) out.push_back(static_cast<uint8_t>(quad));
            quad = 0;
            inQuad = 0;
            if (padding > 0) padding = 3;  // nothing but blanks may follow
        }
    }
    // A leftover group means missing characters or padding: "TWE" alone is refused.
    if (inQuad != 0) throw FormatException(InvalidText);
    return out;
}

}  // namespace Platform::Base64
