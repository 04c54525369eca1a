#include "foundation/json/JSONArray.h"

#include <new>

#include "foundation/json/JSONLazyCreator.h"
#include "foundation/json/JSONNumber.h"
#include "foundation/json/JSONString.h"

namespace Pelnor::Libs::JSON {

JSONArray::~JSONArray() {
    detail::Slot* data = Data();
    detail::ReleaseDeferred(data, data + size);
    std::destroy_n(data, size);
    if (capacity > kLocal) ::operator delete(storage.heap);
}

void JSONArray::Grow(uint32_t minimum) {
    uint32_t next = capacity * 2;
    if (next < minimum) next = minimum;
    auto* fresh = static_cast<detail::Slot*>(::operator new(sizeof(detail::Slot) * next));
    detail::Slot* old = Data();
    std::uninitialized_move_n(old, size, fresh);
    std::destroy_n(old, size);
    if (capacity > kLocal) ::operator delete(storage.heap);
    storage.heap = fresh;
    capacity = next;
}

void JSONArray::Push(detail::Slot value) {
    if (size == capacity) Grow(size + 1);
    new (Data() + size) detail::Slot(std::move(value));
    ++size;
    ++version;
}

void JSONArray::Adopt(detail::Slot* slots, size_t n) {
    if (n > kLocal) {
        storage.heap = static_cast<detail::Slot*>(::operator new(sizeof(detail::Slot) * n));
        capacity = static_cast<uint32_t>(n);
    }
    std::uninitialized_move_n(slots, n, Data());
    size = static_cast<uint32_t>(n);
    ++version;
}

void JSONArray::Add(std::string_view, const JSONNodePtr& aItem) {
    if (IsNullLike(aItem.get())) return;
    Push(detail::Slot(aItem));
}

JSONNodePtr JSONArray::Remove(int32_t aIndex) {
    if (aIndex < 0 || static_cast<uint32_t>(aIndex) >= size) return nullptr;
    detail::Slot* data = Data();
    JSONNodePtr item(std::move(data[aIndex].Box()));
    std::move(data + aIndex + 1, data + size, data + aIndex);
    std::destroy_at(data + size - 1);
    --size;
    ++version;
    return item;
}

bool JSONArray::Contains(const JSONNodePtr& node) const {
    // An in-place item stands for a node that is not `node` itself, and is compared by its kind's
    // `Equals`: a number with a number node, a text with a string node; a bool equals no node.
    const detail::Slot* data = Data();
    for (uint32_t i = 0; i < size; ++i) {
        const detail::Slot& s = data[i];
        switch (s.GetTag()) {
            case detail::Slot::Tag::Node:
                if (s.Node()->EqualsNode(node.get())) return true;
                break;
            case detail::Slot::Tag::Number:
                if (auto* number = dynamic_cast<const JSONNumber*>(node.get());
                    number && number->Data() == s.InlineNumber())
                    return true;
                break;
            case detail::Slot::Tag::Text:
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

JSONNodePtr JSONArray::GetAt(const JSONNodePtr& self, int32_t aIndex) {
    if (aIndex < 0 || static_cast<uint32_t>(aIndex) >= size)
        return JSONNodePtr(std::make_shared<JSONLazyCreator>(self));
    return JSONNodePtr(Data()[aIndex].Box());
}

void JSONArray::SetAt(int32_t aIndex, const JSONNodePtr& value) {
    if (IsNullLike(value.get())) return;
    if (aIndex < 0 || static_cast<uint32_t>(aIndex) >= size) {
        Push(detail::Slot(value));
        return;
    }
    detail::Slot old = std::move(Data()[aIndex]);
    Data()[aIndex] = detail::Slot(value);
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

JSONArrayPtr JSONArray::AsArray(const JSONNodePtr& self) {
    return JSONArrayPtr(
        std::static_pointer_cast<JSONArray>(static_cast<const std::shared_ptr<JSONNode>&>(self)));
}

}  // namespace Pelnor::Libs::JSON
