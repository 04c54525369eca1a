// One error of a backend answer, and the failure with which every backend promise is rejected:
// a code and the backend's message. Any integer is accepted as a code.
//
//   try { std::rethrow_exception(error); }
//   catch (const PelnorError& e) { if (e.Code() == ERROR_STATUS::WRONG_TOKEN) ... e.Message() ... }
#pragma once
#include <optional>
#include <string>

#include "foundation/json/JSON.h"
#include "platform/core/Exceptions.h"
#include "services/requests/PelnorStatus.h"

namespace Pelnor::Services::DevTools::Request {

class PelnorError : public Platform::Exception {
public:
    // From an error object {"code": n, "message": text}: a missing code reads 0, a missing
    // message stays absent.
    explicit PelnorError(const Libs::JSON::JSONNodePtr& json);
    PelnorError(ERROR_STATUS code, std::optional<std::string> message);

    const char* TypeName() const override { return "Pelnor.Services.DevTools.Request.PelnorError"; }

    ERROR_STATUS Code() const { return code; }
    void SetCode(ERROR_STATUS value) { code = value; }
    // The backend's message; absent when the error object had none.
    const std::optional<std::string>& ErrorMessage() const { return message; }

    // {"code": n, "message": text}; an absent message is left out.
    Libs::JSON::JSONObjectPtr ToJSON() const;

private:
    ERROR_STATUS code = static_cast<ERROR_STATUS>(0);
    std::optional<std::string> message;
};

}  // namespace Pelnor::Services::DevTools::Request
