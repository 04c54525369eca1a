// The backend's answer envelope {"status", "data", "errors"}: a status (1 success, 0 error), the
// answer's payload and the errors, first one first.
//
//   auto response = std::make_shared<APIResponse>(answer.AsObject());   // FormatException when
//   if (response->IsSuccess()) use(response->Data());                    // "data" or an error item
//   else throw response->Errors().at(0);                                 // is not an object
//
// A record, like any node tree, is used by one thread at a time.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "foundation/json/JSON.h"
#include "foundation/json/JSONBasedClass.h"
#include "services/requests/PelnorError.h"
#include "services/requests/PelnorStatus.h"

namespace Pelnor::Services::DevTools::Request {

class APIResponse : public Libs::JSON::JSONBasedClass {
public:
    using JSONObjectPtr = Libs::JSON::JSONObjectPtr;

    // A fresh success envelope: an empty data object and no errors.
    APIResponse();
    explicit APIResponse(const JSONObjectPtr& json);

    // New envelopes built from {"status":1} and {"status":0} at each call, so that nothing a
    // reader does to one can reach another.
    static std::shared_ptr<APIResponse> SuccessResponse();
    static std::shared_ptr<APIResponse> FailResponse();

    PELNOR_STATUS Status() const { return status; }
    void SetStatus(PELNOR_STATUS value) { status = value; }
    const JSONObjectPtr& Data() const { return data; }
    void SetData(JSONObjectPtr value) { data = std::move(value); }
    std::vector<PelnorError>& Errors() { return errors; }
    const std::vector<PelnorError>& Errors() const { return errors; }
    void SetErrors(std::vector<PelnorError> value) { errors = std::move(value); }
    bool IsSuccess() const { return status == PELNOR_STATUS::SUCCESS; }

    using JSONBasedClass::Init;
    // A missing "data" reads as an empty object (inserted into `json`), missing "errors" as none,
    // a missing "status" as ERROR. A "data" that is neither an object nor null, an "errors" that
    // is not an array, or an error item that is not an object throws FormatException (and adds no
    // error). The errors read are appended to those held.
    void Init(const JSONObjectPtr& json) override;
    // {"data":...,"status":n,"errors":[...]}
    JSONObjectPtr ToJSON() const override;
    // "Status : SUCCESS\n", then "Data : {...}\n" and "Errors : [\tCode : ...\n\tMessage : ...\n]"
    // when there are any.
    std::string ToString() const;

private:
    PELNOR_STATUS status = PELNOR_STATUS::ERROR;
    JSONObjectPtr data;
    std::vector<PelnorError> errors;
};

// A deep copy of a node tree (through its text), for readers that must not share nodes.
Libs::JSON::JSONObjectPtr CopyObject(const Libs::JSON::JSONObjectPtr& json);

}  // namespace Pelnor::Services::DevTools::Request
