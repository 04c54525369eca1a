/*
 * Keeps typed values in the engine preference store, with a per-host State holding the key list
 * and a memory mirror. Setters go through WriteListed, which loads the key list, writes the value
 * and then lists the key. Int, float, string and bool getters read the store directly, while
 * GetLong asks the mirror first. A temporary value is a plain value plus an expiry stamp under a
 * companion key, which its getter checks against the clock. The list is stored when a key is added
 * or removed, and Save, hooked by OnGameStart to focus loss and quit, flushes the store.
 */
#include "services/cache/DataCacheValues.h"

#include <cctype>
#include <charconv>

#include "engine/core/HostLocal.h"
#include "engine/log/Debug.h"
#include "engine/prefs/Prefs.h"
#include "foundation/logging/KernixLog.h"
#include "foundation/singletons/TypeName.h"

namespace Pelnor::Services::DevTools::Cache {

using Engine::Prefs;
using Pelnor::Services::UI::ZenthicConsole::KernixLog;

ENGINE_START_HOOK(AfterFirstStage, DataCacheValues::OnGameStart);

namespace {

// Decimal 64-bit text as the platform's integer parser takes it: blanks around, one sign.
std::optional<int64_t> ParseLong(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    // std::from_chars accepts a minus but no plus, so the plus is removed here. "+5" reads as 5,
    // while "+-5" is refused because the rest would otherwise parse as -5.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') return std::nullopt;
    }
    if (text.empty()) return std::nullopt;
    int64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be consumed, so "12x" fails although 12 was parsed, and a number beyond
    // 64 bits fails through the error code.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

// ---- Mirror and store helpers ----------------------------------------------------------------

DataCacheValues::State& DataCacheValues::Values() {
    return Engine::HostLocal<State>::Get();
}

bool DataCacheValues::IsDebugging() {
    // Find may give null, which reads as false, so the flag can be asked for before any state
    // exists.
    const State* state = Engine::HostLocal<State>::Find();
    return state && state->IsDebugging;
}

void DataCacheValues::SetIsDebugging(bool value) {
    Values().IsDebugging = value;
}

bool DataCacheValues::IsInitialized() {
    const State* state = Engine::HostLocal<State>::Find();
    return state && state->IsInitialized;
}

void DataCacheValues::MirrorSet(std::string_view key, std::any value) {
    // Replaces whatever the key held, even a value of another type, so the last mirrored write
    // decides which type a getter may ask for.
    Values().cache[std::string(key)] = std::move(value);
}

// The pointer leads into the map itself. It survives the insertion of other keys but not the
// erasing of this key or a clear of the mirror.
const std::any* DataCacheValues::MirrorFind(std::string_view key) {
    auto& cache = Values().cache;
    auto it = cache.find(std::string(key));
    return it == cache.end() ? nullptr : &it->second;
}

// Reached when a key is mirrored under a different type than the one asked for. The getter then
// fails loudly and does not fall back to the stored text or a default.
void DataCacheValues::ThrowMirrorCast(std::string_view key, const std::type_info& wanted) {
    throw Platform::InvalidCastException("The cached value of \"" + std::string(key) + "\" is not a " +
                                         Tools::KernixData::DottedTypeName(wanted) + ".");
}

void DataCacheValues::ReportUnreadable(std::string_view key, const char* what) {
    KernixLog::LogWarning(KernixLog::LogSource::Kernix, "DataCache: the stored value of \"" +
                                                            std::string(key) + "\" cannot be read (" +
                                                            std::string(what) + "); the default is used.");
}

void DataCacheValues::StoreText(std::string_view key, const std::string& text) {
    Prefs::SetString(key, text);
}

void DataCacheValues::StoreKeyList() {
    // Goes straight to the store, because WriteListed would call AddCacheKey, which itself calls
    // this method. Keys a and b are stored as {"value":["a","b"]}.
    Prefs::SetString(CacheKeysKey, Serialize(Values()._dataCacheKeysList));
}

// The flag separates a missing key from one stored with empty text, since both return an empty
// string.
std::string DataCacheValues::StoredText(std::string_view key, bool& present) {
    present = Prefs::HasKey(key);
    return present ? Prefs::GetString(key) : std::string();
}

std::vector<std::string>& DataCacheValues::KeysList() {
    State& state = Values();
    if (!state.isCacheKeyListInitialized) {
        // Raised before the load, so a call that comes back here while GetObject is logging
        // returns the current list and does not start a second load.
        state.isCacheKeyListInitialized = true;
        state._dataCacheKeysList =
            GetObject<std::vector<std::string>>(CacheKeysKey, std::vector<std::string>{});
        // The index must match the list, as AddCacheKey and DeleteKey decide by the index alone.
        // Duplicates in a stored list collapse into one index entry.
        state.keyIndex.clear();
        state.keyIndex.insert(state._dataCacheKeysList.begin(), state._dataCacheKeysList.end());
    }
    return state._dataCacheKeysList;
}

void DataCacheValues::SetExpiry(std::string_view key, int32_t duration, TIME_UNIT timeUnit) {
    // Going through SetLong lists the companion key too. For "tries" with 10 minutes, "tries_date"
    // receives now + 600000.
    SetLong(std::string(key) + TemporaryKeySuffix, DataCacheTime::GetTimeStamp(duration, timeUnit));
    AddCacheKey(key);
}

// ---- Setters ---------------------------------------------------------------------------------

void DataCacheValues::SetInt(std::string_view key, int32_t value) {
    // The lambda runs inside WriteListed before it returns, so capturing the arguments by
    // reference is sound.
    WriteListed(key, [&] { Prefs::SetInt(key, value); });
}

void DataCacheValues::SetFloat(std::string_view key, float value) {
    WriteListed(key, [&] { Prefs::SetFloat(key, value); });
}

void DataCacheValues::SetString(std::string_view key, std::string_view value) {
    WriteListed(key, [&] { Prefs::SetString(key, value); });
}

void DataCacheValues::SetBool(std::string_view key, bool value) {
    // Flags share the int form, so GetInt on the same key returns 1 or 0.
    SetInt(key, value ? 1 : 0);
}

void DataCacheValues::SetLong(std::string_view key, int64_t value) {
    WriteListed(key, [&] {
        // The mirror must hold exactly int64_t, because GetLong's any_cast matches the exact type
        // and would throw for an int32_t.
        MirrorSet(key, std::any(value));
        Prefs::SetString(key, std::to_string(value));
    });
}

void DataCacheValues::SetInt(std::string_view key, int32_t value, int32_t duration, TIME_UNIT timeUnit) {
    SetInt(key, value);
    // The value is written before its expiry, and each write lists its own key, so a temporary
    // value takes up two entries in the list.
    SetExpiry(key, duration, timeUnit);
}

void DataCacheValues::SetFloat(std::string_view key, float value, int32_t duration, TIME_UNIT timeUnit) {
    SetFloat(key, value);
    SetExpiry(key, duration, timeUnit);
}

void DataCacheValues::SetString(std::string_view key, std::string_view value, int32_t duration,
                                TIME_UNIT timeUnit) {
    SetString(key, value);
    SetExpiry(key, duration, timeUnit);
}

void DataCacheValues::SetBool(std::string_view key, bool value, int32_t duration, TIME_UNIT timeUnit) {
    SetBool(key, value);
    SetExpiry(key, duration, timeUnit);
}

void DataCacheValues::SetLong(std::string_view key, int64_t value, int32_t duration, TIME_UNIT timeUnit) {
    SetLong(key, value);
    SetExpiry(key, duration, timeUnit);
}

// ---- Getters ---------------------------------------------------------------------------------

int32_t DataCacheValues::GetInt(std::string_view key) {
    return Prefs::GetInt(key, 0);
}
int32_t DataCacheValues::GetInt(std::string_view key, int32_t defaultValue) {
    return Prefs::GetInt(key, defaultValue);
}
float DataCacheValues::GetFloat(std::string_view key) {
    return Prefs::GetFloat(key, 0.0f);
}
float DataCacheValues::GetFloat(std::string_view key, float defaultValue) {
    return Prefs::GetFloat(key, defaultValue);
}
std::string DataCacheValues::GetString(std::string_view key) {
    return Prefs::GetString(key);
}
std::string DataCacheValues::GetString(std::string_view key, std::string_view defaultValue) {
    return Prefs::GetString(key, defaultValue);
}
bool DataCacheValues::GetBool(std::string_view key) {
    // Shares the int entry that SetBool writes, so a key stored through SetInt with 2 reads as
    // true.
    return Prefs::GetInt(key, 0) != 0;
}
bool DataCacheValues::GetBool(std::string_view key, bool defaultValue) {
    return Prefs::GetInt(key, defaultValue ? 1 : 0) != 0;
}

// Missing and empty text both give 0 without a warning, and only unreadable text is reported. A
// value parsed from the store is not added to the mirror, so later calls parse it again until
// SetLong writes the key.
int64_t DataCacheValues::GetLong(std::string_view key) {
    if (const std::any* held = MirrorFind(key)) {
        if (const auto* value = std::any_cast<int64_t>(held)) return *value;
        ThrowMirrorCast(key, typeid(int64_t));
    }
    bool present = false;
    const std::string text = StoredText(key, present);
    if (text.empty()) return 0;
    if (auto value = ParseLong(text)) return *value;
    ReportUnreadable(key, "not a decimal 64-bit integer");
    return 0;
}

int64_t DataCacheValues::GetLong(std::string_view key, int64_t defaultValue) {
    if (const std::any* held = MirrorFind(key)) {
        if (const auto* value = std::any_cast<int64_t>(held)) return *value;
        ThrowMirrorCast(key, typeid(int64_t));
    }
    bool present = false;
    const std::string text = StoredText(key, present);
    // Tests presence, not emptiness, so a key stored with empty text fails ParseLong, is reported
    // and then yields the default. The overload without a default returns 0 for it silently.
    if (!present) return defaultValue;
    if (auto value = ParseLong(text)) return *value;
    ReportUnreadable(key, "not a decimal 64-bit integer");
    return defaultValue;
}

// ---- Temporary getters -----------------------------------------------------------------------

bool DataCacheValues::IsTemporaryValid(std::string_view key) {
    // The comparison is strict: a value set at 1000000 for 10 minutes has the stamp 1600000, is
    // valid at 1599999 and expired at 1600000. With no companion key GetLong gives 0, so a value
    // stored without a duration counts as expired.
    return DataCacheTime::GetTimeStamp() < GetLong(std::string(key) + TemporaryKeySuffix);
}

int32_t DataCacheValues::GetTemporaryInt(std::string_view key) {
    // An expired value is hidden, not deleted; it stays in the store, and GetInt still returns it.
    return IsTemporaryValid(key) ? GetInt(key) : 0;
}
int32_t DataCacheValues::GetTemporaryInt(std::string_view key, int32_t defaultValue) {
    return IsTemporaryValid(key) ? GetInt(key, defaultValue) : defaultValue;
}
int64_t DataCacheValues::GetTemporaryLong(std::string_view key) {
    return IsTemporaryValid(key) ? GetLong(key) : 0;
}
int64_t DataCacheValues::GetTemporaryLong(std::string_view key, int64_t defaultValue) {
    // The default covers two cases: the stamp has passed, or it still holds but the value itself
    // is missing or unreadable.
    return IsTemporaryValid(key) ? GetLong(key, defaultValue) : defaultValue;
}
float DataCacheValues::GetTemporaryFloat(std::string_view key) {
    return IsTemporaryValid(key) ? GetFloat(key) : 0.0f;
}
float DataCacheValues::GetTemporaryFloat(std::string_view key, float defaultValue) {
    return IsTemporaryValid(key) ? GetFloat(key, defaultValue) : defaultValue;
}
std::optional<std::string> DataCacheValues::GetTemporaryString(std::string_view key) {
    // An empty optional means expired, which lets callers tell that apart from an empty string
    // that is still valid.
    if (!IsTemporaryValid(key)) return std::nullopt;
    return GetString(key);
}
std::string DataCacheValues::GetTemporaryString(std::string_view key, std::string_view defaultValue) {
    return IsTemporaryValid(key) ? GetString(key, defaultValue) : std::string(defaultValue);
}
bool DataCacheValues::GetTemporaryBool(std::string_view key) {
    return IsTemporaryValid(key) && GetBool(key);
}
bool DataCacheValues::GetTemporaryBool(std::string_view key, bool defaultValue) {
    return IsTemporaryValid(key) ? GetBool(key, defaultValue) : defaultValue;
}

// ---- Key list and persistence ----------------------------------------------------------------

void DataCacheValues::AddCacheKey(std::string_view key) {
    // The list has to be loaded before the index is consulted, or keys from an earlier run would
    // look new.
    auto& list = KeysList();
    State& state = Values();
    std::string k(key);
    if (state.keyIndex.count(k)) return;
    // The index takes its copy first, because the next step moves the string away.
    state.keyIndex.insert(k);
    list.push_back(std::move(k));
    state.updatedKeysList = true;
    StoreKeyList();
}

void DataCacheValues::DeleteKey(std::string_view key) {
    auto& list = KeysList();
    State& state = Values();
    // An own copy is needed because the key may view an element of the list, as when a caller
    // passes an entry of GetSavedKeys, and the erase below would change that text under it.
    const std::string k(key);
    state.cache.erase(k);
    Prefs::DeleteKey(k);
    if (state.keyIndex.erase(k)) {
        // Removes every copy of the key, including duplicates that came from a stored list.
        std::erase(list, k);
        state.updatedKeysList = true;
        StoreKeyList();
    }
}

// Returns the live list, not a copy. Deleting or adding keys while looping over it invalidates the
// iteration, so copy it first.
const std::vector<std::string>& DataCacheValues::GetSavedKeys() {
    return KeysList();
}

void DataCacheValues::Save() {
    State& state = Values();
    if (state.updatedKeysList) {
        // The list is already stored (at each change). Save then lists its own key without storing
        // the list again, so the first stored list lacks "DataCache_Keys" and a later change brings
        // it in, as stored lists always had it.
        auto& list = KeysList();
        // Copies the list before its own key is appended, so the mirrored value equals the stored
        // one.
        MirrorSet(CacheKeysKey, std::any(list));
        // The insert succeeds once, so repeated saves do not append the key again. With "a"
        // stored, memory becomes a, DataCache_Keys, and adding "b" then stores all three in that
        // order.
        if (state.keyIndex.insert(CacheKeysKey).second) list.push_back(CacheKeysKey);
        state.updatedKeysList = false;
    }
    // Runs even when the list is unchanged, since values under known keys may have been rewritten.
    Prefs::Save();
}

void DataCacheValues::SaveOnUnfocus() {
    if (IsDebugging()) Engine::Debug::Log("Saving Prefs!");
    Save();
}

// The callback is called without a null check, so a real function must be passed. It returns true
// for store keys that must survive.
void DataCacheValues::DeleteDataCache(bool (*otherLayer)(const std::string& storeKey)) {
    for (const auto& key : KeysList()) Prefs::DeleteKey(key);
    // Values the list does not name (left by a crash in an older build): whatever the store holds
    // that the other layer does not claim.
    for (const auto& key : Prefs::Keys())
        if (key != CacheKeysKey && !otherLayer(key)) Prefs::DeleteKey(key);
    Prefs::DeleteKey(CacheKeysKey);
    State& state = Values();
    // The loaded flag stays set, so the next KeysList call returns this emptied list and does not
    // read the store again.
    state._dataCacheKeysList.clear();
    state.keyIndex.clear();
    state.updatedKeysList = false;
    state.cache.clear();
    Prefs::Save();
}

// ---- Start hook ------------------------------------------------------------------------------

void DataCacheValues::OnFocusChanged(bool hasFocus) {
    // Gaining focus does nothing; the save belongs to the loss.
    if (!hasFocus) SaveOnUnfocus();
}

void DataCacheValues::OnQuit() {
    Save();
}

void DataCacheValues::OnGameStart() {
    State& state = Values();
    // A second run on the same host would subscribe both handlers again and save twice per event.
    if (state.IsInitialized) return;
    // Values mirrored before the hook ran are dropped, so the next read of them comes from the
    // store.
    state.cache.clear();
    Engine::Host& host = Engine::Host::Current();
    host.focusChanged += &DataCacheValues::OnFocusChanged;
    // Closing the window quits without a focus loss; the key list must still reach the file.
    host.quittingEvent += &DataCacheValues::OnQuit;
    state.IsInitialized = true;
    if (state.IsDebugging) Engine::Debug::Log("DataCache Initialized!");
}

void DataCacheValues::ForgetMirrored(std::string_view key) {
    // The stored text and the key list stay as they are, so the next mirrored getter reads the
    // store afresh.
    Values().cache.erase(std::string(key));
}

void DataCacheValues::ResetValuesForTests() {
    // Resets memory alone. The loaded flag is cleared with the rest, so the next use reads the key
    // list from the store again.
    if (State* state = Engine::HostLocal<State>::Find()) *state = State();
}

}  // namespace Pelnor::Services::DevTools::Cache
