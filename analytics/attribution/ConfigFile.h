// The conversion-value formula as the remote settings deliver it under "conversion_value": a
// decision tree by node id, the revenue per mille by country, the inputs it uses, the hours after
// the first install during which the value may change, and its version. Any thread.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "foundation/json/JSONNode.h"
#include "platform/core/Dictionary.h"

namespace Pelnor::Attribution::ConversionValue::Config {

class TreeNode {
public:
    bool isLeaf = false;
    int32_t conversionValue = -1;  // -1 for an inner node
    std::string parameter;         // the input an inner node tests
    float threshold = 0;
    int32_t falseNextNode = 0;
    int32_t trueNextNode = 0;
};

class ConfigFile {
public:
    // Reads the remote object; a tree key that is no whole number is a FormatException.
    explicit ConfigFile(const Pelnor::Libs::JSON::JSONNodePtr& config);

    // The country's figure; for a country not in the map (or none), a random country's, with a
    // warning. An empty map is an InvalidOperationException.
    float GetRpmForCountry(const std::string& country) const;

    Platform::Dictionary<std::string, float> rpmMap;
    std::map<int32_t, TreeNode> tree;
    std::vector<std::string> features;
    int32_t trackedTime = 0;  // hours
    std::string version;
};

}  // namespace Pelnor::Attribution::ConversionValue::Config
