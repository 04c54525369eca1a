// Small helpers over arrays and lists (both std::vector), sequences, ordered maps and
// enumerations. Random picks use the engine's generator, or a platform generator object where
// the operation takes one. Not locked: one thread at a time.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/log/Debug.h"
#include "platform/core/Dictionary.h"
#include "platform/core/EnumValues.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"
#include "platform/core/SystemRandom.h"
#include "platform/reflection/Type.h"
#include "platform/reflection/ValueTraits.h"

namespace Pelnor::Tools::Extensions {

namespace detail {
// The null test is compiled only for types that compare with nullptr, such as pointers and shared
// handles; a null one gives empty text instead of reaching Format::Text.
template <class T>
std::string ElementText(const T& v) {
    if constexpr (requires { v == nullptr; }) {
        if (v == nullptr) return {};
    }
    return Platform::Format::Text(v);
}
// Puts the count first, then one tabbed element per line with commas between: {1, 2} gives
// "[2]:\n\t1,\n\t2".
template <class T>
std::string CollectionString(const std::vector<T>& items) {
    std::string out = "[" + std::to_string(items.size()) + "]:\n";
    for (size_t i = 0; i < items.size(); ++i) {
        if (i) out += ",\n";
        out += "\t" + ElementText(items[i]);
    }
    return out;
}
// Rejects an empty collection and a negative index but not one past the end. Callers therefore
// wrap or clamp the index, or draw it from a range bounded by the count; the empty test also keeps
// their modulo from dividing by zero.
inline void CheckIndex(size_t count, int64_t index) {
    if (count == 0 || index < 0) throw Platform::ArgumentOutOfRangeException("index");
}
// Peels one pointer or shared_ptr layer. The primary template returns the type itself, which is
// how FullTypeName notices that nothing is left to peel.
template <class T>
struct Pointee {
    using type = T;
};
template <class T>
struct Pointee<T*> {
    using type = T;
};
template <class T>
struct Pointee<std::shared_ptr<T>> {
    using type = T;
};
// The platform's full type name of a map's key or value type, as the registry knows it (a pointer
// or shared handle by the type it points to); System.Object for a type it does not know.
template <class T>
std::string FullTypeName() {
    using U = std::remove_cv_t<T>;
    // The type is looked up as it stands first, so a registered pointer type keeps its own name;
    // only an unregistered one is peeled, one layer per recursion.
    const Platform::Reflection::Type& type = Platform::Reflection::TypeOf<U>();
    if (type.IsRegistered()) return type.FullName();
    using P = std::remove_cv_t<typename Pointee<U>::type>;
    if constexpr (!std::is_same_v<P, U>) return FullTypeName<P>();
    return "System.Object";
}
}  // namespace detail

namespace ArrayExtension {
// An empty vector gives T{}, which a caller cannot tell from a stored default value.
template <class T>
T First(const std::vector<T>& a) {
    return a.empty() ? T{} : a.front();
}
template <class T>
T Last(const std::vector<T>& a) {
    return a.empty() ? T{} : a.back();
}
template <class T>
int32_t IndexOf(const std::vector<T>& a, const T& elt) {
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] == elt) return static_cast<int32_t>(i);
    return -1;
}
// The size serves as an exclusive upper bound, so the pick stays within 0 to size - 1.
template <class T>
T Random(const std::vector<T>& a) {
    if (a.empty()) return T{};
    return a[static_cast<size_t>(Engine::Random::Range(0, static_cast<int32_t>(a.size())))];
}
// Fisher-Yates from the back: with 4 elements i takes 3, 2 and 1, and each is swapped with a
// random position from 0 to i. Position i itself has to stay in the draw, or an element could not
// keep its place and the orders would not be equally likely.
template <class T>
void Shuffle(std::vector<T>& a) {
    Platform::SystemRandom rng;
    for (size_t i = a.size(); i-- > 1;)
        std::swap(a[i], a[static_cast<size_t>(rng.Next(static_cast<int32_t>(i + 1)))]);
}
template <class T>
std::vector<T> Shuffled(const std::vector<T>& a) {
    auto copy = a;
    Shuffle(copy);
    return copy;
}
template <class T>
std::string GetString(const std::vector<T>* a) {
    return a ? detail::CollectionString(*a) : std::string();
}
template <class T>
void Print(const std::vector<T>* a) {
    Engine::Debug::Log(GetString(a));
}
}  // namespace ArrayExtension

namespace ListExtension {
// A caller that needs a repeatable pick passes its own generator; otherwise a new one is built for
// the call. CheckIndex stops an empty list before it is indexed.
template <class T>
T RandomElement(const std::vector<T>& list, Platform::SystemRandom* random = nullptr) {
    Platform::SystemRandom local;
    Platform::SystemRandom& r = random ? *random : local;
    int32_t i = r.Next(0, static_cast<int32_t>(list.size()));
    detail::CheckIndex(list.size(), i);
    return list[static_cast<size_t>(i)];
}
// Out-of-range indexes go to the nearest end: in a list of 3, -5 gives element 0 and 7 gives
// element 2. CheckIndex gets 0 rather than the index, so only an empty list throws.
template <class T>
T ClampElement(const std::vector<T>& list, int32_t index) {
    detail::CheckIndex(list.size(), 0);
    int32_t last = static_cast<int32_t>(list.size()) - 1;
    return list[static_cast<size_t>(index < 0 ? 0 : (index > last ? last : index))];
}
// Wraps past the end: in a list of 3, index 7 gives element 1. Negative indexes throw instead of
// wrapping backwards.
template <class T>
T LoopElement(const std::vector<T>& list, int32_t index) {
    detail::CheckIndex(list.size(), index);
    return list[static_cast<size_t>(index) % list.size()];
}
// Runs forwards and backwards in turn, using the parity of index / count to pick the direction. A
// list of 3 is visited as 0, 1, 2, 2, 1, 0, 0, so both end elements come twice in a row.
template <class T>
T PingPongElement(const std::vector<T>& list, int32_t index) {
    detail::CheckIndex(list.size(), index);
    size_t count = list.size();
    size_t i = static_cast<size_t>(index) % count;
    bool odd = (static_cast<size_t>(index) / count) % 2 == 1;
    return list[odd ? count - 1 - i : i];
}
template <class T>
bool IsInRange(const std::vector<T>& list, int32_t index) {
    return index >= 0 && static_cast<size_t>(index) < list.size();
}
// A negative count gives an empty list and one at or above the size gives a full copy, so the
// iterator sum below stays inside the list.
template <class T>
std::vector<T> GetFirstXItem(const std::vector<T>& list, int32_t count) {
    if (count < 0) count = 0;
    if (static_cast<size_t>(count) >= list.size()) return list;
    return std::vector<T>(list.begin(), list.begin() + count);
}
template <class T>
void Shuffle(std::vector<T>& list, Platform::SystemRandom* random = nullptr) {
    Platform::SystemRandom local;
    Platform::SystemRandom& r = random ? *random : local;
    for (size_t i = list.size(); i-- > 1;)
        std::swap(list[i], list[static_cast<size_t>(r.Next(static_cast<int32_t>(i + 1)))]);
}
template <class T>
std::vector<T> Shuffled(const std::vector<T>& list, Platform::SystemRandom* random = nullptr) {
    auto copy = list;
    Shuffle(copy, random);
    return copy;
}
template <class T>
std::string GetString(const std::vector<T>* list) {
    return list ? detail::CollectionString(*list) : std::string();
}
template <class T>
void Print(const std::vector<T>* list) {
    Engine::Debug::Log(GetString(list));
}
}  // namespace ListExtension

namespace IEnumerableExtensions {
template <class T>
std::vector<T> Add(const std::vector<T>& bas, const T& newElem) {
    auto out = bas;
    out.push_back(newElem);
    return out;
}
// Returns 0 for a null or empty list too, so the result alone does not prove that an element
// exists there.
template <class T>
int32_t GetRandomIndex(const std::vector<T>* list) {
    if (!list || list->empty()) return 0;
    return Engine::Random::Range(0, static_cast<int32_t>(list->size()));
}
template <class T>
T GetRandomElement(const std::vector<T>* list) {
    if (!list || list->empty()) return T{};
    return (*list)[static_cast<size_t>(GetRandomIndex(list))];
}
namespace detail {
// Returns right after erase, which invalidates the iterator the loop would go on with.
template <class T>
void RemoveFirstEqual(std::vector<T>& list, const T& value) {
    for (auto it = list.begin(); it != list.end(); ++it)
        if (*it == value) {
            list.erase(it);
            return;
        }
}
}  // namespace detail
// Each match removes the first element equal to it, which may sit before i. The later equal one
// then moves to i - 1 and is tested next: removing 1 from {1, 2, 1} goes through {2, 1} to {2}. T
// needs an == that agrees with the filter, since equal elements stand in for each other.
template <class T>
std::vector<T>& RemoveFilter(std::vector<T>& list, const std::function<bool(const T&)>& filter) {
    for (size_t i = list.size(); i-- > 0;) {
        if (i >= list.size()) continue;
        T item = list[i];
        if (filter(item)) detail::RemoveFirstEqual(list, item);
    }
    return list;
}
// Replacements go to the end, not into the place of the match: replacing 2 with 9 in {1, 2, 3}
// gives {1, 3, 9}. Each removal is paired with one append, so the size stays the same, and a new
// element that matches the filter is not replaced again.
template <class T>
std::vector<T>& ReplaceFilter(std::vector<T>& list, const T& newElement,
                              const std::function<bool(const T&)>& filter) {
    size_t original = list.size();
    for (size_t i = original; i-- > 0;) {
        // Appended elements sit past the walk; removals before i shift it, so re-check bounds.
        if (i >= list.size()) continue;
        T item = list[i];
        if (filter(item)) {
            detail::RemoveFirstEqual(list, item);
            list.push_back(newElement);
        }
    }
    return list;
}
}  // namespace IEnumerableExtensions

namespace DictionnaryExtensions {
// With replace false, keys already in dict keep their value; with true they take the one from
// other.
template <class K, class V>
void Add(Platform::Dictionary<K, V>& dict, const Platform::Dictionary<K, V>& other, bool replace) {
    for (const auto& [k, v] : other) {
        if (!dict.ContainsKey(k))
            dict.Add(k, v);
        else if (replace)
            dict[k] = v;
    }
}
// Empties the lists but keeps their keys.
template <class K, class V>
void DeepClear(Platform::Dictionary<K, std::vector<V>>& dir) {
    for (auto& [k, list] : dir) list.clear();
}
// The earliest map wins for a repeated key: {a: 1} and {a: 2, b: 3} fuse to {a: 1, b: 3}.
template <class K, class V>
Platform::Dictionary<K, V> Fuse(const std::vector<Platform::Dictionary<K, V>>& maps) {
    Platform::Dictionary<K, V> out;
    for (const auto& m : maps)
        for (const auto& [k, v] : m)
            if (!out.ContainsKey(k)) out.Add(k, v);
    return out;
}
// Null gives empty text, while an empty map still gives the line with its type names.
template <class K, class V>
std::string GetString(const Platform::Dictionary<K, V>* dir) {
    if (!dir) return {};
    std::string out = "Directory<" + Extensions::detail::FullTypeName<K>() + ", " +
                      Extensions::detail::FullTypeName<V>() + "> :";
    for (const auto& [k, v] : *dir)
        out += "\nKey : " + Extensions::detail::ElementText(k) +
               " - Value : " + Extensions::detail::ElementText(v);
    return out;
}
}  // namespace DictionnaryExtensions

namespace EnumUtils {
template <class T>
std::vector<T> GetValues() {
    return Platform::EnumValues<T>::Get();
}
// The unnamed argument serves only to let the compiler deduce T; its value is ignored.
template <class T>
std::vector<T> GetEnumValues(T) {
    return GetValues<T>();
}
template <class T>
std::vector<T> GetValuesAsList() {
    return GetValues<T>();
}
// The index counts positions in the list of values, not the numeric values of the enumerators.
template <class T>
T LoopElement(int32_t index) {
    const auto& values = Platform::EnumValues<T>::Get();
    Extensions::detail::CheckIndex(values.size(), index);
    return values[static_cast<size_t>(index) % values.size()];
}
template <class T>
T RandomElement() {
    const auto& values = Platform::EnumValues<T>::Get();
    int32_t i = Engine::Random::Range(0, static_cast<int32_t>(values.size()));
    // Stops an enumeration without values before the indexing below.
    Extensions::detail::CheckIndex(values.size(), i);
    return values[static_cast<size_t>(i)];
}
// Requires every bit of flag: 6 has flag 2, but not flag 3, since 6 & 3 is 2. A flag of 0 gives
// true for any value.
inline bool HasFlag(int32_t me, int32_t flag) {
    return (me & flag) == flag;
}
}  // namespace EnumUtils

}  // namespace Pelnor::Tools::Extensions
