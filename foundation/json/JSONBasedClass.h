// foundation/json/JSONBasedClass.h
// Base of every JSON-backed record: made with its field defaults, filled by `Init(json)` (keys
// absent from the input keep the defaults), written back by `ToJSON()`. As a node a record stands
// for the object its `ToJSON()` returns: containers keep the record itself and write it through
// `ToJSON()` at the time of writing; its own indexers, `Add`s and conversions are inert.
//
//   class Score : public JSONBasedClass {
//   public:
//       int32_t points = 0;
//       using JSONBasedClass::Init;
//       void Init(const JSONObjectPtr& json) override { if (json->Has("points")) points = json["points"].AsInt(); }
//       JSONObjectPtr ToJSON() const override { JSONObjectPtr o(std::make_shared<JSONObject>()); o->Add("points", points); return o; }
//   };
#pragma once
#include "foundation/json/JSONObject.h"

namespace Pelnor::Libs::JSON {

class JSONBasedClass : public JSONNode {
public:
    JSONBasedClass() noexcept : JSONNode(detail::Kind::Record) {}

    // The text form of the `ToJSON()` object ("" when there is none).
    std::string Value() const override;
    bool IsObject() const override { return true; }
    double AsDouble() override { return 0; }
    std::string AsString() override { return {}; }
    bool AsBool() override { return false; }

    virtual void Init(const JSONObjectPtr& json) = 0;
    // Records read through a keyed map receive their key as `id`; the base does not use it.
    virtual void Init(const JSONObjectPtr& json, const std::string& id);
    virtual JSONObjectPtr ToJSON() const = 0;
    // Paged records override this; the base throws NotImplementedException.
    virtual std::string GetPageIndex(const std::string& pageIndexKey);
    virtual bool IsSame(const JSONBasedClass* other);
    virtual bool Update(const JSONBasedClass* other);

protected:
    JSONNodePtr Accumulate(const JSONNodePtr& self, std::string_view aKey, const JSONNodePtr& aItem) override;
    JSONObjectPtr AsObject(const JSONNodePtr& self) override;
};

}  // namespace Pelnor::Libs::JSON
