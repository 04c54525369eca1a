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
    SmallText(SmallText&& other) noexcept {
        std::memcpy(this, &other, sizeof(SmallText));
        other.Clear();
    }
    SmallText& operator=(SmallText&& other) noexcept {
        if (this != &other) {
            Release();
            std::memcpy(this, &other, sizeof(SmallText));
            other.Clear();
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
        if (info != kHeap && other.info != kHeap) return std::memcmp(this, &other, sizeof(SmallText)) == 0;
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
        std::memcpy(bytes, &block, sizeof(block));
        info = kHeap;
    }
    Block* HeapBlock() const noexcept {
        Block* block;
        std::memcpy(&block, bytes, sizeof(block));
        return block;
    }
    void Release() noexcept {
        if (info == kHeap) ::operator delete(HeapBlock());
    }

    unsigned char bytes[N];
    unsigned char info;  // the in-place size, or kHeap
};

// An object member's key: short keys (most of them) need no heap block.
using Key = SmallText<15>;
static_assert(sizeof(Key) == 16);

// A container's child with an explicit kind: empty (a freed place), a node, or an in-place number,
// bool or text. The in-place forms become a node on first request as one (`Box`), which is then
// kept, so the same child reads as the same node every time.
class Slot {
public:
    enum class Tag : uint8_t { Empty, Node, Number, Bool, Text };

    Slot() noexcept = default;
    Slot(std::shared_ptr<JSONNode> node) noexcept {
        if (node) {
            new (bytes) std::shared_ptr<JSONNode>(std::move(node));
            tag = Tag::Node;
        }
    }
    static Slot Number(double value) noexcept {
        Slot s;
        std::memcpy(s.bytes, &value, sizeof(value));
        s.tag = Tag::Number;
        return s;
    }
    static Slot Bool(bool value) noexcept {
        Slot s;
        s.bytes[0] = value ? 1 : 0;
        s.tag = Tag::Bool;
        return s;
    }
    static Slot Text(std::string_view text) {
        Slot s;
        new (s.bytes) InlineString(text);
        s.tag = Tag::Text;
        return s;
    }

    Slot(Slot&& other) noexcept { Take(other); }
    Slot& operator=(Slot&& other) noexcept {
        if (this != &other) {
            Destroy();
            Take(other);
        }
        return *this;
    }
    Slot(const Slot&) = delete;
    Slot& operator=(const Slot&) = delete;
    ~Slot() { Destroy(); }

    Tag GetTag() const noexcept { return tag; }
    bool Empty() const noexcept { return tag == Tag::Empty; }
    bool IsNode() const noexcept { return tag == Tag::Node; }
    bool IsInline() const noexcept { return tag > Tag::Node; }
    bool IsInlineNumber() const noexcept { return tag == Tag::Number; }
    bool IsInlineBool() const noexcept { return tag == Tag::Bool; }
    bool IsInlineText() const noexcept { return tag == Tag::Text; }
    double InlineNumber() const noexcept {
        double value;
        std::memcpy(&value, bytes, sizeof(value));
        return value;
    }
    bool InlineBool() const noexcept { return bytes[0] != 0; }
    std::string_view InlineText() const noexcept { return String().View(); }

    // The node; only for a node slot.
    JSONNode* Node() const noexcept { return NodePtr().get(); }
    // The kind this slot presents, in place or not (not for an empty slot).
    Kind KindOf() const noexcept;
    // The child as a node, made once from an in-place value and kept (no node for an empty slot).
    const std::shared_ptr<JSONNode>& Box();
    // Moves the node out of a node slot, leaving it empty.
    std::shared_ptr<JSONNode> TakeNode() noexcept {
        std::shared_ptr<JSONNode> node = std::move(NodePtr());
        Destroy();
        return node;
    }

private:
    using InlineString = SmallText<22>;
    static_assert(sizeof(std::shared_ptr<JSONNode>) <= sizeof(InlineString));
    static_assert(alignof(InlineString) == 1);

    std::shared_ptr<JSONNode>& NodePtr() noexcept {
        return *std::launder(reinterpret_cast<std::shared_ptr<JSONNode>*>(bytes));
    }
    const std::shared_ptr<JSONNode>& NodePtr() const noexcept {
        return *std::launder(reinterpret_cast<const std::shared_ptr<JSONNode>*>(bytes));
    }
    InlineString& String() noexcept { return *std::launder(reinterpret_cast<InlineString*>(bytes)); }
    const InlineString& String() const noexcept {
        return *std::launder(reinterpret_cast<const InlineString*>(bytes));
    }

    void Take(Slot& other) noexcept {
        switch (other.tag) {
            case Tag::Node:
                new (bytes) std::shared_ptr<JSONNode>(std::move(other.NodePtr()));
                other.NodePtr().~shared_ptr();
                break;
            case Tag::Text:
                new (bytes) InlineString(std::move(other.String()));
                other.String().~InlineString();
                break;
            default:
                std::memcpy(bytes, other.bytes, sizeof(double));
                break;
        }
        tag = other.tag;
        other.tag = Tag::Empty;
    }
    void Destroy() noexcept {
        if (tag == Tag::Node)
            NodePtr().~shared_ptr();
        else if (tag == Tag::Text)
            String().~InlineString();
        tag = Tag::Empty;
    }

    alignas(std::shared_ptr<JSONNode>) unsigned char bytes[sizeof(InlineString)];
    Tag tag = Tag::Empty;
};
static_assert(sizeof(Slot) == 24);

// An object member; an empty value marks a freed place.
struct Member {
    Key key;
    Slot value;
};

// Container children that are containers themselves are released by a loop rather than by nested
// destructors, so a tree of any depth is freed without deep recursion.
void ReleaseDeferred(Slot* begin, Slot* end) noexcept;

}  // namespace Pelnor::Libs::JSON::detail
