// Reading UTF-8 text the way the platform's UTF-8 decoder does: each ill-formed sequence (a stray
// byte, an overlong form, a surrogate, a cut-off sequence) reads as one U+FFFD per maximal bad
// subpart, so bytes of unknown origin still give well-formed text. Any thread.
//
//   ForEachUtf16Unit(text, [&](char16_t unit) { hash = hash * 31 + unit; });
//   std::string clean = ReplaceInvalidUtf8(bytes);
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace Pelnor::Tools::Extensions {

inline constexpr char32_t ReplacementCharacter = 0xFFFD;

// The code point starting at `at`, which moves past it (past the bad bytes, for U+FFFD).
inline char32_t DecodeUtf8(std::string_view text, size_t& at) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at++);
    if (lead < 0x80) return lead;
    size_t count;
    char32_t value;
    unsigned char low = 0x80, high = 0xBF;  // the allowed range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        count = 1, value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        count = 2, value = lead & 0x0F;
        if (lead == 0xE0) low = 0xA0;   // overlong
        if (lead == 0xED) high = 0x9F;  // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        count = 3, value = lead & 0x07;
        if (lead == 0xF0) low = 0x90;   // overlong
        if (lead == 0xF4) high = 0x8F;  // above U+10FFFF
    } else {
        return ReplacementCharacter;
    }
    for (size_t i = 0; i < count; ++i, low = 0x80, high = 0xBF) {
        if (at >= text.size() || byte(at) < low || byte(at) > high) return ReplacementCharacter;
        value = (value << 6) | (byte(at++) & 0x3F);
    }
    return value;
}

// Calls `f` with each UTF-16 code unit of the text, in order.
template <class F>
void ForEachUtf16Unit(std::string_view text, F&& f) {
    for (size_t at = 0; at < text.size();) {
        const char32_t cp = DecodeUtf8(text, at);
        if (cp < 0x10000) {
            f(static_cast<char16_t>(cp));
        } else {
            f(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)));
            f(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
        }
    }
}

// The text with every ill-formed sequence replaced by U+FFFD; well-formed text comes back as it is.
// Appends the UTF-8 form of a code point.
inline void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

inline std::string ReplaceInvalidUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t at = 0; at < text.size();) {
        const size_t start = at;
        if (DecodeUtf8(text, at) == ReplacementCharacter &&
            text.substr(start, at - start) != "\xEF\xBF\xBD") {
            out += "\xEF\xBF\xBD";
        } else {
            out.append(text.substr(start, at - start));
        }
    }
    return out;
}

}  // namespace Pelnor::Tools::Extensions
