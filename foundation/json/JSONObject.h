// foundation/json/JSONObject.h
// A JSON object: members in insertion order (a rewritten key keeps its place, a removed member's
// place goes to the next key added, most recently freed first), constant-time key reads through a
// hash index once the object holds more than a few members. `Add` applies the drop rules (no
// null-like item, no empty key, no empty text); the key indexer stores anything that is not
// null-like.
//
//   JSONObjectPtr o = JSONNode::Parse(R"({"a":1,"b":2})").AsObject();
//   for (auto [key, value] : *o) { ... }          // (key, node) pairs in order
#pragma once
#include <memory>
#include <utility>
#include <vector>

#include "foundation/json/JSONNode.h"
#include "foundation/json/JSONSlot.h"

namespace Pelnor::Libs::JSON {

class JSONObject : public JSONNode {
public:
    JSONObject() noexcept;
    ~JSONObject() override;
    JSONObject(const JSONObject&) = delete;

    std::string Value() const override { return ToString(); }
    int32_t Count() const override { return static_cast<int32_t>(Live()); }
    bool IsObject() const override { return true; }
    using JSONNode::Add;
    void Add(std::string_view aKey, const JSONNodePtr& aItem) override;
    using JSONNode::Remove;
    JSONNodePtr Remove(std::string_view aKey) override;
    JSONNodePtr Remove(int32_t aIndex) override;

    bool Has(std::string_view aKey) const { return Find(aKey) >= 0; }
    // `inline`: written compactly, with everything inside it, even in mode Indent.
    bool Inline() const { return inlineText; }
    void SetInline(bool value) { inlineText = value; }

    // The keys in enumeration order.
    class KeyRange;
    KeyRange Keys() const;

    // (key, node) pairs in enumeration order. The key a pair refers to is the iterator's own copy,
    // valid until the iterator moves on.
    class iterator {
    public:
        using value_type = std::pair<const std::string&, JSONNodePtr>;
        using difference_type = std::ptrdiff_t;
        value_type operator*() const;
        const std::string& Key() const;
        iterator& operator++();
        bool operator==(const iterator& other) const { return position == other.position; }

    private:
        friend class JSONObject;
        iterator(const JSONObject* object, size_t position);
        void SkipFree();
        void Check() const;
        const JSONObject* object;
        size_t position;
        uint32_t version;
        mutable std::string key;
    };
    iterator begin() const { return iterator(this, 0); }
    iterator end() const { return iterator(this, members.size()); }

protected:
    // An object with room for `n` members in the node itself (`room`, in a derived node).
    JSONObject(void* room, uint32_t n) noexcept;
    // Releases the members (before a derived node's room goes).
    void ReleaseMembers() noexcept;

    JSONNodePtr GetAt(const JSONNodePtr& self, int32_t aIndex) override;
    void SetAt(int32_t aIndex, const JSONNodePtr& value) override;
    JSONNodePtr GetKey(const JSONNodePtr& self, std::string_view aKey) override;
    void SetKey(std::string_view aKey, const JSONNodePtr& value) override;
    JSONObjectPtr AsObject(const JSONNodePtr& self) override;

private:
    using Member = detail::Member;
    struct Extra;  // hash index and free places, made when first needed

    int64_t Find(std::string_view key) const;
    int64_t Position(int32_t index) const;  // the member at an enumeration position, or -1
    // Sets a member under the key: replaces it in place or adds it (reusing a freed place).
    void Put(std::string_view key, detail::Slot value);
    // Overwrites the member at `found` (>= 0); false when there is none, so the caller appends.
    bool Overwrite(int64_t found, detail::Slot& value);
    void Append(std::string_view key, detail::Slot value);
    // Takes `n` members (moved from) as the whole content, a repeated key keeping its first place
    // and its last value; the object must be empty.
    void Adopt(Member* from, size_t n);
    void IndexInsert(size_t position);
    void IndexErase(size_t position);
    void Rehash(size_t tableSize);

    size_t Live() const noexcept;  // members, not counting freed places

    detail::MemberList members;
    std::unique_ptr<Extra> extra;

    friend class JSONChildren;
    friend struct NodeAccess;
};

class JSONObject::KeyRange {
public:
    class iterator {
    public:
        using value_type = std::string;
        using difference_type = std::ptrdiff_t;
        const std::string& operator*() const { return inner.Key(); }
        iterator& operator++() {
            ++inner;
            return *this;
        }
        bool operator==(const iterator& other) const { return inner == other.inner; }

    private:
        friend class KeyRange;
        explicit iterator(JSONObject::iterator inner) : inner(std::move(inner)) {}
        JSONObject::iterator inner;
    };
    explicit KeyRange(const JSONObject* object) : object(object) {}
    iterator begin() const { return iterator(object->begin()); }
    iterator end() const { return iterator(object->end()); }

private:
    const JSONObject* object;
};

inline JSONObject::KeyRange JSONObject::Keys() const {
    return KeyRange(this);
}

}  // namespace Pelnor::Libs::JSON
