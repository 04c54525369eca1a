// A backend request kept for later sending by the request pool, stored as
// {"route": text, "parameters": object, "useAppSlug": bool}.
#pragma once
#include <string>

#include "foundation/json/JSON.h"
#include "foundation/json/JSONBasedClass.h"

namespace Pelnor::Services::DevTools::Request {

class APIRequest : public Libs::JSON::JSONBasedClass {
public:
    using JSONObjectPtr = Libs::JSON::JSONObjectPtr;

    APIRequest() = default;
    explicit APIRequest(std::string route, JSONObjectPtr parameters = nullptr, bool useAppSlug = true);

    const std::string& Route() const { return route; }
    void SetRoute(std::string value) { route = std::move(value); }
    // The caller's parameters, before the request layer adds its own; may be absent.
    const JSONObjectPtr& Parameters() const { return parameters; }
    void SetParameters(JSONObjectPtr value) { parameters = std::move(value); }
    bool UseAppSlug() const { return useAppSlug; }
    void SetUseAppSlug(bool value) { useAppSlug = value; }
    // Sent at the admin level: the route names "admin" or "master".
    bool UseAdmin() const;

    using JSONBasedClass::Init;
    // Nothing for a null-like json; missing members read as "", an empty object and false.
    void Init(const JSONObjectPtr& json) override;
    JSONObjectPtr ToJSON() const override;

private:
    std::string route;
    JSONObjectPtr parameters;
    bool useAppSlug = true;
};

}  // namespace Pelnor::Services::DevTools::Request
