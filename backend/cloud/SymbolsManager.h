// The project's build define symbols as the SDK sees them: independent symbols that are on or off,
// and dependent symbols chosen per key (one for "ENVIRONMENT"). A settings asset (resources
// "SymbolsManager"); at run time only the in-memory copy changes (Save is an editor-time hook).
// Main thread.
//
//   SymbolsManager& symbols = SymbolsManager::Get();
//   symbols.SetDependentSymbol("ENVIRONMENT", "Dorv_LOCAL");
//   bool on = symbols.ContainsIndependentSymbol("Dorv_AMPLITUDE");
#pragma once
#include <string>
#include <vector>

#include "foundation/json/JSON.h"
#include "foundation/singletons/AssetSingleton.h"
#include "foundation/singletons/Dictionaries.h"

namespace Pelnor::Services::DevTools {

class SymbolsManager : public Tools::KernixData::AssetSingleton<SymbolsManager> {
public:
    static inline const std::string CACHE_KEY = "SYMBOLS";  // never environment-prefixed
    static inline const std::string FILE_PATH = "symbols.json";

    SymbolsManager() = default;
    explicit SymbolsManager(const Libs::JSON::JSONObjectPtr& json);

    static SymbolsManager& Get();
    void Save() {}

    // Reads "independentSymbols" as an array of names (each on; an object there is ignored) and
    // "dependentSymbols" as an object of key -> symbol.
    void Init(const Libs::JSON::JSONObjectPtr& json);
    // {"independentSymbols": {name: bool}, "dependentSymbols": {key: symbol}}, in map order.
    Libs::JSON::JSONObjectPtr ToJSON() const;

    // An empty name does nothing; removing keeps the entry, switched off.
    void AffectIndependentSymbol(const std::string& symbol, bool isActive);
    template <class B>
    void AffectIndependentSymbol(const std::string&, B) = delete;  // a switch takes a bool only
    void AddIndependentSymbol(const std::string& symbol) { AffectIndependentSymbol(symbol, true); }
    void RemoveIndependentSymbol(const std::string& symbol) { AffectIndependentSymbol(symbol, false); }
    void AffectIndependentSymbols(const Kernix::Tools::Dictionaries::StringBoolDictionary& symbols);
    void AddIndependentSymbols(const std::vector<std::string>& symbols);
    void RemoveIndependentSymbols(const std::vector<std::string>& symbols);
    // The entry's value; false for a missing entry.
    bool ContainsIndependentSymbol(const std::string& symbol) const;

    // An empty symbol clears the key's symbol (the key stays).
    void SetDependentSymbol(const std::string& key, const std::string& symbol);
    void RemoveDependentSymbol(const std::string& key);
    // The key's symbol, "" when the key is missing.
    std::string GetDependentSymbol(const std::string& key) const;

    void OnInit() override {}

    Kernix::Tools::Dictionaries::StringBoolDictionary _independentSymbols;
    Kernix::Tools::Dictionaries::StringStringDictionary _dependentSymbols;

private:
    void AffectAll(const std::vector<std::string>& symbols, bool isActive);
};

}  // namespace Pelnor::Services::DevTools
