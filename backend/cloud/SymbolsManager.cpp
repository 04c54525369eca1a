/*
 * Keeps two maps, name to switch and key to chosen symbol, and converts them from and to JSON.
 * Bulk calls funnel through AffectIndependentSymbols into AffectIndependentSymbol, so the rule
 * about empty names sits in one place. Nothing here erases an entry: switching off stores false
 * and clearing stores an empty string, so both maps only gain keys.
 */
#include "backend/cloud/SymbolsManager.h"

#include "platform/reflection/Reflect.h"

namespace Pelnor::Services::DevTools {

using namespace Libs::JSON;

SymbolsManager::SymbolsManager(const JSONObjectPtr& json) {
    Init(json);
}

SymbolsManager& SymbolsManager::Get() {
    return *Instance();
}

// Merges into what is already held: neither map is cleared first, so entries the JSON does not
// mention keep their values.
void SymbolsManager::Init(const JSONObjectPtr& json) {
    if (json == nullptr) return;
    JSONNodePtr independent = json["independentSymbols"];
    if (!JSONNode::IsNullLike(independent.get()) && independent->IsArray())
        for (JSONNodePtr name : independent.Children()) AffectIndependentSymbol(JSONNode::ToText(name), true);
    JSONNodePtr dependent = json["dependentSymbols"];
    // Arrays are ruled out explicitly, since the loop needs real key and value pairs.
    if (!JSONNode::IsNullLike(dependent.get()) && dependent->IsObject() && !dependent->IsArray())
        for (const auto& [key, symbol] : *dependent.AsObject())
            _dependentSymbols.Set(key, JSONNode::ToText(symbol));
}

JSONObjectPtr SymbolsManager::ToJSON() const {
    JSONObjectPtr independent(std::make_shared<JSONObject>());
    // Entries that are switched off are written too, as false.
    for (const auto& [name, on] : _independentSymbols) independent[name] = on;
    JSONObjectPtr dependent(std::make_shared<JSONObject>());
    for (const auto& [key, symbol] : _dependentSymbols) dependent[key] = symbol;
    JSONObjectPtr json(std::make_shared<JSONObject>());
    json["independentSymbols"] = JSONNodePtr(independent);
    json["dependentSymbols"] = JSONNodePtr(dependent);
    return json;
}

void SymbolsManager::AffectIndependentSymbol(const std::string& symbol, bool isActive) {
    if (symbol.empty()) return;
    _independentSymbols.Set(symbol, isActive);
}

void SymbolsManager::AffectIndependentSymbols(
    const Kernix::Tools::Dictionaries::StringBoolDictionary& symbols) {
    for (const auto& [name, on] : symbols) AffectIndependentSymbol(name, on);
}

void SymbolsManager::AffectAll(const std::vector<std::string>& symbols, bool isActive) {
    // One switch value is spread over the whole list, so {"A", "B"} with false becomes {A: false,
    // B: false}.
    Kernix::Tools::Dictionaries::StringBoolDictionary map;
    for (const auto& name : symbols) map.Add(name, isActive);
    AffectIndependentSymbols(map);
}

void SymbolsManager::AddIndependentSymbols(const std::vector<std::string>& symbols) {
    AffectAll(symbols, true);
}

void SymbolsManager::RemoveIndependentSymbols(const std::vector<std::string>& symbols) {
    AffectAll(symbols, false);
}

bool SymbolsManager::ContainsIndependentSymbol(const std::string& symbol) const {
    bool on = false;
    // Being present is not enough: a removed symbol is still in the map with the value false, and
    // must read as off.
    return _independentSymbols.TryGetValue(symbol, on) && on;
}

void SymbolsManager::SetDependentSymbol(const std::string& key, const std::string& symbol) {
    if (symbol.empty()) {
        RemoveDependentSymbol(key);
        return;
    }
    _dependentSymbols.Set(key, symbol);
}

void SymbolsManager::RemoveDependentSymbol(const std::string& key) {
    // The key stays with an empty value, so ToJSON still lists it, while GetDependentSymbol reads
    // it just like a missing key.
    _dependentSymbols.Set(key, std::string());
}

std::string SymbolsManager::GetDependentSymbol(const std::string& key) const {
    std::string symbol;
    _dependentSymbols.TryGetValue(key, symbol);
    return symbol;
}

}  // namespace Pelnor::Services::DevTools

// The fields are registered under their member names, with the underscore; the JSON keys used by
// Init and ToJSON are separate strings without it.
REFLECT_TYPE(Pelnor::Services::DevTools::SymbolsManager, "Pelnor.Services.DevTools.SymbolsManager",
             Engine::Asset) {
    field("_independentSymbols", &Self::_independentSymbols);
    field("_dependentSymbols", &Self::_dependentSymbols);
}
