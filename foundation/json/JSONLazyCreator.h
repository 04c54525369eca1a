// foundation/json/JSONLazyCreator.h
// The placeholder read for a member that is not there. It is null-like and writes "null".
// Writing through it (`p["k"] = v`, `p[i] = v`, `Add`) builds an object or array holding the value
// and hands it to its source (the container it was read from, under the key it was read with);
// reading `AsInt`, `AsLong`, `AsFloat`, `AsDouble`, `AsBool`, `AsArray` or `AsObject` inserts the
// default (0, false, a new container). After its first write it is detached from its source.
#pragma once
#include <optional>

#include "foundation/json/JSONNode.h"

namespace Pelnor::Libs::JSON {

class JSONLazyCreator : public JSONNode {
public:
    explicit JSONLazyCreator(JSONNodePtr aNode) noexcept : JSONNode(detail::Kind::Lazy), m_Node(std::move(aNode)) {}
    JSONLazyCreator(JSONNodePtr aNode, std::string aKey) noexcept
        : JSONNode(detail::Kind::Lazy), m_Node(std::move(aNode)), m_Key(std::move(aKey)) {}
    ~JSONLazyCreator() override;

    bool EqualsNode(const JSONNode* other) const override { return other == nullptr || other == this; }
    size_t GetHashCode() const override { return 0; }
    using JSONNode::Add;
    void Add(std::string_view aKey, const JSONNodePtr& aItem) override;
    void Add(const JSONNodePtr& aItem) override;
    double AsDouble() override;
    bool AsBool() override;

protected:
    JSONNodePtr GetAt(const JSONNodePtr& self, int32_t aIndex) override;
    void SetAt(int32_t aIndex, const JSONNodePtr& value) override;
    JSONNodePtr GetKey(const JSONNodePtr& self, std::string_view aKey) override;
    void SetKey(std::string_view aKey, const JSONNodePtr& value) override;
    JSONArrayPtr AsArray(const JSONNodePtr& self) override;
    JSONObjectPtr AsObject(const JSONNodePtr& self) override;

private:
    // Hands the built value to the source, then detaches.
    void Set(const JSONNodePtr& value);

    JSONNodePtr m_Node;
    std::optional<std::string> m_Key;
};

}  // namespace Pelnor::Libs::JSON
