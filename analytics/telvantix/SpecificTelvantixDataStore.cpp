#include "analytics/telvantix/SpecificTelvantixDataStore.h"

#include "foundation/json/DictionnaryExtensions.h"
#include "foundation/json/JSONArray.h"

namespace Pelnor::Services::Analytics {

using namespace Libs::JSON;

void SpecificTelvantixDataStore::Init(const JSONObjectPtr& json) {
    userProperties.Clear();
    pendingBatches.clear();
    if (!json || JSONNode::IsNullLike(json.get())) return;
    totalPlayTime = static_cast<float>(JSONNode::ToDouble(json["total_play_time"].Resolve()));
    ltv_iap = JSONNode::ToDouble(json["ltv_iap"].Resolve());
    if (json->Has(USER_PROPERTIES)) {
        JSONNodePtr properties = json[USER_PROPERTIES].Resolve();
        if (properties && properties->IsObject())
            for (auto [key, value] : *properties.AsObject())
                userProperties[std::string(key)] = JSONNode::ToText(value);
    }
    if (json->Has(PENDING_EVENTS)) {
        JSONNodePtr batches = json[PENDING_EVENTS].Resolve();
        if (!batches || !batches->IsArray()) return;
        for (int32_t b = 0; b < batches->Count(); ++b) {
            JSONNodePtr events = batches[b].Resolve();
            if (!events || !events->IsArray()) continue;
            Batch batch;
            for (int32_t e = 0; e < events->Count(); ++e) {
                JSONNodePtr event = events[e].Resolve();
                if (!event || !event->IsObject()) continue;
                Cloud::Sdk::Google::PubSubEvent out;
                out.name = JSONNode::ToText(event["name"].Resolve());
                out.value = static_cast<float>(JSONNode::ToDouble(event["value"].Resolve()));
                JSONNodePtr attributes = event["attributes"].Resolve();
                if (attributes && attributes->IsObject())
                    for (auto [key, value] : *attributes.AsObject())
                        out.parameters[std::string(key)] = Platform::Value::From(JSONNode::ToText(value));
                batch.push_back(std::move(out));
            }
            if (!batch.empty()) pendingBatches.push_back(std::move(batch));
        }
    }
}

JSONObjectPtr SpecificTelvantixDataStore::ToJSON() const {
    JSONObjectPtr o(std::make_shared<JSONObject>());
    o->Add("total_play_time", JSONNodePtr(totalPlayTime));
    o->Add("ltv_iap", JSONNodePtr(ltv_iap));
    o->Add(USER_PROPERTIES,
           JSONNodePtr(Tools::Extensions::DictionnaryExtensions::ConvertToJSON(userProperties)));
    if (!pendingBatches.empty()) {
        JSONArrayPtr batches(std::make_shared<JSONArray>());
        for (const Batch& batch : pendingBatches) {
            JSONArrayPtr events(std::make_shared<JSONArray>());
            for (const auto& event : batch) {
                JSONObjectPtr e(std::make_shared<JSONObject>());
                e->Add("name", JSONNodePtr(event.name));
                e->Add("value", JSONNodePtr(event.value));
                JSONObjectPtr attributes(std::make_shared<JSONObject>());
                for (const auto& [key, value] : event.Attributes())
                    attributes->Add(key, JSONNodePtr(ExternalServices::Analytics::ParameterText(value)));
                e->Add("attributes", JSONNodePtr(attributes));
                events->Add(JSONNodePtr(e));
            }
            batches->Add(JSONNodePtr(events));
        }
        o->Add(PENDING_EVENTS, JSONNodePtr(batches));
    }
    return o;
}

}  // namespace Pelnor::Services::Analytics
