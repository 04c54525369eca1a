// The table of translations: each key holds one WordTranslation. Made once (per host) by the
// first Init with a route or a path, filled from a translation file in the static data:
//
//   {"hello": {"en": "Hello", "fr": "Bonjour"},          // a word
//    "menu": {"play": {"en": "Play"}}}                    // a group: the key "menu_play"
//
//   LocalizedTranslate::Init(std::nullopt, "Texts/translations");
//   LocalizedTranslate::GetLocalized("menu_play", "fr");   // "Play" (the "en" text stands in)
//   LocalizedTranslate::GetLocalized("unknown");           // "unknown": the key itself
//
// A file that is missing or fails to load is logged; the table then keeps what was read. Main
// thread only.
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "foundation/json/JSON.h"
#include "platform/async/Promise.h"
#include "platform/core/Dictionary.h"
#include "services/localization/WordTranslation.h"

namespace Pelnor::Services::DevTools::Language {

class LocalizedTranslate {
public:
    // The table; made on the first call with a route or a path (later arguments are ignored).
    // Null while none exists and both are absent.
    static LocalizedTranslate* Init(const std::optional<std::string>& route,
                                    const std::optional<std::string>& path);
    static bool IsInitialized();
    // The key's text in `language` (the device's local language code when absent), or the key
    // itself when the table has no such key. Raises "LocalizedTranslate not initialized." before
    // Init, and KeyNotFoundException for a word with neither the language nor "en".
    static std::string GetLocalized(const std::string& key,
                                    const std::optional<std::string>& language = std::nullopt);

    LocalizedTranslate(const LocalizedTranslate&) = delete;
    LocalizedTranslate& operator=(const LocalizedTranslate&) = delete;

private:
    struct State;
    explicit LocalizedTranslate(std::optional<std::string> route);

    void LoadLocalFile(const std::optional<std::string>& path);
    // Replaces the table with the `data` of the route's backend answer; resolves with false at
    // once without a route.
    Platform::Promise<bool> LoadBack(const std::optional<std::string>& route);
    void FillDictionary(const Libs::JSON::JSONObjectPtr& js, const std::string& upperKey);

    Platform::Dictionary<std::string, std::shared_ptr<WordTranslation>> _translates;
    bool _backfailed = false;
    std::optional<std::string> _routeToBack;
};

}  // namespace Pelnor::Services::DevTools::Language
