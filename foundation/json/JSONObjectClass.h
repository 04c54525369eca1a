// foundation/json/JSONObjectClass.h
// A record that keeps its JSON as it came: `Data` is the object given to `Init` (a new empty one
// for no object), and `ToJSON()` returns `Data` itself, not a copy.
#pragma once
#include "foundation/json/JSONBasedClass.h"

namespace Pelnor::Libs::JSON {

class JSONObjectClass : public JSONBasedClass {
public:
    JSONObjectPtr Data;

    using JSONBasedClass::Init;
    void Init(const JSONObjectPtr& json) override;
    JSONObjectPtr ToJSON() const override { return Data; }
    // The text form of `Data`; the key is not used.
    std::string GetPageIndex(const std::string& pageIndexKey) override;
};

}  // namespace Pelnor::Libs::JSON
