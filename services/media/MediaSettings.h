// The media toolbox's settings asset: the two forms of the image store's address that GetSprite
// swaps (its public alias and its storage-bucket address), the social network's picture
// endpoint, and the time bound of every media download. The addresses ship empty: a deployment
// sets them. Loaded as "MediaSettings" from the resources; never written on the device. Main thread.
#pragma once
#include <cstdint>
#include <string>

#include "foundation/singletons/AssetSingleton.h"

namespace Pelnor::Services::DevTools {

class MediaSettings : public Tools::KernixData::AssetSingleton<MediaSettings> {
public:
    std::string imageStoreAlias;         // e.g. "https://images.example.com"
    std::string imageStoreBucket;        // e.g. "https://storage.example.com/images-bucket"
    std::string pictureEndpoint;         // the social network's graph address, without a final "/"
    int32_t requestTimeoutSeconds = 30;  // total bound of a media download

    void OnInit() override {}
};

}  // namespace Pelnor::Services::DevTools
