/*
 * Keeps an object's members in one list whose positions stay fixed: removal empties a place, and a
 * later `Append` fills it again. `Find` scans the list or, once a hash table has been built,
 * probes that table, so code that adds or removes a member must keep the table in step. Writes by
 * key go through `Put`, bulk loading through `Adopt`. Changes to members raise `version`, which
 * iterators compare before they read or step.
 */
#include "foundation/json/JSONObject.h"

#include <bit>
#include <functional>

#include "foundation/json/JSONLazyCreator.h"
#include "foundation/json/JSONString.h"
#include "foundation/json/JSONText.h"
#include "platform/core/Exceptions.h"

namespace Pelnor::Libs::JSON {

namespace {
// Below this many members a scan of the keys is faster than hashing.
constexpr size_t kIndexFrom = 16;

size_t HashKey(std::string_view key) {
    return std::hash<std::string_view>()(key);
}
}  // namespace

// Made on the first removal or when the object grows past `kIndexFrom`, so small objects that only
// grow do without it. `table` may be empty while `freePlaces` is in use.
struct JSONObject::Extra {
    std::vector<uint32_t> table;  // open addressing over member positions + 1; 0 is an empty bucket
    std::vector<uint32_t> freePlaces;
};

// A parsed object is made with room for exactly its members, so it takes one block.
template <uint32_t N>
class SizedObject final : public JSONObject {
public:
    SizedObject() noexcept : JSONObject(room, N) {}
    // `room` ends with this class, before the base destructor runs, so members living in it must
    // be released here.
    ~SizedObject() override { ReleaseMembers(); }

private:
    alignas(detail::Member) unsigned char room[N * sizeof(detail::Member)];
};

JSONObject::JSONObject() noexcept : JSONNode(detail::Kind::Object) {}
JSONObject::JSONObject(void* room, uint32_t n) noexcept : JSONNode(detail::Kind::Object) {
    members.UseRoom(room, n);
}

JSONObject::~JSONObject() {
    ReleaseMembers();
}

void JSONObject::ReleaseMembers() noexcept {
    detail::ReleaseDeferred(members.data(), members.data() + members.size());
    members.Reset();
}

size_t JSONObject::Live() const noexcept {
    return members.size() - (extra ? extra->freePlaces.size() : 0);
}

std::shared_ptr<JSONNode> NodeAccess::NewObject(size_t n, detail::NodeArena& arena) {
    return detail::MakeWithRoom<SizedObject, JSONObject>(n, arena);
}

int64_t JSONObject::Find(std::string_view key) const {
    if (extra && !extra->table.empty()) {
        size_t mask = extra->table.size() - 1;
        // The table size is a power of two, so the mask wraps the probe. At most half the buckets
        // are filled, so an absent key reaches an empty one and the loop ends.
        for (size_t b = HashKey(key) & mask;; b = (b + 1) & mask) {
            uint32_t entry = extra->table[b];
            if (entry == 0) return -1;
            if (members[entry - 1].key == key) return entry - 1;
        }
    }
    for (size_t i = 0; i < members.size(); ++i)
        if (members[i].key == key && !members[i].Empty()) return static_cast<int64_t>(i);
    return -1;
}

void JSONObject::Rehash(size_t tableSize) {
    extra->table.assign(tableSize, 0);
    for (size_t i = 0; i < members.size(); ++i)
        if (!members[i].Empty()) IndexInsert(i);
}

void JSONObject::IndexInsert(size_t position) {
    auto& table = extra->table;
    size_t mask = table.size() - 1;
    size_t b = HashKey(members[position].key.View()) & mask;
    while (table[b] != 0) b = (b + 1) & mask;
    table[b] = static_cast<uint32_t>(position + 1);
}

// Hashes the member's key, so it must run before the key is reset. The position must be in the
// table, as the first walk stops only on its entry.
void JSONObject::IndexErase(size_t position) {
    auto& table = extra->table;
    size_t mask = table.size() - 1;
    size_t b = HashKey(members[position].key.View()) & mask;
    while (table[b] != position + 1) b = (b + 1) & mask;
    // Backward-shift deletion keeps every probe chain unbroken without tombstones.
    for (size_t next = (b + 1) & mask; table[next] != 0; next = (next + 1) & mask) {
        size_t home = HashKey(members[table[next] - 1].key.View()) & mask;
        // An entry may fill the hole only if its home does not lie after the hole on the way to
        // `next`. With the hole at 5 and `next` at 7, home 4 moves but home 6 stays, since a probe
        // from 6 never looks at 5. The second form covers a wrapped chain: hole 62, `next` 1, home
        // 60 moves, home 63 stays.
        bool movable = (next > b) ? (home <= b || home > next) : (home <= b && home > next);
        if (movable) {
            table[b] = table[next];
            b = next;
        }
    }
    table[b] = 0;
}

void JSONObject::Append(std::string_view key, detail::Slot value) {
    size_t position;
    if (extra && !extra->freePlaces.empty()) {
        position = extra->freePlaces.back();
        extra->freePlaces.pop_back();
        members[position] = Member(key, std::move(value));
    } else {
        position = members.size();
        members.emplace_back(key, std::move(value));
    }
    ++version;
    size_t count = Live();
    if (count > kIndexFrom) {
        if (!extra) extra = std::make_unique<Extra>();
        // The new member is already in the list, so a rehash enters it too and `IndexInsert` must
        // not run as well. The 17th member gives 2 * 17 = 34 and a table of 64, which lasts until
        // the 33rd needs 66 and gets 128.
        if (extra->table.size() < 2 * count)
            Rehash(std::bit_ceil(2 * count));
        else
            IndexInsert(position);
    } else if (extra && !extra->table.empty()) {
        // Removals may have brought the count back down, but `Find` uses the table as long as it
        // exists, so the member must still be entered.
        IndexInsert(position);
    }
}

bool JSONObject::Overwrite(int64_t found, detail::Slot& value) {
    if (found < 0) return false;
    detail::Slot old = members[static_cast<size_t>(found)].Exchange(value);
    ++version;
    detail::ReleaseDeferred(&old, &old + 1);
    return true;
}

void JSONObject::Put(std::string_view key, detail::Slot value) {
    // `Overwrite` takes the value only when there is a member to replace, so after false it is
    // still whole for `Append`.
    if (!Overwrite(Find(key), value)) Append(key, std::move(value));
}

void JSONObject::Adopt(Member* from, size_t n) {
    members.reserve(n);
    if (n > kIndexFrom) {
        extra = std::make_unique<Extra>();
        extra->table.assign(std::bit_ceil(2 * n), 0);
    }
    for (size_t i = 0; i < n; ++i) {
        int64_t found = -1;
        if (extra) {
            found = Find(from[i].key.View());
        } else {
            // Without a table there are at most 16 members, so comparing pairs stays cheap. For
            // keys a, b, a the third finds place 0 and only its value is overwritten.
            for (size_t j = 0; j < members.size(); ++j)
                if (members[j].key == from[i].key) {
                    found = static_cast<int64_t>(j);
                    break;
                }
        }
        if (found >= 0) {
            detail::Slot value;
            value.Assign(from[i]);
            Overwrite(found, value);
            continue;
        }
        members.push_back(std::move(from[i]));
        if (extra) IndexInsert(members.size() - 1);
    }
    ++version;
}

int64_t JSONObject::Position(int32_t index) const {
    if (index < 0 || static_cast<size_t>(index) >= Live()) return -1;
    // With no freed places an index is the position itself. Otherwise live members are counted:
    // with place 1 of 3 freed, index 1 gives position 2.
    if (Live() == members.size()) return index;
    int32_t seen = 0;
    for (size_t i = 0; i < members.size(); ++i) {
        if (members[i].Empty()) continue;
        if (seen++ == index) return static_cast<int64_t>(i);
    }
    return -1;
}

void JSONObject::Add(std::string_view aKey, const JSONNodePtr& aItem) {
    // A dropped item is not an error, and a member already under the key keeps its value.
    if (IsNullLike(aItem.get()) || aKey.empty()) return;
    // Only strings and records can have an empty text form; containers, numbers and bools never do.
    if (aItem->kind == detail::Kind::String && static_cast<const JSONString&>(*aItem).Text().empty()) return;
    if (aItem->kind == detail::Kind::Record && ToText(aItem).empty()) return;
    Put(aKey, detail::Slot(aItem));
}

JSONNodePtr JSONObject::Remove(std::string_view aKey) {
    int64_t found = Find(aKey);
    if (found < 0) return nullptr;
    size_t position = static_cast<size_t>(found);
    if (extra && !extra->table.empty()) IndexErase(position);
    JSONNodePtr value(members[position].Box());
    members[position].Clear();
    members[position].key = detail::SmallText<14>();
    if (!extra) extra = std::make_unique<Extra>();
    extra->freePlaces.push_back(static_cast<uint32_t>(position));
    ++version;
    return value;
}

JSONNodePtr JSONObject::Remove(int32_t aIndex) {
    int64_t position = Position(aIndex);
    if (position < 0) return nullptr;
    // Copied because the other `Remove` resets the member's key, which a view would point into.
    std::string key(members[static_cast<size_t>(position)].key.View());
    return Remove(std::string_view(key));
}

JSONNodePtr JSONObject::GetAt(const JSONNodePtr&, int32_t aIndex) {
    int64_t position = Position(aIndex);
    if (position < 0) return nullptr;
    return JSONNodePtr(members[static_cast<size_t>(position)].Box());
}

void JSONObject::SetAt(int32_t aIndex, const JSONNodePtr& value) {
    if (IsNullLike(value.get())) return;
    int64_t position = Position(aIndex);
    if (position < 0) return;
    detail::Slot fresh(value);
    detail::Slot old = members[static_cast<size_t>(position)].Exchange(fresh);
    ++version;
    detail::ReleaseDeferred(&old, &old + 1);
}

JSONNodePtr JSONObject::GetKey(const JSONNodePtr& self, std::string_view aKey) {
    int64_t found = Find(aKey);
    if (found >= 0) return JSONNodePtr(members[static_cast<size_t>(found)].Box());
    // Reading a missing key does not add it: the caller gets a `JSONLazyCreator` made from this
    // object and the key, not null.
    return JSONNodePtr(std::make_shared<JSONLazyCreator>(self, std::string(aKey)));
}

void JSONObject::SetKey(std::string_view aKey, const JSONNodePtr& value) {
    if (IsNullLike(value.get())) return;
    Put(aKey, detail::Slot(value));
}

JSONObjectPtr JSONObject::AsObject(const JSONNodePtr& self) {
    return JSONObjectPtr(
        std::static_pointer_cast<JSONObject>(static_cast<const std::shared_ptr<JSONNode>&>(self)));
}

// ---- enumeration ----------------------------------------------------------------------------

JSONObject::iterator::iterator(const JSONObject* object, size_t position)
    : object(object), position(position), version(object->version) {
    // Moves `begin()` past freed places at the front; with every place freed it equals `end()`.
    SkipFree();
}

void JSONObject::iterator::SkipFree() {
    while (position < object->members.size() && object->members[position].Empty()) ++position;
}

// Overwriting a value counts as a change too, so assigning to a member inside a loop makes the
// next step throw.
void JSONObject::iterator::Check() const {
    if (object->version != version)
        throw Platform::InvalidOperationException(
            "Collection was modified; enumeration operation may not execute.");
}

JSONObject::iterator::value_type JSONObject::iterator::operator*() const {
    Check();
    auto& member = const_cast<JSONObject*>(object)->members[position];
    key.assign(member.key.View());
    return value_type(key, JSONNodePtr(member.Box()));
}

const std::string& JSONObject::iterator::Key() const {
    Check();
    key.assign(object->members[position].key.View());
    return key;
}

JSONObject::iterator& JSONObject::iterator::operator++() {
    Check();
    ++position;
    SkipFree();
    return *this;
}

}  // namespace Pelnor::Libs::JSON
