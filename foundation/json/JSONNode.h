// foundation/json/JSONNode.h
// The JSON document model that every subsystem exchanges: the abstract node `JSONNode`, the
// handle `JSONPtr<T>` (a std::shared_ptr with indexers and conversions) and `JSONMember`, the proxy
// that indexers return so that writing through them changes the container.
//
//   JSONNodePtr root = JSONNode::Parse(R"({"count":3})");
//   int n = root["count"].AsInt();                 // 3
//   root["a"]["b"] = 5;                            // {"count":3,"a":{"b":5}}, built through placeholders
//   if (root["missing"] == nullptr) { ... }        // a missing member compares equal to no value
//   for (JSONNodePtr child : root.Children()) { ... }
//
// A member that is not there reads as a placeholder (`JSONLazyCreator`); some reads on it insert a
// default (`AsInt`, `AsBool`, `AsObject`, ...), which is why those reads are not const.
// A tree is used by one thread at a time; different trees may be written on different threads.
#pragma once
#include <concepts>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

namespace Pelnor::Libs::JSON {

enum class JSON_TEXTMODE : int32_t { Compact = 0, Indent = 1 };
std::string ToString(JSON_TEXTMODE mode);

class JSONNode;
class JSONObject;
class JSONArray;
class JSONBasedClass;
class JSONMember;
class JSONChildren;
template <class T>
class JSONPtr;
using JSONNodePtr = JSONPtr<JSONNode>;
using JSONObjectPtr = JSONPtr<JSONObject>;
using JSONArrayPtr = JSONPtr<JSONArray>;

namespace detail {

enum class Kind : uint8_t { Object, Array, String, Number, Bool, Null, Lazy, Record };
// What a container's child holds (JSONSlot.h).
enum class SlotTag : uint8_t { Empty, Node, Number, Bool, Text };

// Numbers compared with `==` / `Equals`: every arithmetic type except bool and the character types.
template <class T>
concept Numeric = std::is_arithmetic_v<T> && !std::same_as<T, bool> && !std::same_as<T, char> &&
                  !std::same_as<T, wchar_t> && !std::same_as<T, char8_t> && !std::same_as<T, char16_t> &&
                  !std::same_as<T, char32_t>;

template <class D>
class SlotAccess;  // a container's child (JSONSlot.h)

// A node that may hold a deep tree is released by a loop rather than by nested destructors.
void ReleaseDeferred(std::shared_ptr<JSONNode>& node) noexcept;

// Operations the handles forward to; they need the node's own handle (placeholders keep their
// source alive) or apply the null-safe rules of the conversions.
JSONMember Index(const JSONNodePtr& self, std::string_view key);
JSONMember Index(const JSONNodePtr& self, int32_t index);
JSONMember Index(const JSONNodePtr& self, const char* key);  // a null key is an argument error
JSONObjectPtr AsObject(const JSONNodePtr& self);
JSONArrayPtr AsArray(const JSONNodePtr& self);
JSONNodePtr Accumulate(const JSONNodePtr& self, std::string_view key, const JSONNodePtr& item);
JSONChildren Children(const JSONNodePtr& self);
JSONNode& Deref(const JSONNodePtr& self);  // throws NullReferenceException for no node
std::shared_ptr<JSONNode> MakeString(std::string text);
std::shared_ptr<JSONNode> MakeNumber(double value);
std::shared_ptr<JSONNode> MakeBool(bool value);
std::shared_ptr<JSONNode> ResolveMember(const JSONMember& member);

}  // namespace detail

// The operations shared by the handle and the member proxy; `D::Resolve()` gives the node.
template <class D>
class JSONAccess {
public:
    JSONMember operator[](std::string_view key) const;
    JSONMember operator[](const char* key) const;
    JSONMember operator[](const std::string& key) const;
    JSONMember operator[](int32_t index) const;

    std::string Value() const;
    int32_t Count() const;
    std::string Stringified() const;
    bool IsNull() const;
    bool IsArray() const;
    bool IsObject() const;
    double AsDouble() const;
    int32_t AsInt() const;
    int64_t AsLong() const;
    float AsFloat() const;
    std::string AsString() const;
    bool AsBool() const;
    JSONArrayPtr AsArray() const;
    JSONObjectPtr AsObject() const;
    void Add(std::string_view key, const JSONNodePtr& item) const;
    void Add(const JSONNodePtr& item) const;
    JSONNodePtr Accumulate(std::string_view key, const JSONNodePtr& item) const;
    JSONNodePtr Remove(std::string_view key) const;
    JSONNodePtr Remove(int32_t index) const;
    JSONChildren Children() const;
    std::string ToString() const;
    void WriteToStringBuilder(std::string& stringBuilder, int32_t aIndent, int32_t aIndentInc,
                              JSON_TEXTMODE aMode) const;

    // Conversions out of a node; null-like nodes give 0, false or "" and nothing is inserted.
    explicit operator std::string() const;
    explicit operator double() const;
    explicit operator int32_t() const;
    explicit operator int64_t() const;
    bool ToBool() const;

    // `a == b`: same node, or both null-like, or else `a.Equals(b)`. Comparing with nullptr is
    // the test for a missing member; it is true for placeholders.
    friend bool operator==(const D& a, std::nullptr_t) { return NullLike(a); }
    friend bool operator==(const D& a, const JSONNodePtr& b) { return Same(a, b); }
    friend bool operator==(const D& a, const D& b) requires(!std::is_same_v<D, JSONNodePtr>) {
        return Same(a, b.Resolve());
    }
    friend bool operator==(const D& a, std::string_view b) { return !NullLike(a) && Node(a).EqualsText(b); }
    friend bool operator==(const D& a, const char* b) {
        return b == nullptr ? NullLike(a) : (!NullLike(a) && Node(a).EqualsText(b));
    }
    friend bool operator==(const D& a, const std::string& b) { return a == std::string_view(b); }
    friend bool operator==(const D& a, bool b) { return !NullLike(a) && Node(a).EqualsBool(b); }
    template <detail::Numeric N>
    friend bool operator==(const D& a, N b) {
        return !NullLike(a) && Node(a).EqualsNumber(static_cast<double>(b));
    }

private:
    const D& Self() const { return static_cast<const D&>(*this); }
    static bool NullLike(const D& d);
    static bool Same(const D& a, const JSONNodePtr& b);
    static JSONNode& Node(const D& d);
};

// A handle to a node: a std::shared_ptr, plus the indexers and reads of the node model. A handle
// converts from the values that make nodes (text, numbers, bools) and to its base handles.
template <class T>
class JSONPtr : public std::shared_ptr<T>, public JSONAccess<JSONPtr<T>> {
    static constexpr bool kIsNode = std::is_same_v<T, JSONNode>;

public:
    JSONPtr() noexcept = default;
    JSONPtr(std::nullptr_t) noexcept {}
    JSONPtr(std::shared_ptr<T> p) noexcept : std::shared_ptr<T>(std::move(p)) {}
    template <class U>
    requires(std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>) JSONPtr(std::shared_ptr<U> p)
    noexcept : std::shared_ptr<T>(std::move(p)) {}
    template <class U>
    requires(std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>) JSONPtr(const JSONPtr<U>& p)
    noexcept : std::shared_ptr<T>(p) {}

    // Values into nodes.
    JSONPtr(const char* text) requires kIsNode
        : std::shared_ptr<T>(detail::MakeString(text ? std::string(text) : std::string())) {}
    JSONPtr(std::string_view text) requires kIsNode
        : std::shared_ptr<T>(detail::MakeString(std::string(text))) {}
    JSONPtr(const std::string& text) requires kIsNode
        : std::shared_ptr<T>(detail::MakeString(std::string(text))) {}
    JSONPtr(std::string&& text) requires kIsNode : std::shared_ptr<T>(detail::MakeString(std::move(text))) {}
    JSONPtr(bool value) requires kIsNode : std::shared_ptr<T>(detail::MakeBool(value)) {}
    template <detail::Numeric N>
    requires kIsNode JSONPtr(N value) : std::shared_ptr<T>(detail::MakeNumber(static_cast<double>(value))) {}
    JSONPtr(const JSONMember& member) requires kIsNode : std::shared_ptr<T>(detail::ResolveMember(member)) {}

    using JSONAccess<JSONPtr<T>>::operator[];
    JSONNodePtr Resolve() const;
};

// The proxy an indexer returns: reads resolve the member (a placeholder when it is missing),
// assignment writes into the container, so `node["a"] = 5` and `node["a"]["b"] = 5` work as they
// read. Holding one keeps the container alive; assigning one proxy to another copies the value.
class JSONMember : public JSONAccess<JSONMember> {
public:
    JSONMember(JSONNodePtr owner, std::string key);
    JSONMember(JSONNodePtr owner, int32_t index);
    JSONMember(const JSONMember&) = default;

    const JSONMember& operator=(const JSONNodePtr& value) const;
    const JSONMember& operator=(const JSONMember& value) const;
    const JSONMember& operator=(const char* text) const { return *this = JSONNodePtr(text); }
    template <class V>
    requires(std::is_constructible_v<JSONNodePtr, V> &&
             !std::is_same_v<std::remove_cvref_t<V>, JSONNodePtr> &&
             !std::is_same_v<std::remove_cvref_t<V>, JSONMember>) const JSONMember&
    operator=(V&& value) const {
        return *this = JSONNodePtr(std::forward<V>(value));
    }

    using JSONAccess<JSONMember>::operator[];
    JSONNodePtr Resolve() const;

private:
    JSONNodePtr owner;
    std::string key;
    int32_t index = 0;
    bool byKey = true;
};

class JSONNode {
public:
    virtual ~JSONNode() = default;
    JSONNode(const JSONNode&) = delete;
    JSONNode& operator=(const JSONNode&) = delete;

    // Equality with another node (null for no value), a text, a number or a bool; each kind
    // answers for itself (a bool node equals the bool value, never another bool node).
    virtual bool EqualsNode(const JSONNode* other) const { return other == this; }
    virtual bool EqualsText(std::string_view) const { return false; }
    virtual bool EqualsNumber(double) const { return false; }
    virtual bool EqualsBool(bool) const { return false; }
    bool Equals(const JSONNodePtr& other) const;
    bool Equals(std::nullptr_t) const { return EqualsNode(nullptr); }
    bool Equals(std::string_view text) const { return EqualsText(text); }
    bool Equals(const char* text) const { return text ? EqualsText(text) : EqualsNode(nullptr); }
    bool Equals(const std::string& text) const { return EqualsText(text); }
    bool Equals(bool value) const { return EqualsBool(value); }
    template <detail::Numeric N>
    bool Equals(N value) const {
        return EqualsNumber(static_cast<double>(value));
    }
    virtual size_t GetHashCode() const;

    // The compact JSON text.
    std::string ToString() const;
    virtual std::string Value() const { return {}; }
    virtual int32_t Count() const { return 0; }
    std::string Stringified() const { return Value(); }
    bool IsNull() const { return false; }
    virtual bool IsArray() const { return false; }
    virtual bool IsObject() const { return false; }

    virtual void Add(std::string_view aKey, const JSONNodePtr& aItem);
    virtual void Add(const JSONNodePtr& aItem);
    virtual JSONNodePtr Remove(std::string_view aKey);
    virtual JSONNodePtr Remove(int32_t aIndex);

    // Appends the node's JSON text; mode Indent puts each member on its own line.
    void WriteToStringBuilder(std::string& stringBuilder, int32_t aIndent, int32_t aIndentInc,
                              JSON_TEXTMODE aMode) const;

    virtual double AsDouble();
    int32_t AsInt();
    int64_t AsLong();
    float AsFloat();
    virtual std::string AsString() { return Value(); }
    virtual bool AsBool();

    // Null-like: no node, a JSONNull or a placeholder.
    static bool IsNullLike(const JSONNode* node);
    // Text to node; no node for a text without a container. Throws Platform::Exception with
    // "JSON Parse: Too many closing brackets" or "JSON Parse: Quotation marks seems to be messed up.".
    static JSONNodePtr Parse(std::string_view aJSON);
    // The parser's step that turns one token into a value and adds it to `ctx`.
    static void ParseElement(JSONNode& ctx, const std::string& token, const std::string& tokenName,
                             bool quoted);
    static std::string Escape(std::string_view aText);
    // Appends the text escaped as the writer escapes it (without quotes), straight into `out`.
    static void AppendEscaped(std::string& out, std::string_view aText);

    // Conversions out of a node (null-safe, never insert).
    static std::string ToText(const JSONNodePtr& node);
    static double ToDouble(const JSONNodePtr& node);
    static int32_t ToInt(const JSONNodePtr& node);
    static int64_t ToLong(const JSONNodePtr& node);
    static bool ToBool(const JSONNodePtr& node);

    // Any value to a node: a record gives its ToJSON() object, a node itself; int, long, float and
    // double a number; text a string; bool a bool; anything else (other number types, enumerations,
    // other objects) no node.
    static JSONNodePtr FromObject(std::nullptr_t) { return nullptr; }
    static JSONNodePtr FromObject(const JSONNodePtr& node);
    template <class V>
    static JSONNodePtr FromObject(const std::shared_ptr<V>& node) requires std::is_base_of_v<JSONNode, V> {
        return FromObject(JSONNodePtr(std::static_pointer_cast<JSONNode>(node)));
    }
    static JSONNodePtr FromObject(const char* text) { return text ? JSONNodePtr(text) : nullptr; }
    static JSONNodePtr FromObject(const std::string& text) { return JSONNodePtr(text); }
    static JSONNodePtr FromObject(std::string_view text) { return JSONNodePtr(text); }
    template <class V>
    static JSONNodePtr FromObject(const V& value) requires(
        !std::is_convertible_v<const V&, std::shared_ptr<JSONNode>> &&
        !std::is_convertible_v<const V&, std::string_view>) {
        if constexpr (std::is_same_v<V, bool> || std::is_same_v<V, int32_t> || std::is_same_v<V, int64_t> ||
                      std::is_same_v<V, long long> || std::is_same_v<V, float> || std::is_same_v<V, double>)
            return JSONNodePtr(value);
        else
            return nullptr;
    }

protected:
    explicit JSONNode(detail::Kind kind) noexcept : kind(kind) {}

    // Indexers (the handles' `operator[]`): `self` is this node's own handle.
    virtual JSONNodePtr GetAt(const JSONNodePtr& self, int32_t aIndex);
    virtual void SetAt(int32_t aIndex, const JSONNodePtr& value);
    virtual JSONNodePtr GetKey(const JSONNodePtr& self, std::string_view aKey);
    virtual void SetKey(std::string_view aKey, const JSONNodePtr& value);
    virtual JSONNodePtr Accumulate(const JSONNodePtr& self, std::string_view aKey, const JSONNodePtr& aItem);
    virtual JSONArrayPtr AsArray(const JSONNodePtr& self);
    virtual JSONObjectPtr AsObject(const JSONNodePtr& self);

    detail::Kind kind;
    bool inlineText = false;  // containers: written compactly even in mode Indent
    // Arrays: the tags of the items they keep in the node itself (room otherwise lost to padding).
    detail::SlotTag localTags[2] = {detail::SlotTag::Empty, detail::SlotTag::Empty};
    uint32_t version = 0;  // containers: bumped by every change, checked by enumerations

    template <class D>
    friend class detail::SlotAccess;
    friend class JSONObject;
    friend class JSONArray;
    friend class JSONLazyCreator;
    friend class JSONBasedClass;
    friend class JSONChildren;
    friend class JSONMember;
    friend struct NodeAccess;
    friend JSONMember detail::Index(const JSONNodePtr&, std::string_view);
    friend JSONMember detail::Index(const JSONNodePtr&, int32_t);
    friend JSONObjectPtr detail::AsObject(const JSONNodePtr&);
    friend JSONArrayPtr detail::AsArray(const JSONNodePtr&);
    friend JSONNodePtr detail::Accumulate(const JSONNodePtr&, std::string_view, const JSONNodePtr&);
    friend JSONChildren detail::Children(const JSONNodePtr&);
};

// The children of a node in enumeration order (members' values for an object, items for an
// array, nothing for other kinds). Changing the container while enumerating throws
// InvalidOperationException.
class JSONChildren {
public:
    class iterator {
    public:
        using value_type = JSONNodePtr;
        using difference_type = std::ptrdiff_t;
        JSONNodePtr operator*() const;
        iterator& operator++();
        bool operator==(const iterator& other) const { return position == other.position; }

    private:
        friend class JSONChildren;
        friend class JSONArray;
        iterator(JSONNode* container, size_t position, uint32_t version);
        void SkipFree();
        void Check() const;
        JSONNode* container = nullptr;
        size_t position = 0;
        uint32_t version = 0;
    };
    explicit JSONChildren(JSONNodePtr container) : container(std::move(container)) {}
    iterator begin() const;
    iterator end() const;

private:
    JSONNodePtr container;
};

// ---- inline definitions -------------------------------------------------------------------

template <class T>
JSONNodePtr JSONPtr<T>::Resolve() const {
    return JSONNodePtr(std::static_pointer_cast<JSONNode>(static_cast<const std::shared_ptr<T>&>(*this)));
}

template <class D>
bool JSONAccess<D>::NullLike(const D& d) {
    return JSONNode::IsNullLike(d.Resolve().get());
}
template <class D>
bool JSONAccess<D>::Same(const D& a, const JSONNodePtr& b) {
    JSONNodePtr x = a.Resolve();
    if (x.get() == b.get()) return true;
    bool nx = JSONNode::IsNullLike(x.get()), ny = JSONNode::IsNullLike(b.get());
    if (nx || ny) return nx && ny;
    return x->EqualsNode(b.get());
}
template <class D>
JSONNode& JSONAccess<D>::Node(const D& d) {
    return detail::Deref(d.Resolve());
}

template <class D>
JSONMember JSONAccess<D>::operator[](std::string_view key) const {
    return detail::Index(Self().Resolve(), key);
}
template <class D>
JSONMember JSONAccess<D>::operator[](const char* key) const {
    return detail::Index(Self().Resolve(), key);
}
template <class D>
JSONMember JSONAccess<D>::operator[](const std::string& key) const {
    return detail::Index(Self().Resolve(), std::string_view(key));
}
template <class D>
JSONMember JSONAccess<D>::operator[](int32_t index) const {
    return detail::Index(Self().Resolve(), index);
}
template <class D>
std::string JSONAccess<D>::Value() const {
    return detail::Deref(Self().Resolve()).Value();
}
template <class D>
int32_t JSONAccess<D>::Count() const {
    return detail::Deref(Self().Resolve()).Count();
}
template <class D>
std::string JSONAccess<D>::Stringified() const {
    return detail::Deref(Self().Resolve()).Stringified();
}
template <class D>
bool JSONAccess<D>::IsNull() const {
    return detail::Deref(Self().Resolve()).IsNull();
}
template <class D>
bool JSONAccess<D>::IsArray() const {
    return detail::Deref(Self().Resolve()).IsArray();
}
template <class D>
bool JSONAccess<D>::IsObject() const {
    return detail::Deref(Self().Resolve()).IsObject();
}
template <class D>
double JSONAccess<D>::AsDouble() const {
    return detail::Deref(Self().Resolve()).AsDouble();
}
template <class D>
int32_t JSONAccess<D>::AsInt() const {
    return detail::Deref(Self().Resolve()).AsInt();
}
template <class D>
int64_t JSONAccess<D>::AsLong() const {
    return detail::Deref(Self().Resolve()).AsLong();
}
template <class D>
float JSONAccess<D>::AsFloat() const {
    return detail::Deref(Self().Resolve()).AsFloat();
}
template <class D>
std::string JSONAccess<D>::AsString() const {
    return detail::Deref(Self().Resolve()).AsString();
}
template <class D>
bool JSONAccess<D>::AsBool() const {
    return detail::Deref(Self().Resolve()).AsBool();
}
template <class D>
JSONArrayPtr JSONAccess<D>::AsArray() const {
    return detail::AsArray(Self().Resolve());
}
template <class D>
JSONObjectPtr JSONAccess<D>::AsObject() const {
    return detail::AsObject(Self().Resolve());
}
template <class D>
void JSONAccess<D>::Add(std::string_view key, const JSONNodePtr& item) const {
    detail::Deref(Self().Resolve()).Add(key, item);
}
template <class D>
void JSONAccess<D>::Add(const JSONNodePtr& item) const {
    detail::Deref(Self().Resolve()).Add(item);
}
template <class D>
JSONNodePtr JSONAccess<D>::Accumulate(std::string_view key, const JSONNodePtr& item) const {
    return detail::Accumulate(Self().Resolve(), key, item);
}
template <class D>
JSONNodePtr JSONAccess<D>::Remove(std::string_view key) const {
    return detail::Deref(Self().Resolve()).Remove(key);
}
template <class D>
JSONNodePtr JSONAccess<D>::Remove(int32_t index) const {
    return detail::Deref(Self().Resolve()).Remove(index);
}
template <class D>
JSONChildren JSONAccess<D>::Children() const {
    return detail::Children(Self().Resolve());
}
template <class D>
std::string JSONAccess<D>::ToString() const {
    return detail::Deref(Self().Resolve()).ToString();
}
template <class D>
void JSONAccess<D>::WriteToStringBuilder(std::string& stringBuilder, int32_t aIndent, int32_t aIndentInc,
                                         JSON_TEXTMODE aMode) const {
    detail::Deref(Self().Resolve()).WriteToStringBuilder(stringBuilder, aIndent, aIndentInc, aMode);
}
template <class D>
JSONAccess<D>::operator std::string() const {
    return JSONNode::ToText(Self().Resolve());
}
template <class D>
JSONAccess<D>::operator double() const {
    return JSONNode::ToDouble(Self().Resolve());
}
template <class D>
JSONAccess<D>::operator int32_t() const {
    return JSONNode::ToInt(Self().Resolve());
}
template <class D>
JSONAccess<D>::operator int64_t() const {
    return JSONNode::ToLong(Self().Resolve());
}
template <class D>
bool JSONAccess<D>::ToBool() const {
    return JSONNode::ToBool(Self().Resolve());
}

}  // namespace Pelnor::Libs::JSON
