/*
 * Turns the host's language into a short code. The lookup asks GetSystemLanguage, which prefers a
 * per-host override and otherwise parses the locale environment through FromLocaleName, then
 * searches one of two tables for the result. A language without an entry gets the English code, so
 * callers need no missing case of their own. The override belongs to the host, while the tables
 * are shared statics that have to be reached through GetDictionary, which fills them first.
 */
#include "services/localization/LanguageConverter.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>

#include "engine/core/HostLocal.h"
#include "engine/core/Object.h"

namespace Pelnor::Services::DevTools::Language {

namespace {

// An empty `language` means no override: resetting keeps the object and lets the environment
// decide again.
struct Override : Engine::Object {
    std::optional<SystemLanguage> language;
};

// Linear search where the first match wins. A miss is nullopt rather than a default, so the caller
// picks the fallback.
std::optional<std::string> Find(const LanguageConverter::Table& table, SystemLanguage language) {
    for (const auto& [key, code] : table)
        if (key == language) return code;
    return std::nullopt;
}

// Indexed by the numeric value of SystemLanguage, so the order must match the enum: entry 10 is
// "English" and entry 42 "Unknown". An entry added in one place but not the other shifts every
// later name.
const char* Names[] = {
    "Afrikaans",
    "Arabic",
    "Basque",
    "Belarusian",
    "Bulgarian",
    "Catalan",
    "Chinese",
    "Czech",
    "Danish",
    "Dutch",
    "English",
    "Estonian",
    "Faroese",
    "Finnish",
    "French",
    "German",
    "Greek",
    "Hebrew",
    "Hungarian",
    "Icelandic",
    "Indonesian",
    "Italian",
    "Japanese",
    "Korean",
    "Latvian",
    "Lithuanian",
    "Norwegian",
    "Polish",
    "Portuguese",
    "Romanian",
    "Russian",
    "SerboCroatian",
    "Slovak",
    "Slovenian",
    "Spanish",
    "Swedish",
    "Thai",
    "Turkish",
    "Ukrainian",
    "Vietnamese",
    "ChineseSimplified",
    "ChineseTraditional",
    "Unknown",
};

}  // namespace

// Unknown is the highest value and so bounds the index. A number outside the enum is printed as
// digits: 50 gives "50".
std::string ToString(SystemLanguage language) {
    const auto i = static_cast<int32_t>(language);
    if (i >= 0 && i <= static_cast<int32_t>(SystemLanguage::Unknown)) return Names[i];
    return std::to_string(i);
}

// Cuts the name at the first '_', '.' or '@': "pt_BR.UTF-8" becomes "pt" with the rest
// "_BR.UTF-8". A name without a separator is all language, so "C" becomes "c", matches no code and
// ends as Unknown.
SystemLanguage LanguageConverter::FromLocaleName(const std::string& locale) {
    std::string language = locale.substr(0, locale.find_first_of("_.@"));
    // Lowers ASCII letters only, whatever the C locale. The rest of the name keeps its case, so
    // the region tests below expect capitals.
    std::transform(language.begin(), language.end(), language.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); });
    const std::string rest = locale.size() > language.size() ? locale.substr(language.size()) : std::string();
    using L = SystemLanguage;
    // Chinese is the one language where the region counts. Each test looks for a prefix, so an
    // encoding may follow: "zh_TW.UTF-8" leaves "_TW.UTF-8" and still matches. A bare "zh" or
    // another region gives plain Chinese.
    if (language == "zh") {
        if (rest.rfind("_TW", 0) == 0 || rest.rfind("_HK", 0) == 0 || rest.rfind("_MO", 0) == 0)
            return L::ChineseTraditional;
        if (rest.rfind("_CN", 0) == 0 || rest.rfind("_SG", 0) == 0) return L::ChineseSimplified;
        return L::Chinese;
    }
    // Several codes may share a language, such as "he" and "iw", or "no", "nb" and "nn". The whole
    // language part is compared, so "fil" does not match "fi".
    static const std::pair<const char*, SystemLanguage> iso[] = {
        {"af", L::Afrikaans},     {"ar", L::Arabic},        {"eu", L::Basque},
        {"be", L::Belarusian},    {"bg", L::Bulgarian},     {"ca", L::Catalan},
        {"cs", L::Czech},         {"da", L::Danish},        {"nl", L::Dutch},
        {"en", L::English},       {"et", L::Estonian},      {"fo", L::Faroese},
        {"fi", L::Finnish},       {"fr", L::French},        {"de", L::German},
        {"el", L::Greek},         {"he", L::Hebrew},        {"iw", L::Hebrew},
        {"hu", L::Hungarian},     {"is", L::Icelandic},     {"id", L::Indonesian},
        {"in", L::Indonesian},    {"it", L::Italian},       {"ja", L::Japanese},
        {"ko", L::Korean},        {"lv", L::Latvian},       {"lt", L::Lithuanian},
        {"no", L::Norwegian},     {"nb", L::Norwegian},     {"nn", L::Norwegian},
        {"pl", L::Polish},        {"pt", L::Portuguese},    {"ro", L::Romanian},
        {"ru", L::Russian},       {"sh", L::SerboCroatian}, {"hr", L::SerboCroatian},
        {"sr", L::SerboCroatian}, {"bs", L::SerboCroatian}, {"sk", L::Slovak},
        {"sl", L::Slovenian},     {"es", L::Spanish},       {"sv", L::Swedish},
        {"th", L::Thai},          {"tr", L::Turkish},       {"uk", L::Ukrainian},
        {"vi", L::Vietnamese},
    };
    for (const auto& [code, value] : iso)
        if (language == code) return value;
    return L::Unknown;
}

SystemLanguage LanguageConverter::GetSystemLanguage() {
    // Both checks are needed: the host may have no override object, or one whose value was reset.
    if (auto* o = Engine::HostLocal<Override>::Find(); o && o->language) return *o->language;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        // An empty variable counts as unset and the next one is tried. The first non-empty one
        // decides, even when it names no known language: with LC_ALL=C and LANG=fr_FR the answer
        // is Unknown.
        if (value && *value) return FromLocaleName(value);
    }
    return SystemLanguage::Unknown;
}

void LanguageConverter::SetSystemLanguage(std::optional<SystemLanguage> language) {
    Engine::HostLocal<Override>::Get().language = language;
}

LanguageConverter::Table LanguageConverter::supportedLanguageByBack;
LanguageConverter::Table LanguageConverter::supportedLanguageLocal;

void LanguageConverter::Initialize() {
    static std::once_flag built;
    // Concurrent first callers wait here until both tables are filled. If building throws, the
    // flag stays unset and the next call tries again.
    std::call_once(built, [] {
        BackInit();
        LocalInit();
    });
}

void LanguageConverter::BackInit() {
    supportedLanguageByBack = {
        {SystemLanguage::French, "fr"},
        {SystemLanguage::English, "en"},
    };
}

// Codes as the local translation files name them ("by", "iw", "in" and "sh" included).
void LanguageConverter::LocalInit() {
    using L = SystemLanguage;
    // These codes need not equal the ones FromLocaleName reads: "be_BY" is parsed as Belarusian
    // and comes out as "by", "he_IL" as Hebrew and comes out as "iw".
    supportedLanguageLocal = {
        {L::Afrikaans, "af"},  {L::Arabic, "ar"},     {L::Basque, "eu"},    {L::Belarusian, "by"},
        {L::Bulgarian, "bg"},  {L::Catalan, "ca"},    {L::Chinese, "zh"},   {L::Czech, "cs"},
        {L::Danish, "da"},     {L::Dutch, "nl"},      {L::English, "en"},   {L::Estonian, "et"},
        {L::Faroese, "fo"},    {L::Finnish, "fi"},    {L::French, "fr"},    {L::German, "de"},
        {L::Greek, "el"},      {L::Hebrew, "iw"},     {L::Hungarian, "hu"}, {L::Icelandic, "is"},
        {L::Indonesian, "in"}, {L::Italian, "it"},    {L::Japanese, "ja"},  {L::Korean, "ko"},
        {L::Latvian, "lv"},    {L::Lithuanian, "lt"}, {L::Norwegian, "no"}, {L::Polish, "pl"},
        {L::Portuguese, "pt"}, {L::Romanian, "ro"},   {L::Russian, "ru"},   {L::SerboCroatian, "sh"},
        {L::Slovak, "sk"},     {L::Slovenian, "sl"},  {L::Spanish, "es"},   {L::Swedish, "sv"},
        {L::Thai, "th"},       {L::Turkish, "tr"},    {L::Ukrainian, "uk"}, {L::Unknown, "en"},
        {L::Vietnamese, "vi"},
    };
}

const LanguageConverter::Table& LanguageConverter::GetDictionary(bool local) {
    Initialize();
    return local ? supportedLanguageLocal : supportedLanguageByBack;
}

// With LANG=de_DE the local table gives "de", while the backend table has no German and gives
// "en".
std::string LanguageConverter::GetFromDictionnary(bool local) {
    const Table& table = GetDictionary(local);
    if (auto code = Find(table, GetSystemLanguage())) return *code;
    // The literal keeps the result usable even if a table were to lose its English entry.
    return Find(table, SystemLanguage::English).value_or("en");
}

}  // namespace Pelnor::Services::DevTools::Language
