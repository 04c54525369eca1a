// The session of a member of the studio's staff on one backend environment: the token that admin
// requests carry and the device identity sent with them. Sessions are never stored: every process
// starts logged out.
#pragma once
#include <optional>
#include <string>

#include "backend/cloud/WorkspaceSettings.h"
#include "foundation/json/JSON.h"
#include "foundation/json/JSONBasedClass.h"

namespace Pelnor::Services::Cirrane {

class MemberSession : public Libs::JSON::JSONBasedClass {
public:
    using JSONObjectPtr = Libs::JSON::JSONObjectPtr;
    using ENVIRONMENT = WorkspaceSettings::ENVIRONMENT;

    static inline const std::string CACHE_KEY = "MEMBER_SESSION";  // not used by the SDK

    MemberSession() : MemberSession(ENVIRONMENT::PRODUCTION) {}
    explicit MemberSession(ENVIRONMENT environment);

    const std::string& DeviceId() const { return deviceId; }
    void SetDeviceId(std::string value) { deviceId = std::move(value); }
    // Absent while no member is logged in; an empty token still counts as open.
    const std::optional<std::string>& Token() const { return token; }
    void SetToken(std::optional<std::string> value) { token = std::move(value); }
    ENVIRONMENT Environment() const { return environment; }
    void SetEnvironment(ENVIRONMENT value) { environment = value; }
    bool IsOpen() const { return token.has_value(); }

    using JSONBasedClass::Init;
    // "token" (absent when missing) and "deviceId" ("ADMIN_" + the device's identifier when missing).
    void Init(const JSONObjectPtr& json) override;
    // "token" when present, then "deviceId".
    JSONObjectPtr ToJSON() const override;

    void Open(const JSONObjectPtr& json) { Init(json); }
    void Close() { token.reset(); }
    void Save() {}

private:
    std::string deviceId;
    std::optional<std::string> token;
    ENVIRONMENT environment = ENVIRONMENT::PRODUCTION;
};

}  // namespace Pelnor::Services::Cirrane
