// foundation/json/JSONSlot.h
// Internal to the JSON model: how containers hold their keys and children. A child is a node, or a
// number, bool or text kept in place until someone asks for it as a node, so a parsed tree spends
// no allocation on its scalars and short texts. Nothing here is part of the model's interface.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <string_view>
#include <utility>

#include "foundation/json/JSONArena.h"
#include "foundation/json/JSONNode.h"

namespace Pelnor::Libs::JSON::detail {

// A text of up to N bytes stored in place, or a pointer to one heap block (its size, then its bytes).
// Unused bytes of an in-place text are zero, so two in-place texts are equal when their bytes are.
template <size_t N>
class SmallText {
    static_assert(N >= sizeof(void*) && N < 0xFF, "room for a block pointer and a size byte");

public:
    SmallText() noexcept { Clear(); }
    explicit SmallText(std::string_view text) { Assign(text); }
    SmallText(SmallText&& other) noexcept { TakeFrom(other); }
    SmallText& operator=(SmallText&& other) noexcept {
        if (this != &other) {
            Release();
            TakeFrom(other);
        }
        return *this;
    }
    SmallText(const SmallText&) = delete;
    SmallText& operator=(const SmallText&) = delete;
    ~SmallText() { Release(); }

    std::string_view View() const noexcept {
        if (info != kHeap) return std::string_view(reinterpret_cast<const char*>(bytes), info);
        const Block* block = HeapBlock();
        return std::string_view(block->Data(), block->size);
    }
    size_t Size() const noexcept { return info != kHeap ? info : HeapBlock()->size; }
    bool operator==(const SmallText& other) const noexcept {
        if (info != kHeap && other.info != kHeap)
            return info == other.info && std::memcmp(bytes, other.bytes, N) == 0;
        return View() == other.View();
    }
    bool operator==(std::string_view text) const noexcept { return View() == text; }

private:
    static constexpr unsigned char kHeap = 0xFF;
    struct Block {
        size_t size;
        const char* Data() const noexcept { return reinterpret_cast<const char*>(this + 1); }
        char* Data() noexcept { return reinterpret_cast<char*>(this + 1); }
    };

    void Clear() noexcept {
        std::memset(bytes, 0, N);
        info = 0;
    }
    // Takes the other's text (in place or its block) and leaves it empty.
    void TakeFrom(SmallText& other) noexcept {
        std::memcpy(bytes, other.bytes, N);
        info = other.info;
        other.Clear();
    }
    void Assign(std::string_view text) {
        if (text.size() <= N) {
            std::memset(bytes, 0, N);
            if (!text.empty()) std::memcpy(bytes, text.data(), text.size());
            info = static_cast<unsigned char>(text.size());
            return;
        }
        auto* block = static_cast<Block*>(::operator new(sizeof(Block) + text.size()));
        block->size = text.size();
        std::memcpy(block->Data(), text.data(), text.size());
        std::memset(bytes, 0, N);
        std::memcpy(bytes, &block, sizeof(block));  // NOLINT(bugprone-sizeof-expression): the pointer itself
        info = kHeap;
    }
    Block* HeapBlock() const noexcept {
        Block* block;
        std::memcpy(&block, bytes, sizeof(block));  // NOLINT(bugprone-sizeof-expression): the pointer itself
        return block;
    }
    void Release() noexcept {
        if (info == kHeap) ::operator delete(HeapBlock());
    }

    unsigned char bytes[N];
    unsigned char info;  // the in-place size, or kHeap
};

// The bits of a child without its kind: a node, a number, a bool or a text (up to 15 bytes in
// place, longer ones in a heap block of their own). Whoever holds the bits keeps their tag beside
// them (a slot, or an object member between its key and its value) and passes it to every operation.
class ValueBits {
public:
    using InlineString = SmallText<15>;
    static_assert(sizeof(std::shared_ptr<JSONNode>) <= sizeof(InlineString));
    static_assert(alignof(InlineString) == 1);

    void SetNode(std::shared_ptr<JSONNode>&& node) noexcept {
        new (bytes) std::shared_ptr<JSONNode>(std::move(node));
    }
    void SetNumber(double value) noexcept { std::memcpy(bytes, &value, sizeof(value)); }
    void SetBool(bool value) noexcept { bytes[0] = value ? 1 : 0; }
    void SetText(std::string_view text) { new (bytes) InlineString(text); }

    // Takes the bits of `other` (of kind `tag`) into these, which hold nothing.
    void MoveFrom(ValueBits& other, SlotTag tag) noexcept {
        switch (tag) {
            case SlotTag::Node:
                new (bytes) std::shared_ptr<JSONNode>(std::move(other.NodePtr()));
                other.NodePtr().~shared_ptr();
                break;
            case SlotTag::Text:
                new (bytes) InlineString(std::move(other.String()));
                other.String().~InlineString();
                break;
            default:
                std::memcpy(bytes, other.bytes, sizeof(double));
                break;
        }
    }
    void Destroy(SlotTag tag) noexcept {
        if (tag == SlotTag::Node)
            NodePtr().~shared_ptr();
        else if (tag == SlotTag::Text)
            String().~InlineString();
    }

    double Number() const noexcept {
        double value;
        std::memcpy(&value, bytes, sizeof(value));
        return value;
    }
    bool Bool() const noexcept { return bytes[0] != 0; }
    std::string_view Text() const noexcept { return String().View(); }
    std::shared_ptr<JSONNode>& NodePtr() noexcept {
        return *std::launder(reinterpret_cast<std::shared_ptr<JSONNode>*>(bytes));
    }
    const std::shared_ptr<JSONNode>& NodePtr() const noexcept {
        return *std::launder(reinterpret_cast<const std::shared_ptr<JSONNode>*>(bytes));
    }

private:
    InlineString& String() noexcept { return *std::launder(reinterpret_cast<InlineString*>(bytes)); }
    const InlineString& String() const noexcept {
        return *std::launder(reinterpret_cast<const InlineString*>(bytes));
    }

    alignas(std::shared_ptr<JSONNode>) unsigned char bytes[sizeof(InlineString)];
};

// The reads and changes of a child, over its bits and its tag wherever the holder keeps them.
// `D` gives `Bits()` and `TagRef()`.
template <class D>
class SlotAccess {
public:
    using Tag = SlotTag;

    Tag GetTag() const noexcept { return Self().TagRef(); }
    bool Empty() const noexcept { return GetTag() == Tag::Empty; }
    bool IsNode() const noexcept { return GetTag() == Tag::Node; }
    bool IsInline() const noexcept { return GetTag() > Tag::Node; }
    bool IsInlineNumber() const noexcept { return GetTag() == Tag::Number; }
    bool IsInlineBool() const noexcept { return GetTag() == Tag::Bool; }
    bool IsInlineText() const noexcept { return GetTag() == Tag::Text; }
    double InlineNumber() const noexcept { return Self().Bits().Number(); }
    bool InlineBool() const noexcept { return Self().Bits().Bool(); }
    std::string_view InlineText() const noexcept { return Self().Bits().Text(); }
    // The node; only for a node slot.
    JSONNode* Node() const noexcept { return Self().Bits().NodePtr().get(); }
    // The kind this child presents, in place or not (not for an empty slot).
    Kind KindOf() const noexcept;
    // The child as a node, made once from an in-place value and kept (no node for an empty slot).
    const std::shared_ptr<JSONNode>& Box();
    // Moves the node out of a node slot, leaving it empty.
    std::shared_ptr<JSONNode> TakeNode() noexcept {
        std::shared_ptr<JSONNode> node = std::move(Self().Bits().NodePtr());
        Clear();
        return node;
    }
    // Replaces the child with `other`'s, leaving `other` empty.
    template <class E>
    void Assign(SlotAccess<E>& other) noexcept {
        auto& from = static_cast<E&>(other);
        if (static_cast<const void*>(&Self().Bits()) == static_cast<const void*>(&from.Bits())) return;
        Clear();
        Self().Bits().MoveFrom(from.Bits(), from.TagRef());
        Self().TagRef() = from.TagRef();
        from.TagRef() = Tag::Empty;
    }
    void Clear() noexcept {
        Self().Bits().Destroy(GetTag());
        Self().TagRef() = Tag::Empty;
    }

private:
    D& Self() noexcept { return static_cast<D&>(*this); }
    const D& Self() const noexcept { return static_cast<const D&>(*this); }
};

// A child on its own (array items, values on their way into a container): its bits and its tag.
class Slot : public SlotAccess<Slot> {
public:
    Slot() noexcept = default;
    Slot(std::shared_ptr<JSONNode> node) noexcept {
        if (node) {
            bits.SetNode(std::move(node));
            tag = Tag::Node;
        }
    }
    static Slot Number(double value) noexcept {
        Slot s;
        s.bits.SetNumber(value);
        s.tag = Tag::Number;
        return s;
    }
    static Slot Bool(bool value) noexcept {
        Slot s;
        s.bits.SetBool(value);
        s.tag = Tag::Bool;
        return s;
    }
    static Slot Text(std::string_view text) {
        Slot s;
        s.bits.SetText(text);
        s.tag = Tag::Text;
        return s;
    }

    Slot(Slot&& other) noexcept : tag(other.tag) {
        bits.MoveFrom(other.bits, tag);
        other.tag = Tag::Empty;
    }
    Slot& operator=(Slot&& other) noexcept {
        Assign(other);
        return *this;
    }
    Slot(const Slot&) = delete;
    Slot& operator=(const Slot&) = delete;
    ~Slot() { Clear(); }

    ValueBits& Bits() noexcept { return bits; }
    const ValueBits& Bits() const noexcept { return bits; }
    Tag& TagRef() noexcept { return tag; }
    const Tag& TagRef() const noexcept { return tag; }

private:
    ValueBits bits;
    Tag tag = Tag::Empty;
};
static_assert(sizeof(Slot) <= 24);

// An object member: its key (up to 14 bytes in place), the value's tag, then the value's bits, so a
// member takes 32 bytes. An empty value marks a freed place.
class Member : public SlotAccess<Member> {
public:
    Member(std::string_view key, Slot&& value) : key(key), tag(value.TagRef()) {
        bits.MoveFrom(value.Bits(), tag);
        value.TagRef() = Tag::Empty;
    }
    Member(Member&& other) noexcept : key(std::move(other.key)), tag(other.tag) {
        bits.MoveFrom(other.bits, tag);
        other.tag = Tag::Empty;
    }
    Member& operator=(Member&& other) noexcept {
        key = std::move(other.key);
        Assign(other);
        return *this;
    }
    ~Member() { Clear(); }

    // Sets the value from `value` (left empty) and gives back the old one.
    Slot Exchange(Slot& value) noexcept {
        Slot old;
        old.Assign(*this);
        Assign(value);
        return old;
    }

    SmallText<14> key;
    ValueBits& Bits() noexcept { return bits; }
    const ValueBits& Bits() const noexcept { return bits; }
    Tag& TagRef() noexcept { return tag; }
    const Tag& TagRef() const noexcept { return tag; }

private:
    Tag tag = Tag::Empty;
    ValueBits bits;
};
static_assert(sizeof(Member) == 32 || sizeof(void*) != 8);

// An object's members in order: in room the object was made with (parsed objects are made with
// room for exactly their members) or, once that is outgrown, in a heap block.
class MemberList {
public:
    MemberList() noexcept : capacity(0), onHeap(0) {}
    MemberList(const MemberList&) = delete;
    MemberList& operator=(const MemberList&) = delete;
    ~MemberList() { Reset(); }

    // Gives the list the room for `n` members it starts with; the list must be empty.
    void UseRoom(void* room, uint32_t n) noexcept {
        items = static_cast<Member*>(room);
        capacity = n;
    }
    // Destroys every member and gives back the heap block.
    void Reset() noexcept {
        for (uint32_t i = 0; i < count; ++i) items[i].~Member();
        count = 0;
        if (onHeap) ::operator delete(items);
        onHeap = 0;
        items = nullptr;
        capacity = 0;
    }

    size_t size() const noexcept { return count; }
    Member* data() noexcept { return items; }
    const Member* data() const noexcept { return items; }
    Member& operator[](size_t i) noexcept { return items[i]; }
    const Member& operator[](size_t i) const noexcept { return items[i]; }
    Member* begin() noexcept { return items; }
    Member* end() noexcept { return items + count; }

    void reserve(size_t n) {
        if (n > capacity) Regrow(n);
    }
    template <class... A>
    Member& emplace_back(A&&... args) {
        if (count == capacity) Regrow(capacity < 4 ? 4 : 2 * static_cast<size_t>(capacity));
        new (items + count) Member(std::forward<A>(args)...);
        return items[count++];
    }
    void push_back(Member&& member) { emplace_back(std::move(member)); }

private:
    void Regrow(size_t n) {
        auto* fresh = static_cast<Member*>(::operator new(sizeof(Member) * n));
        for (uint32_t i = 0; i < count; ++i) {
            new (fresh + i) Member(std::move(items[i]));
            items[i].~Member();
        }
        if (onHeap) ::operator delete(items);
        items = fresh;
        capacity = static_cast<uint32_t>(n);
        onHeap = 1;
    }

    Member* items = nullptr;
    uint32_t count = 0;
    uint32_t capacity : 31;
    uint32_t onHeap : 1;
};
static_assert(sizeof(MemberList) <= 2 * sizeof(void*) || sizeof(void*) != 8);

// A container the parser makes for `n` children: `Sized<N>` with room for N >= n children in the
// node itself, or `Plain` (which sizes its heap block once) for none or more than 16.
template <template <uint32_t> class Sized, class Plain>
std::shared_ptr<JSONNode> MakeWithRoom(size_t n, NodeArena& arena) {
    switch (n) {
        case 1:
            return arena.Make<Sized<1>>();
        case 2:
            return arena.Make<Sized<2>>();
        case 3:
            return arena.Make<Sized<3>>();
        case 4:
            return arena.Make<Sized<4>>();
        case 5:
            return arena.Make<Sized<5>>();
        case 6:
            return arena.Make<Sized<6>>();
        case 7:
            return arena.Make<Sized<7>>();
        case 8:
            return arena.Make<Sized<8>>();
        case 9:
        case 10:
        case 11:
        case 12:
            return arena.Make<Sized<12>>();
        case 13:
        case 14:
        case 15:
        case 16:
            return arena.Make<Sized<16>>();
        default:
            return arena.Make<Plain>();
    }
}

// A child whose bits and tag are kept apart: an array keeps its items' bits in one run and their
// tags in another, so an item takes 17 bytes.
class SlotRef : public SlotAccess<SlotRef> {
public:
    SlotRef(ValueBits* bits, SlotTag* tag) noexcept : bits(bits), tag(tag) {}
    ValueBits& Bits() noexcept { return *bits; }
    const ValueBits& Bits() const noexcept { return *bits; }
    Tag& TagRef() noexcept { return *tag; }
    const Tag& TagRef() const noexcept { return *tag; }

private:
    ValueBits* bits;
    SlotTag* tag;
};

// Container children that are containers themselves are released directly down to a few dozen
// levels and by a loop below that, so a tree of any depth is freed without deep recursion.
void ReleaseDeferred(Slot* begin, Slot* end) noexcept;
void ReleaseDeferred(Member* begin, Member* end) noexcept;
// Releases and clears `n` items kept as bits and tags.
void ReleaseDeferred(ValueBits* bits, SlotTag* tags, size_t n) noexcept;

}  // namespace Pelnor::Libs::JSON::detail
