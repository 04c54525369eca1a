// Raised when a player value is read that was never set and has no stored record.
#pragma once
#include <string>

#include "platform/core/Exceptions.h"

namespace Pelnor::Services::CustomUserData {

class UndefinedKeyException : public Platform::Exception {
public:
    explicit UndefinedKeyException(const std::string& key)
        : Platform::Exception(
              "YOU ARE TRYING TO ACCESS A KEY THAT DOESN'T EXIST THE SHAMEFUL KEY IS \u2192 " + key) {}
    const char* TypeName() const override { return "Pelnor.Services.CustomUserData.UndefinedKeyException"; }
};

}  // namespace Pelnor::Services::CustomUserData
