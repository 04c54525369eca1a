// A publisher identity (a "smurf") of the maker's backend: the name, addresses, contact data and
// store-account identifiers under which an application is published, with its status, platform
// and project type; and the answer of the identity list call.
//
//   Smurf smurf(JSONNode::Parse(text).AsObject());   // FormatException: a status that is no member
//   smurf.ToJSON();                                  // {"smurf_id":..,"status":"READY",..}
//
// The status and the platform are read as numbers but written as member names, so what ToJSON
// writes is not read back by Init. A record, like any node tree, is used by one thread at a time.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/json/JSON.h"
#include "foundation/json/JSONBasedClass.h"

namespace Pelnor::Services::Cirrane {

enum class PLATFORM : int32_t { NONE = 0, IOS = 1, ANDROID = 2, BOTH = 3 };
std::string ToString(PLATFORM platform);
// "none", "ios", "android", "both".
std::string ToWireName(PLATFORM platform);

}  // namespace Pelnor::Services::Cirrane

namespace Services::Cirrane::BuildTeam::Model {

// ENGINE: applications built with this game engine.
enum class PROJECT_TYPE : int32_t { ENGINE = 0, CONSTRUCT = 1 };
std::string ToString(PROJECT_TYPE type);
// "engine", "construct".
std::string ToWireName(PROJECT_TYPE type);

}  // namespace Services::Cirrane::BuildTeam::Model

namespace Pelnor::Services::Cirrane::Smurf {

enum class STATUS : int32_t { DRAFT = 1, PENDING = 2, READY = 3, KILLED = 4 };
std::string ToString(STATUS status);

class Smurf : public Libs::JSON::JSONBasedClass {
public:
    using JSONObjectPtr = Libs::JSON::JSONObjectPtr;
    using PROJECT_TYPE = ::Services::Cirrane::BuildTeam::Model::PROJECT_TYPE;

    std::string Id;
    std::string OrgSlug;
    std::string Slug;
    std::string Name;
    std::string IdCardUrl;
    STATUS Status = STATUS::DRAFT;
    PLATFORM Platform = PLATFORM::NONE;
    std::string Address;
    std::string Mail;
    // As the backend sends it; kept in memory only.
    std::string Password;
    std::string WebsiteUrl;
    std::string ContactUrl;
    std::string PrivacyUrl;
    std::string GitBranch;
    std::string PhoneNumber;
    std::string SplashScreenUrl;
    std::string AppleDeveloperId;
    std::string AppStoreConnectId;
    PROJECT_TYPE ProjectType = PROJECT_TYPE::CONSTRUCT;
    bool ForceDisplay = false;

    // A null json reads as an empty object.
    explicit Smurf(const JSONObjectPtr& json);

    using JSONBasedClass::Init;
    // A missing or false-like "status" reads DRAFT, "platform" NONE; a value that is not a whole
    // number naming a member throws FormatException. "project_type" is ENGINE only for the exact
    // string "engine". The branch is read from "git_branch".
    void Init(const JSONObjectPtr& json) override;
    // Empty texts left out; status and platform by member name, the branch as "git_Branch",
    // "force_display" then "project_type" (lower case) last.
    JSONObjectPtr ToJSON() const override;
};

}  // namespace Pelnor::Services::Cirrane::Smurf

namespace Services::Cirrane::Smurf::Model {

// The answer of the identity list call.
class GetAllSmurvesData : public Pelnor::Libs::JSON::JSONBasedClass {
public:
    using JSONObjectPtr = Pelnor::Libs::JSON::JSONObjectPtr;
    using SmurfPtr = std::shared_ptr<Pelnor::Services::Cirrane::Smurf::Smurf>;

    std::string Token;  // returned by the backend; not used by the SDK
    std::vector<SmurfPtr> Smurves;

    explicit GetAllSmurvesData(const JSONObjectPtr& json);

    using JSONBasedClass::Init;
    // Each child of "smurves", read as an object, becomes an identity, in order.
    void Init(const JSONObjectPtr& json) override;
    // {"token": Token, "smurves": [each identity's ToJSON()]}
    JSONObjectPtr ToJSON() const override;
};

}  // namespace Services::Cirrane::Smurf::Model
