#include "foundation/json/JSONNode.h"

#include <cmath>
#include <vector>

#include "foundation/json/JSONArray.h"
#include "foundation/json/JSONBool.h"
#include "foundation/json/JSONNumber.h"
#include "foundation/json/JSONObject.h"
#include "foundation/json/JSONSlot.h"
#include "foundation/json/JSONString.h"
#include "foundation/json/JSONText.h"
#include "platform/core/Exceptions.h"

namespace Pelnor::Libs::JSON {

std::string ToString(JSON_TEXTMODE mode) {
    switch (mode) {
        case JSON_TEXTMODE::Compact:
            return "Compact";
        case JSON_TEXTMODE::Indent:
            return "Indent";
    }
    return std::to_string(static_cast<int32_t>(mode));
}

// ---- slots and deferred release -----------------------------------------------------------

namespace detail {

template <class D>
Kind SlotAccess<D>::KindOf() const noexcept {
    switch (GetTag()) {
        case Tag::Number:
            return Kind::Number;
        case Tag::Bool:
            return Kind::Bool;
        case Tag::Text:
            return Kind::String;
        default:
            return Node()->kind;
    }
}

template <class D>
const std::shared_ptr<JSONNode>& SlotAccess<D>::Box() {
    static const std::shared_ptr<JSONNode> none;
    std::shared_ptr<JSONNode> node;
    switch (GetTag()) {
        case Tag::Empty:
            return none;
        case Tag::Node:
            return Self().Bits().NodePtr();
        case Tag::Number:
            node = std::make_shared<JSONNumber>(InlineNumber());
            break;
        case Tag::Bool:
            node = std::make_shared<JSONBool>(InlineBool());
            break;
        case Tag::Text:
            node = std::make_shared<JSONString>(std::string(InlineText()));
            break;
    }
    Slot boxed(std::move(node));
    Assign(boxed);
    return Self().Bits().NodePtr();
}

template class SlotAccess<Slot>;
template class SlotAccess<Member>;
template class SlotAccess<SlotRef>;

namespace {

// Children that hold children are released directly while the nesting is shallow (most trees),
// and beyond that queued and released by a loop.
constexpr int kDirectDepth = 64;

struct Releaser {
    std::vector<std::shared_ptr<JSONNode>> pending;
    bool draining = false;
    int depth = 0;

    void Drain() noexcept {
        if (draining) return;
        draining = true;
        while (!pending.empty()) {
            std::shared_ptr<JSONNode> next = std::move(pending.back());
            pending.pop_back();
            next.reset();  // may queue that node's own children
        }
        if (pending.capacity() > 4096) pending.shrink_to_fit();
        draining = false;
    }
};

thread_local Releaser releaser;

bool HoldsChildren(const JSONNode* node, Kind kind) {
    return node != nullptr && kind != Kind::String && kind != Kind::Number && kind != Kind::Bool &&
           kind != Kind::Null;
}

// Releases one child; true when it was queued.
template <class S>
bool Release(S& child) noexcept {
    if (!child.IsNode() || !HoldsChildren(child.Node(), child.KindOf())) return false;
    if (releaser.depth < kDirectDepth) {
        ++releaser.depth;
        child.Clear();  // may release that node's own children, one level deeper
        --releaser.depth;
        return false;
    }
    releaser.pending.push_back(child.TakeNode());
    return true;
}

template <class S>
void ReleaseRange(S* begin, S* end) noexcept {
    bool queued = false;
    for (S* s = begin; s != end; ++s) queued |= Release(*s);
    if (queued) releaser.Drain();
}

}  // namespace

void ReleaseDeferred(Slot* begin, Slot* end) noexcept {
    ReleaseRange(begin, end);
}
void ReleaseDeferred(Member* begin, Member* end) noexcept {
    ReleaseRange(begin, end);
}
void ReleaseDeferred(ValueBits* bits, SlotTag* tags, size_t n) noexcept {
    bool queued = false;
    for (size_t i = 0; i < n; ++i) {
        if (tags[i] == SlotTag::Node) {
            SlotRef item(bits + i, tags + i);
            queued |= Release(item);
        }
        bits[i].Destroy(tags[i]);
        tags[i] = SlotTag::Empty;
    }
    if (queued) releaser.Drain();
}

void ReleaseDeferred(std::shared_ptr<JSONNode>& node) noexcept {
    if (!node) return;
    releaser.pending.push_back(std::move(node));
    releaser.Drain();
}

// ---- handle operations --------------------------------------------------------------------

JSONNode& Deref(const JSONNodePtr& self) {
    if (!self) throw Platform::NullReferenceException();
    return *self;
}

JSONMember Index(const JSONNodePtr& self, std::string_view key) {
    Deref(self);
    return JSONMember(self, std::string(key));
}

JSONMember Index(const JSONNodePtr& self, int32_t index) {
    Deref(self);
    return JSONMember(self, index);
}

JSONMember Index(const JSONNodePtr& self, const char* key) {
    if (key == nullptr) throw Platform::ArgumentNullException("aKey");
    return Index(self, std::string_view(key));
}

JSONObjectPtr AsObject(const JSONNodePtr& self) {
    return Deref(self).AsObject(self);
}
JSONArrayPtr AsArray(const JSONNodePtr& self) {
    return Deref(self).AsArray(self);
}

JSONNodePtr Accumulate(const JSONNodePtr& self, std::string_view key, const JSONNodePtr& item) {
    return Deref(self).Accumulate(self, key, item);
}

JSONChildren Children(const JSONNodePtr& self) {
    Deref(self);
    return JSONChildren(self);
}

std::shared_ptr<JSONNode> MakeString(std::string text) {
    return std::make_shared<JSONString>(std::move(text));
}
std::shared_ptr<JSONNode> MakeNumber(double value) {
    return std::make_shared<JSONNumber>(value);
}
std::shared_ptr<JSONNode> MakeBool(bool value) {
    return std::make_shared<JSONBool>(value);
}
std::shared_ptr<JSONNode> ResolveMember(const JSONMember& member) {
    return member.Resolve();
}

}  // namespace detail

// ---- member proxy -------------------------------------------------------------------------

JSONMember::JSONMember(JSONNodePtr owner, std::string key) : owner(std::move(owner)), key(std::move(key)) {}
JSONMember::JSONMember(JSONNodePtr owner, int32_t index)
    : owner(std::move(owner)), index(index), byKey(false) {}

JSONNodePtr JSONMember::Resolve() const {
    JSONNode& node = detail::Deref(owner);
    return byKey ? node.GetKey(owner, key) : node.GetAt(owner, index);
}

const JSONMember& JSONMember::operator=(const JSONNodePtr& value) const {
    JSONNode& node = detail::Deref(owner);
    if (byKey)
        node.SetKey(key, value);
    else
        node.SetAt(index, value);
    return *this;
}

const JSONMember& JSONMember::operator=(const JSONMember& value) const {
    JSONNodePtr resolved = value.Resolve();
    return *this = resolved;
}

// ---- children -----------------------------------------------------------------------------

namespace {
[[noreturn]] void ThrowModified() {
    throw Platform::InvalidOperationException(
        "Collection was modified; enumeration operation may not execute.");
}
}  // namespace

JSONChildren::iterator::iterator(JSONNode* container, size_t position, uint32_t version)
    : container(container), position(position), version(version) {
    SkipFree();
}

void JSONChildren::iterator::SkipFree() {
    if (container == nullptr || container->kind != detail::Kind::Object) return;
    auto& members = static_cast<JSONObject*>(container)->members;
    while (position < members.size() && members[position].Empty()) ++position;
}

void JSONChildren::iterator::Check() const {
    if (container != nullptr && container->version != version) ThrowModified();
}

JSONNodePtr JSONChildren::iterator::operator*() const {
    Check();
    if (container->kind == detail::Kind::Object)
        return JSONNodePtr(static_cast<JSONObject*>(container)->members[position].Box());
    return JSONNodePtr(static_cast<JSONArray*>(container)->BoxAt(static_cast<uint32_t>(position)));
}

JSONChildren::iterator& JSONChildren::iterator::operator++() {
    Check();
    ++position;
    SkipFree();
    return *this;
}

JSONChildren::iterator JSONChildren::begin() const {
    JSONNode* node = container.get();
    if (node->kind != detail::Kind::Object && node->kind != detail::Kind::Array)
        return iterator(nullptr, 0, 0);
    return iterator(node, 0, node->version);
}

JSONChildren::iterator JSONChildren::end() const {
    JSONNode* node = container.get();
    if (node->kind == detail::Kind::Object)
        return iterator(nullptr, static_cast<JSONObject*>(node)->members.size(), 0);
    if (node->kind == detail::Kind::Array) return iterator(nullptr, static_cast<JSONArray*>(node)->size, 0);
    return iterator(nullptr, 0, 0);
}

// ---- node defaults ------------------------------------------------------------------------

bool JSONNode::Equals(const JSONNodePtr& other) const {
    return EqualsNode(other.get());
}

size_t JSONNode::GetHashCode() const {
    return std::hash<const void*>()(this);
}

std::string JSONNode::ToString() const {
    std::string out;
    detail::WriteNode(out, *this, 0, 0, JSON_TEXTMODE::Compact);
    return out;
}

void JSONNode::WriteToStringBuilder(std::string& stringBuilder, int32_t aIndent, int32_t aIndentInc,
                                    JSON_TEXTMODE aMode) const {
    detail::WriteNode(stringBuilder, *this, aIndent, aIndentInc, aMode);
}

void JSONNode::Add(std::string_view, const JSONNodePtr&) {}
void JSONNode::Add(const JSONNodePtr& aItem) {
    Add(std::string_view(), aItem);
}
JSONNodePtr JSONNode::Remove(std::string_view) {
    return nullptr;
}
JSONNodePtr JSONNode::Remove(int32_t) {
    return nullptr;
}
JSONNodePtr JSONNode::GetAt(const JSONNodePtr&, int32_t) {
    return nullptr;
}
void JSONNode::SetAt(int32_t, const JSONNodePtr&) {}
JSONNodePtr JSONNode::GetKey(const JSONNodePtr&, std::string_view) {
    return nullptr;
}
void JSONNode::SetKey(std::string_view, const JSONNodePtr&) {}

JSONNodePtr JSONNode::Accumulate(const JSONNodePtr& self, std::string_view aKey, const JSONNodePtr& aItem) {
    Add(aKey, aItem);
    return self;
}

JSONArrayPtr JSONNode::AsArray(const JSONNodePtr&) {
    return nullptr;
}
JSONObjectPtr JSONNode::AsObject(const JSONNodePtr&) {
    return nullptr;
}

double JSONNode::AsDouble() {
    double value = 0;
    return JSONNumber::TryParse(Value(), value) ? value : 0.0;
}

int32_t JSONNode::AsInt() {
    double d = AsDouble();
    if (std::isnan(d)) return 0;
    if (d >= 2147483647.0) return INT32_MAX;
    if (d <= -2147483648.0) return INT32_MIN;
    return static_cast<int32_t>(d);
}

int64_t JSONNode::AsLong() {
    double d = AsDouble();
    if (std::isnan(d)) return 0;
    if (d >= 9223372036854775807.0) return INT64_MAX;
    if (d <= -9223372036854775808.0) return INT64_MIN;
    return static_cast<int64_t>(d);
}

float JSONNode::AsFloat() {
    return static_cast<float>(AsDouble());
}

bool JSONNode::AsBool() {
    std::string text = Value();
    std::string_view v = text;
    auto space = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r') || c == '\0'; };
    while (!v.empty() && space(v.front())) v.remove_prefix(1);
    while (!v.empty() && space(v.back())) v.remove_suffix(1);
    auto is = [&](std::string_view word) {
        if (v.size() != word.size()) return false;
        for (size_t i = 0; i < v.size(); ++i)
            if ((v[i] | 0x20) != word[i]) return false;
        return true;
    };
    if (is("true")) return true;
    if (is("false")) return false;
    return !text.empty();
}

bool JSONNode::IsNullLike(const JSONNode* node) {
    return node == nullptr || node->kind == detail::Kind::Null || node->kind == detail::Kind::Lazy;
}

void JSONNode::AppendEscaped(std::string& out, std::string_view aText) {
    detail::AppendEscaped(out, aText);
}

std::string JSONNode::Escape(std::string_view aText) {
    // One buffer per thread: escaping allocates once per thread, not once per text.
    thread_local std::string buffer;
    buffer.clear();
    buffer.reserve(aText.size() + aText.size() / 10);
    detail::AppendEscaped(buffer, aText);
    std::string result = buffer;
    buffer.clear();
    return result;
}

std::string JSONNode::ToText(const JSONNodePtr& node) {
    return IsNullLike(node.get()) ? std::string() : node->Value();
}
double JSONNode::ToDouble(const JSONNodePtr& node) {
    return IsNullLike(node.get()) ? 0.0 : node->AsDouble();
}
int32_t JSONNode::ToInt(const JSONNodePtr& node) {
    return IsNullLike(node.get()) ? 0 : node->AsInt();
}
int64_t JSONNode::ToLong(const JSONNodePtr& node) {
    return IsNullLike(node.get()) ? 0 : node->AsLong();
}
bool JSONNode::ToBool(const JSONNodePtr& node) {
    return IsNullLike(node.get()) ? false : node->AsBool();
}

JSONNodePtr JSONNode::FromObject(const JSONNodePtr& node) {
    if (node && node->kind == detail::Kind::Record) return JSONNodePtr(detail::AsObject(node));
    return node;
}

// ---- strings --------------------------------------------------------------------------------

bool JSONString::EqualsNode(const JSONNode* other) const {
    if (other == this) return true;
    auto* text = dynamic_cast<const JSONString*>(other);
    return text != nullptr && text->m_Data == m_Data;
}

size_t JSONString::GetHashCode() const {
    return std::hash<std::string>()(m_Data);
}

}  // namespace Pelnor::Libs::JSON
