// foundation/json/JSONBool.h
// A JSON bool node. It equals the bool value it holds, but no other bool node (only itself).
#pragma once
#include "foundation/json/JSONNode.h"

namespace Pelnor::Libs::JSON {

class JSONBool : public JSONNode {
public:
    explicit JSONBool(bool aData) noexcept : JSONNode(detail::Kind::Bool), m_Data(aData) {}
    std::string Value() const override { return m_Data ? "true" : "false"; }
    bool AsBool() override { return m_Data; }
    bool Data() const noexcept { return m_Data; }
    bool EqualsBool(bool value) const override { return value == m_Data; }
    size_t GetHashCode() const override { return std::hash<bool>()(m_Data); }

private:
    bool m_Data;
};

}  // namespace Pelnor::Libs::JSON
