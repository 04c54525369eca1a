// foundation/json/JSONArray.h
// A JSON array: items in order. Null-like items are dropped; an index write beyond the end (or
// negative) appends; reads outside the range give a placeholder.
//
//   JSONArrayPtr a = JSONNode::Parse("[1,2]").AsArray();
//   a->Add(3);                       // [1,2,3]
//   for (JSONNodePtr item : *a) { ... }
#pragma once
#include "foundation/json/JSONNode.h"
#include "foundation/json/JSONSlot.h"

namespace Pelnor::Libs::JSON {

class JSONArray : public JSONNode {
public:
    JSONArray() noexcept : JSONNode(detail::Kind::Array), capacity(kLocal), onHeap(0), numbers(0) {}
    ~JSONArray() override;

    std::string Value() const override { return ToString(); }
    int32_t Count() const override { return static_cast<int32_t>(size); }
    bool IsArray() const override { return true; }
    using JSONNode::Add;
    void Add(std::string_view aKey, const JSONNodePtr& aItem) override;
    using JSONNode::Remove;
    JSONNodePtr Remove(int32_t aIndex) override;

    // True when an item equals the node by the item's `Equals`.
    bool Contains(const JSONNodePtr& node) const;
    bool Inline() const { return inlineText; }
    void SetInline(bool value) { inlineText = value; }

    // The items, in order; changing the array while enumerating throws InvalidOperationException.
    JSONChildren::iterator begin();
    JSONChildren::iterator end();

protected:
    JSONNodePtr GetAt(const JSONNodePtr& self, int32_t aIndex) override;
    void SetAt(int32_t aIndex, const JSONNodePtr& value) override;
    JSONNodePtr GetKey(const JSONNodePtr& self, std::string_view aKey) override;
    void SetKey(std::string_view aKey, const JSONNodePtr& value) override;
    JSONArrayPtr AsArray(const JSONNodePtr& self) override;

    // An array with room for `n` (more than two) items in the node itself: its own fields and
    // `room`, the bytes of a derived node that follow them. A number list (`numbers`) counts its
    // room in plain doubles.
    JSONArray(void* room, uint32_t n, bool numbers = false) noexcept;
    // Releases the items (before a derived node's room goes).
    void ReleaseItems() noexcept;

private:
    static constexpr uint32_t kLocal = 2;  // pairs, the commonest small arrays, need no room of their own
    static constexpr uint32_t kLocalNumbers = 4;  // a number list keeps this many in its own fields

    // The items' bits and their tags: up to two in the node's own fields; more in those fields and
    // on into a derived node's room, which follows them directly, or in a heap block (the bits,
    // then the tags, in both).
    detail::ValueBits* Values() const noexcept {
        return onHeap ? storage.heap : reinterpret_cast<detail::ValueBits*>(const_cast<Storage*>(&storage));
    }
    detail::SlotTag* Tags() const noexcept {
        return capacity <= kLocal ? const_cast<detail::SlotTag*>(localTags)
                                  : reinterpret_cast<detail::SlotTag*>(Values() + capacity);
    }
    // Only for an array that is not a number list.
    detail::SlotRef Item(uint32_t i) const noexcept { return detail::SlotRef(Values() + i, Tags() + i); }
    // A number list's doubles: in the node's own fields and on into a derived node's room, or in a
    // heap block.
    double* Numbers() const noexcept {
        return onHeap ? storage.heapNumbers : reinterpret_cast<double*>(const_cast<Storage*>(&storage));
    }
    // Turns a number list into items (before anything is boxed, replaced or added).
    void Unpack();
    // The item at `i` (< size) as a node, made once and kept.
    const std::shared_ptr<JSONNode>& BoxAt(uint32_t i) {
        Unpack();
        return Item(i).Box();
    }
    void Push(detail::Slot value);
    void Grow(uint32_t minimum);
    // Takes `n` slots (moved from) as the whole content; the array must be empty. Inline numbers
    // only (the coordinate lists of a numeric document) make a number list where the array is one.
    void Adopt(detail::Slot* slots, size_t n);

    uint32_t size = 0;
    uint32_t capacity : 30;
    uint32_t onHeap : 1;   // the items are in `storage.heap` (or `heapNumbers`), a block of our own
    uint32_t numbers : 1;  // a number list: every item a number, kept as a plain double
    union Storage {
        detail::ValueBits* heap;
        double* heapNumbers;
        detail::ValueBits local[kLocal];
    } storage;  // the last field: a derived node's room goes on from here
    static_assert(sizeof(Storage) == kLocalNumbers * sizeof(double));

    friend class JSONChildren;
    friend struct NodeAccess;
};

}  // namespace Pelnor::Libs::JSON
