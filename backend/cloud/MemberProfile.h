// A member's profile as the backend lists it: the organizations the member belongs to, each with
// its applications. {"Organizations": [{"name", "slug", "icon_url", "Applications": [...]}]}.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "backend/cloud/Application.h"
#include "foundation/json/JSON.h"
#include "foundation/json/JSONBasedClass.h"

namespace Pelnor::Services::Cirrane {

class Organization : public Libs::JSON::JSONBasedClass {
public:
    using JSONObjectPtr = Libs::JSON::JSONObjectPtr;

    std::string Name;
    std::string Slug;
    std::string IconURL;
    std::vector<std::shared_ptr<Application>> Applications;

    Organization() = default;
    explicit Organization(const JSONObjectPtr& json) { Init(json); }

    using JSONBasedClass::Init;
    // A missing "Applications" is first written into `json` as an empty array.
    void Init(const JSONObjectPtr& json) override;
    JSONObjectPtr ToJSON() const override;
    std::string GetPageIndex(const std::string&) override { return Slug; }
};

class MemberProfile : public Libs::JSON::JSONBasedClass {
public:
    using JSONObjectPtr = Libs::JSON::JSONObjectPtr;

    std::vector<std::shared_ptr<Organization>> Organizations;

    MemberProfile() = default;
    explicit MemberProfile(const JSONObjectPtr& json) { Init(json); }

    using JSONBasedClass::Init;
    // A missing "Organizations" is first written into `json` as an empty array.
    void Init(const JSONObjectPtr& json) override;
    JSONObjectPtr ToJSON() const override;
};

}  // namespace Pelnor::Services::Cirrane
