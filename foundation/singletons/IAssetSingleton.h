// What every settings-asset singleton does once it has been found or made.
#pragma once

namespace Pelnor::Tools::KernixData {

class IAssetSingleton {
public:
    virtual ~IAssetSingleton() = default;
    virtual void OnInit() = 0;
};

}  // namespace Pelnor::Tools::KernixData
