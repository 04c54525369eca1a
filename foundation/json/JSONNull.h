// foundation/json/JSONNull.h
// A JSON null node, written "null". Null-like: containers never keep one, and nothing in the
// model makes one (the parser drops null literals).
#pragma once
#include "foundation/json/JSONNode.h"

namespace Pelnor::Libs::JSON {

class JSONNull : public JSONNode {
public:
    JSONNull() noexcept : JSONNode(detail::Kind::Null) {}
};

}  // namespace Pelnor::Libs::JSON
