/*
 * Turns the remote JSON object into plain maps and lists once, in the constructor, so later
 * readers need no JSON. Revenue lookups then work on the country map alone and fall back to a
 * random entry.
 */
#include "analytics/attribution/ConfigFile.h"

#include "engine/log/Debug.h"
#include "foundation/extensions/CollectionExtensions.h"
#include "foundation/json/JSONArray.h"
#include "foundation/json/JSONObject.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Value.h"

namespace Pelnor::Attribution::ConversionValue::Config {

using Pelnor::Libs::JSON::JSONNodePtr;

ConfigFile::ConfigFile(const JSONNodePtr& config) {
    version = config["version"].Value();
    trackedTime = config["tracked_time"].AsInt();
    if (auto rpm = config["rpm"].AsObject())
        for (auto [country, figure] : *rpm) rpmMap[std::string(country)] = figure->AsFloat();
    if (auto nodes = config["tree"].AsObject())
        for (auto [key, item] : *nodes) {
            // A key that does not convert throws out of the constructor, so no partly read formula
            // comes into being.
            const int32_t id = Platform::Value::From(std::string(key)).Convert<int32_t>();
            TreeNode node;
            auto items = item.AsArray();
            // The length tells the kind of node: [12] is a leaf with value 12, while ["x", 0.5, 4,
            // 5] tests input x against 0.5 and goes to node 4 when true, 5 when false. An item
            // that is no array keeps the TreeNode defaults.
            if (items && items->Count() == 1) {
                node.isLeaf = true;
                node.conversionValue = items[0].AsInt();
            } else if (items) {
                node.parameter = items[0].Value();
                node.threshold = items[1].AsFloat();
                node.trueNextNode = items[2].AsInt();
                node.falseNextNode = items[3].AsInt();
            }
            tree[id] = node;
        }
    if (auto inputs = config["parameters"].AsArray())
        for (JSONNodePtr input : *inputs) features.push_back(input->Value());
}

float ConfigFile::GetRpmForCountry(const std::string& country) const {
    if (const float* figure = country.empty() ? nullptr : rpmMap.Find(country)) return *figure;
    if (rpmMap.empty())
        throw Platform::InvalidOperationException("The conversion-value formula lists no country.");
    // Drawn anew on each call, so two lookups of the same unknown country can give different
    // figures.
    const std::string chosen = Pelnor::Tools::Extensions::ListExtension::RandomElement(rpmMap.Keys());
    Engine::Debug::LogWarning("[ConversionValue] Choose random RPM " + chosen + ": \"" + country +
                              "\" country not found.");
    return rpmMap.at(chosen);
}

}  // namespace Pelnor::Attribution::ConversionValue::Config
