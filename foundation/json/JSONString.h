// foundation/json/JSONString.h
// A JSON string node: holds the text it was made with. It equals a text with the same bytes, and
// another string node with the same text.
#pragma once
#include "foundation/json/JSONNode.h"

namespace Pelnor::Libs::JSON {

class JSONString : public JSONNode {
public:
    explicit JSONString(std::string aData) noexcept : JSONNode(detail::Kind::String), m_Data(std::move(aData)) {}
    std::string Value() const override { return m_Data; }
    const std::string& Text() const noexcept { return m_Data; }
    bool EqualsNode(const JSONNode* other) const override;
    bool EqualsText(std::string_view text) const override { return text == m_Data; }
    size_t GetHashCode() const override;

private:
    std::string m_Data;
};

}  // namespace Pelnor::Libs::JSON
