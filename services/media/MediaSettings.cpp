#include "services/media/MediaSettings.h"

#include "platform/reflection/Reflect.h"

REFLECT_TYPE(Pelnor::Services::DevTools::MediaSettings, "Pelnor.Services.DevTools.MediaSettings",
             Engine::Asset) {
    field("imageStoreAlias", &Self::imageStoreAlias);
    field("imageStoreBucket", &Self::imageStoreBucket);
    field("pictureEndpoint", &Self::pictureEndpoint);
    field("requestTimeoutSeconds", &Self::requestTimeoutSeconds);
}
