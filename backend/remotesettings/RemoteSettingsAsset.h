// The built-in fallback of the remote settings: the configuration of this version (`data`), the
// complete settings file it came from (`dataDl`, with "v" and "rev" when known), how long a
// downloaded or confirmed configuration stays valid (`delay` units of `delayType`), and where the
// settings server is. A settings asset (resources "RemoteSettingsAsset"), set in the editor and
// never written on the device.
//
//   auto* asset = RemoteSettingsAsset::Instance();
//   asset->SetData(JSONNode::Parse(R"({"game":{"delay":2}})"));
//
// Main thread.
#pragma once
#include <cstdint>
#include <string>

#include "foundation/json/JSON.h"
#include "foundation/singletons/AssetSingleton.h"

namespace Pelnor::RemoteSettings {

class RemoteSettingsAsset : public Tools::KernixData::AssetSingleton<RemoteSettingsAsset> {
public:
    std::string data;       // JSON text of the fallback configuration, already reduced to this version
    std::string dataDl;     // JSON text of the complete fallback file
    int32_t delay = 0;      // validity count; 0 stands for 24
    std::string delayType;  // "Seconds", "Minutes", "Hours" or "Days"; empty is hours
    // Root address of the settings server, ending in a slash; empty: not configured, so no
    // request is sent.
    std::string serverRoot;
    // Bound of one download, connect included; 0 or below takes the default.
    int32_t requestTimeoutSeconds = 15;

    static constexpr int32_t DefaultRequestTimeoutSeconds = 15;

    RemoteSettingsAsset() = default;
    explicit RemoteSettingsAsset(const Libs::JSON::JSONNodePtr& data);
    RemoteSettingsAsset(const Libs::JSON::JSONNodePtr& data, const Libs::JSON::JSONNodePtr& dataDl);
    RemoteSettingsAsset(const Libs::JSON::JSONNodePtr& data, const Libs::JSON::JSONNodePtr& dataDl,
                        int32_t delay, std::string delayType);

    // A string node holding the stored text.
    Libs::JSON::JSONNodePtr GetData() const;
    Libs::JSON::JSONNodePtr GetDataDl() const;
    // Stores the compact text of the node's text parsed again; nothing when that text holds no
    // JSON object or array.
    void SetData(const Libs::JSON::JSONNodePtr& node);
    void SetDataDl(const Libs::JSON::JSONNodePtr& node);
    int32_t GetDelay() const { return delay; }
    void SetDelay(int32_t value) { delay = value; }
    const std::string& GetDelayType() const { return delayType; }
    void SetDelayType(std::string value) { delayType = std::move(value); }

    // The download bound in milliseconds.
    int64_t RequestTimeoutMs() const;

    void OnInit() override {}
};

}  // namespace Pelnor::RemoteSettings
