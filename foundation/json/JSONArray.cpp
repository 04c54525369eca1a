/*
 * Holds a JSON array's items in one of two layouts: value slots with a tag each, or, for a list of
 * numbers, bare doubles without tags. NewArray picks the layout and the room, and Adopt moves the
 * items in. The first Push or in-range SetAt turns doubles into tagged slots through Unpack.
 * Capacity counts doubles in one layout and slots in the other, so the numbers flag decides how
 * items may be read. Push, Adopt, Remove and SetAt raise version, which begin passes to its
 * iterator.
 */
#include "foundation/json/JSONArray.h"

#include <algorithm>
#include <cassert>
#include <new>
#include <type_traits>

#include "foundation/json/JSONLazyCreator.h"
#include "foundation/json/JSONNumber.h"
#include "foundation/json/JSONString.h"
#include "foundation/json/JSONText.h"

namespace Pelnor::Libs::JSON {

namespace {

// One raw block: n values, then n tags right behind them, so a single delete frees both. Nothing
// is initialised; a tag must be set before its slot is used.
detail::ValueBits* NewBlock(size_t n) {
    return static_cast<detail::ValueBits*>(
        ::operator new((sizeof(detail::ValueBits) + sizeof(detail::SlotTag)) * n));
}

// A parsed array is made with room for its items, so a small one takes one block.
template <uint32_t N>
class SizedArray final : public JSONArray {
public:
    SizedArray() noexcept : JSONArray(room, N) {}
    // The room dies with this class, before the base destructor runs, so the items must go here.
    // ReleaseItems leaves an empty local array, and the base's second call then finds nothing to
    // do.
    ~SizedArray() override { ReleaseItems(); }

private:
    // The items beyond the two the array's own fields hold, then all the tags.
    static constexpr size_t kAll = N * (sizeof(detail::ValueBits) + sizeof(detail::SlotTag));
    static constexpr size_t kOwn = sizeof(detail::ValueBits) * 2;
    alignas(detail::ValueBits) unsigned char room[kAll > kOwn ? kAll - kOwn : 1];
};

// A parsed number list with room for N doubles, more than its own fields hold.
template <uint32_t N>
class SizedNumbers final : public JSONArray {
public:
    SizedNumbers() noexcept : JSONArray(room, N, true) {}
    ~SizedNumbers() override { ReleaseItems(); }

private:
    static constexpr size_t kOwn = sizeof(double) * 4;
    static_assert(N * sizeof(double) > kOwn);
    alignas(double) unsigned char room[N * sizeof(double) - kOwn];
};

// Up to four numbers fit in a plain array's own fields.
template <uint32_t N>
using SizedNumbersOrPlain = std::conditional_t<(N > 4), SizedNumbers<N>, JSONArray>;

}  // namespace

JSONArray::JSONArray(void* room, uint32_t n, bool numbers) noexcept
    : JSONNode(detail::Kind::Array), capacity(n), onHeap(0), numbers(numbers ? 1 : 0) {
    // The items run on from the fields into the room, so the room must follow them directly.
    assert(static_cast<unsigned char*>(room) == reinterpret_cast<unsigned char*>(&storage) + sizeof(storage));
    (void)room;
}

JSONArray::~JSONArray() {
    ReleaseItems();
}

void JSONArray::ReleaseItems() noexcept {
    if (!numbers) detail::ReleaseDeferred(Values(), Tags(), size);  // also clears the items
    size = 0;
    if (onHeap) ::operator delete(numbers ? static_cast<void*>(storage.heapNumbers) : storage.heap);
    capacity = kLocal;
    onHeap = 0;
    numbers = 0;
}

std::shared_ptr<JSONNode> NodeAccess::NewArray(size_t n, bool numbers, detail::NodeArena& arena) {
    if (numbers) {
        std::shared_ptr<JSONNode> node;
        if (n <= JSONArray::kLocalNumbers)
            node = arena.Make<JSONArray>();  // room in its own fields
        else
            node = detail::MakeWithRoom<SizedNumbersOrPlain, JSONArray>(n, arena);
        auto& array = static_cast<JSONArray&>(*node);
        // The sized types set the flag in their constructor; a plain array needs it here, with
        // capacity counted in doubles, before Adopt runs.
        if (!array.numbers) {  // a plain array: its own fields, or a heap block sized by Adopt
            array.numbers = 1;
            array.capacity = JSONArray::kLocalNumbers;
        }
        return node;
    }
    if (n <= JSONArray::kLocal) return arena.Make<JSONArray>();  // room in its own fields
    return detail::MakeWithRoom<SizedArray, JSONArray>(n, arena);
}

// Must run before slots are written, since packed doubles have no tags. When the slots go to the
// heap, the new capacity equals the item count, so the next Push grows the block.
void JSONArray::Unpack() {
    if (!numbers) return;
    const uint32_t n = size;
    const double* from = Numbers();
    void* oldHeap = onHeap ? storage.heapNumbers : nullptr;
    if (n > kLocal) {
        detail::ValueBits* fresh = NewBlock(n);
        auto* freshTags = reinterpret_cast<detail::SlotTag*>(fresh + n);
        for (uint32_t i = 0; i < n; ++i) {
            fresh[i].SetNumber(from[i]);
            freshTags[i] = detail::SlotTag::Number;
        }
        storage.heap = fresh;  // over the first doubles, which are copied by now
        capacity = n;
        onHeap = 1;
    } else {
        // Slots and doubles share the same bytes here, so writing slots in place could destroy
        // doubles not yet read; the copy prevents that.
        double kept[kLocal];
        std::copy(from, from + n, kept);
        for (uint32_t i = 0; i < n; ++i) {
            storage.local[i].SetNumber(kept[i]);
            localTags[i] = detail::SlotTag::Number;
        }
        capacity = kLocal;
        onHeap = 0;
    }
    numbers = 0;
    ::operator delete(oldHeap);
}

// Doubles the room, to at least minimum and at least 4 slots: capacity 2 becomes 4, and 5 becomes
// 10. Works on tagged slots only, which Push makes sure of by unpacking first.
void JSONArray::Grow(uint32_t minimum) {
    uint32_t next = capacity * 2;
    if (next < minimum) next = minimum;
    if (next < 4) next = 4;
    detail::ValueBits* fresh = NewBlock(next);
    auto* freshTags = reinterpret_cast<detail::SlotTag*>(fresh + next);
    detail::ValueBits* old = Values();
    detail::SlotTag* oldTags = Tags();
    for (uint32_t i = 0; i < size; ++i) {
        fresh[i].MoveFrom(old[i], oldTags[i]);
        freshTags[i] = oldTags[i];
    }
    // The values have moved out, so the old block is freed without releasing them. storage.heap
    // may be set only now, as it overlies the local slots just read.
    if (onHeap) ::operator delete(storage.heap);
    storage.heap = fresh;
    capacity = next;
    onHeap = 1;
}

void JSONArray::Push(detail::Slot value) {
    Unpack();
    if (size == capacity) Grow(size + 1);
    Tags()[size] = detail::SlotTag::Empty;
    Item(size).Assign(value);
    ++size;
    ++version;
}

// Moves n slots in from index 0 and leaves the sources tagged Empty, as the array now owns their
// values. The array must be empty: earlier items would be overwritten, not released. With the
// numbers flag set, each slot must hold an inline number, as no tag is checked.
void JSONArray::Adopt(detail::Slot* slots, size_t n) {
    if (numbers) {
        if (n > capacity) {
            storage.heapNumbers = static_cast<double*>(::operator new(sizeof(double) * n));
            capacity = static_cast<uint32_t>(n);
            onHeap = 1;
        }
        double* values = Numbers();
        for (size_t i = 0; i < n; ++i) {
            values[i] = slots[i].InlineNumber();
            slots[i].TagRef() = detail::SlotTag::Empty;
        }
        size = static_cast<uint32_t>(n);
        ++version;
        return;
    }
    if (n > capacity) {
        if (onHeap) ::operator delete(storage.heap);
        storage.heap = NewBlock(n);
        capacity = static_cast<uint32_t>(n);
        onHeap = 1;
    }
    detail::ValueBits* bits = Values();
    detail::SlotTag* tags = Tags();
    for (size_t i = 0; i < n; ++i) {
        detail::SlotTag tag = slots[i].TagRef();
        bits[i].MoveFrom(slots[i].Bits(), tag);
        tags[i] = tag;
        slots[i].TagRef() = detail::SlotTag::Empty;
    }
    size = static_cast<uint32_t>(n);
    ++version;
}

void JSONArray::Add(std::string_view, const JSONNodePtr& aItem) {
    if (IsNullLike(aItem.get())) return;
    Push(detail::Slot(aItem));
}

// Removing index 1 of [a, b, c] moves c into b's place and clears the last one. An index out of
// range gives null and changes nothing.
JSONNodePtr JSONArray::Remove(int32_t aIndex) {
    if (aIndex < 0 || static_cast<uint32_t>(aIndex) >= size) return nullptr;
    JSONNodePtr item(BoxAt(static_cast<uint32_t>(aIndex)));
    for (uint32_t i = static_cast<uint32_t>(aIndex); i + 1 < size; ++i) {
        detail::SlotRef next = Item(i + 1);
        Item(i).Assign(next);
    }
    // Cleared while still counted: ReleaseItems stops at size and would miss a value left beyond
    // it.
    Item(size - 1).Clear();
    --size;
    ++version;
    return item;
}

bool JSONArray::Contains(const JSONNodePtr& node) const {
    // An in-place item stands for a node that is not `node` itself, and is compared by its kind's
    // `Equals`: a number with a number node, a text with a string node; a bool equals no node.
    if (numbers) {
        auto* number = dynamic_cast<const JSONNumber*>(node.get());
        return number && std::find(Numbers(), Numbers() + size, number->Data()) != Numbers() + size;
    }
    for (uint32_t i = 0; i < size; ++i) {
        detail::SlotRef s = Item(i);
        switch (s.GetTag()) {
            case detail::SlotTag::Node:
                if (s.Node()->EqualsNode(node.get())) return true;
                break;
            case detail::SlotTag::Number:
                if (auto* number = dynamic_cast<const JSONNumber*>(node.get());
                    number && number->Data() == s.InlineNumber())
                    return true;
                break;
            case detail::SlotTag::Text:
                if (auto* text = dynamic_cast<const JSONString*>(node.get());
                    text && text->Text() == s.InlineText())
                    return true;
                break;
            default:
                break;
        }
    }
    return false;
}

JSONChildren::iterator JSONArray::begin() {
    return JSONChildren::iterator(this, 0, version);
}
JSONChildren::iterator JSONArray::end() {
    return JSONChildren::iterator(nullptr, size, 0);
}

// A missing index does not fail: the caller gets a lazy node made with self, and the array's items
// stay unchanged.
JSONNodePtr JSONArray::GetAt(const JSONNodePtr& self, int32_t aIndex) {
    if (aIndex < 0 || static_cast<uint32_t>(aIndex) >= size)
        return JSONNodePtr(std::make_shared<JSONLazyCreator>(self));
    return JSONNodePtr(BoxAt(static_cast<uint32_t>(aIndex)));
}

void JSONArray::SetAt(int32_t aIndex, const JSONNodePtr& value) {
    if (IsNullLike(value.get())) return;
    // Any index outside the array appends: SetAt(9, x) on two items stores x at index 2.
    if (aIndex < 0 || static_cast<uint32_t>(aIndex) >= size) {
        Push(detail::Slot(value));
        return;
    }
    Unpack();
    detail::Slot fresh(value), old;
    detail::SlotRef item = Item(static_cast<uint32_t>(aIndex));
    // The old value is held until the new one is in place and released last, so whatever its
    // release sets off meets a finished array.
    old.Assign(item);
    item.Assign(fresh);
    ++version;
    detail::ReleaseDeferred(&old, &old + 1);
}

JSONNodePtr JSONArray::GetKey(const JSONNodePtr& self, std::string_view) {
    return JSONNodePtr(std::make_shared<JSONLazyCreator>(self));
}

void JSONArray::SetKey(std::string_view, const JSONNodePtr& value) {
    if (IsNullLike(value.get())) return;
    Push(detail::Slot(value));
}

// self must be the handle of an array, as the cast is unchecked; the result shares its count.
JSONArrayPtr JSONArray::AsArray(const JSONNodePtr& self) {
    return JSONArrayPtr(
        std::static_pointer_cast<JSONArray>(static_cast<const std::shared_ptr<JSONNode>&>(self)));
}

}  // namespace Pelnor::Libs::JSON
