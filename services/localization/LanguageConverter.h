// The device's system language as a two-letter code, from two tables: the languages the backend
// knows (French and English; every other language answers "en") and the languages of local
// translation files. On the desktop the system language comes from the locale environment
// (LC_ALL, LC_MESSAGES, LANG, in that order); tests set it directly.
//
//   std::string code = LanguageConverter::GetSystemLanguageFormatedForBack();   // "fr" or "en"
//
// Main thread (the test override is per host).
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Pelnor::Services::DevTools::Language {

// The platform's system-language numbering.
enum class SystemLanguage : int32_t {
    Afrikaans = 0,
    Arabic = 1,
    Basque = 2,
    Belarusian = 3,
    Bulgarian = 4,
    Catalan = 5,
    Chinese = 6,
    Czech = 7,
    Danish = 8,
    Dutch = 9,
    English = 10,
    Estonian = 11,
    Faroese = 12,
    Finnish = 13,
    French = 14,
    German = 15,
    Greek = 16,
    Hebrew = 17,
    Hungarian = 18,
    Icelandic = 19,
    Indonesian = 20,
    Italian = 21,
    Japanese = 22,
    Korean = 23,
    Latvian = 24,
    Lithuanian = 25,
    Norwegian = 26,
    Polish = 27,
    Portuguese = 28,
    Romanian = 29,
    Russian = 30,
    SerboCroatian = 31,
    Slovak = 32,
    Slovenian = 33,
    Spanish = 34,
    Swedish = 35,
    Thai = 36,
    Turkish = 37,
    Ukrainian = 38,
    Vietnamese = 39,
    ChineseSimplified = 40,
    ChineseTraditional = 41,
    Unknown = 42,
};
std::string ToString(SystemLanguage language);

class LanguageConverter {
public:
    using Table = std::vector<std::pair<SystemLanguage, std::string>>;  // in insertion order

    // The test override when one is set, else the desktop locale.
    static SystemLanguage GetSystemLanguage();
    // Tests: answer `language` until reset (none) or until the host goes.
    static void SetSystemLanguage(std::optional<SystemLanguage> language);
    // The language of a POSIX locale name such as "fr_FR.UTF-8", "pt_BR" or "zh_CN"; Unknown for
    // an empty name, "C" and "POSIX".
    static SystemLanguage FromLocaleName(const std::string& locale);

    static std::string GetSystemLanguageFormatedForBack() { return GetFromDictionnary(false); }
    static std::string GetSystemLanguageFormated() { return GetFromDictionnary(true); }

    // The code of the system language in the local or the backend table; the code of English
    // when the table has none.
    static std::string GetFromDictionnary(bool local);
    // The local or the backend table, built on first use.
    static const Table& GetDictionary(bool local);

private:
    // Builds both tables, once (BackInit then LocalInit); safe from any thread, and the tables
    // never change afterwards.
    static void Initialize();
    static void BackInit();
    static void LocalInit();

    static Table supportedLanguageByBack;
    static Table supportedLanguageLocal;
};

}  // namespace Pelnor::Services::DevTools::Language
