// The envelope of a login answer, with the two data members a login adds: "mergeFrom" and
// "new_user".
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "services/requests/APIResponse.h"

namespace Pelnor::Services::DevTools::Request {

class LoginResponse : public APIResponse {
public:
    // A copy of the response (its data tree included), then the two login members.
    explicit LoginResponse(const APIResponse& response);

    // Made from fresh success and fail envelopes at each call.
    static std::shared_ptr<LoginResponse> ValidResponse();
    static std::shared_ptr<LoginResponse> InvalidResponse();

    const std::optional<std::string>& MergeFrom() const { return mergeFrom; }
    void SetMergeFrom(std::optional<std::string> value) { mergeFrom = std::move(value); }
    bool IsNewUser() const { return isNewUser; }
    void SetIsNewUser(bool value) { isNewUser = value; }

private:
    std::optional<std::string> mergeFrom;
    bool isNewUser = false;
};

}  // namespace Pelnor::Services::DevTools::Request
