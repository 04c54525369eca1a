/*
 * Changes the case of UTF-8 text one code point at a time. The culture is looked at once per call,
 * to choose between the Turkic and the common pairing of i; the other pairs are the same for each
 * culture. Text is decoded, mapped and encoded again, one code point for one, with no regard to
 * neighbours such as the end of a word.
 */
#include "services/localization/TextCase.h"

#include <cstdint>

#include "foundation/extensions/Utf8Text.h"

namespace Pelnor::Services::DevTools::Language::TextCase {

namespace {

// Matches the bare language or the language with a region: "tr" and "tr-TR" pass, "tru" and "TR"
// do not. An empty name gives false.
bool TurkicRules(const Platform::Culture& culture) {
    const std::string& name = culture.name;
    auto starts = [&](std::string_view language) {
        return name.size() >= 2 && name.compare(0, 2, language) == 0 && (name.size() == 2 || name[2] == '-');
    };
    return starts("tr") || starts("az");
}

bool In(char32_t c, char32_t from, char32_t to) {
    return c >= from && c <= to;
}

// Blocks where upper and lower case letters alternate: `upperEven` when the upper case one sits
// at the even code point.
char32_t PairUpper(char32_t c, bool upperEven) {
    // With upperEven, 0x101 is odd and steps down to 0x100, while 0x100 stays. Without it, 0x13A
    // is even and steps down to 0x139.
    return ((c % 2 == 0) != upperEven) ? c - 1 : c;
}
char32_t PairLower(char32_t c, bool upperEven) {
    return ((c % 2 == 0) == upperEven) ? c + 1 : c;
}

// The ranges leave out code points that have no partner at the usual distance, such as 0xF7 (the
// division sign) or 0x138; these reach the last line and come back unchanged. So does 0xDF (ß), as
// one code point cannot become the two letters SS.
char32_t Upper(char32_t c, bool turkic) {
    if (In(c, 'a', 'z')) return (turkic && c == 'i') ? 0x130 : c - 32;
    if (c == 0xB5) return 0x39C;
    if (In(c, 0xE0, 0xFE) && c != 0xF7) return c - 32;
    if (c == 0xFF) return 0x178;
    if (c == 0x131) return 'I';
    if (In(c, 0x100, 0x12F) || In(c, 0x132, 0x137) || In(c, 0x14A, 0x177)) return PairUpper(c, true);
    if (In(c, 0x139, 0x148) || In(c, 0x179, 0x17E)) return PairUpper(c, false);
    if (c == 0x17F) return 'S';
    if (In(c, 0x3B1, 0x3C1) || In(c, 0x3C3, 0x3CB)) return c - 32;
    // Final sigma shares its capital with 0x3C3, so the way back through Lower gives 0x3C3 even at
    // the end of a word.
    if (c == 0x3C2) return 0x3A3;
    if (c == 0x3AC) return 0x386;
    if (In(c, 0x3AD, 0x3AF)) return c - 37;
    if (c == 0x3CC) return 0x38C;
    if (In(c, 0x3CD, 0x3CE)) return c - 63;
    if (In(c, 0x430, 0x44F)) return c - 32;
    if (In(c, 0x450, 0x45F)) return c - 80;
    if (In(c, 0x460, 0x481) || In(c, 0x48A, 0x4BF) || In(c, 0x4D0, 0x52F)) return PairUpper(c, true);
    if (In(c, 0x4C1, 0x4CE)) return PairUpper(c, false);
    if (c == 0x4CF) return 0x4C0;
    return c;
}

char32_t Lower(char32_t c, bool turkic) {
    if (In(c, 'A', 'Z')) return (turkic && c == 'I') ? 0x131 : c + 32;
    if (In(c, 0xC0, 0xDE) && c != 0xD7) return c + 32;
    if (c == 0x178) return 0xFF;
    if (c == 0x130) return 'i';
    if (In(c, 0x100, 0x12F) || In(c, 0x132, 0x137) || In(c, 0x14A, 0x177)) return PairLower(c, true);
    if (In(c, 0x139, 0x148) || In(c, 0x179, 0x17E)) return PairLower(c, false);
    if (In(c, 0x391, 0x3A1) || In(c, 0x3A3, 0x3AB)) return c + 32;
    if (c == 0x386) return 0x3AC;
    if (In(c, 0x388, 0x38A)) return c + 37;
    if (c == 0x38C) return 0x3CC;
    if (In(c, 0x38E, 0x38F)) return c + 63;
    if (In(c, 0x410, 0x42F)) return c + 32;
    if (In(c, 0x400, 0x40F)) return c + 80;
    if (In(c, 0x460, 0x481) || In(c, 0x48A, 0x4BF) || In(c, 0x4D0, 0x52F)) return PairLower(c, true);
    if (In(c, 0x4C1, 0x4CE)) return PairLower(c, false);
    if (c == 0x4C0) return 0x4CF;
    return c;
}

template <class Map>
std::string Transform(std::string_view text, Map map) {
    std::string out;
    out.reserve(text.size());
    // No step here: DecodeUtf8 moves `at` past what it read, so the bytes from start to at are the
    // source of c.
    for (size_t at = 0; at < text.size();) {
        const size_t start = at;
        const char32_t c = Tools::Extensions::DecodeUtf8(text, at);
        const char32_t mapped = map(c);
        // Ill-formed bytes decode as U+FFFD, which no rule maps: they are copied as they are.
        if (mapped == c)
            out.append(text.substr(start, at - start));
        else
            Tools::Extensions::AppendUtf8(out, mapped);
    }
    return out;
}

}  // namespace

std::string ToUpper(std::string_view text, const Platform::Culture& culture) {
    const bool turkic = TurkicRules(culture);
    return Transform(text, [turkic](char32_t c) { return Upper(c, turkic); });
}

std::string ToLower(std::string_view text, const Platform::Culture& culture) {
    const bool turkic = TurkicRules(culture);
    return Transform(text, [turkic](char32_t c) { return Lower(c, turkic); });
}

}  // namespace Pelnor::Services::DevTools::Language::TextCase
