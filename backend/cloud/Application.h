// One game registered on the studio's backend: name, slug, organization, version and build
// numbers, store identifiers and each SDK module's configuration, in the backend's wire form.
//
//   Application app(JSONNode::Parse(text).AsObject());
//   int32_t code = app.GetAndroidVersionCode();   // 1.2.3 build 7 -> 1020307
//
// A record, like any node tree, is used by one thread at a time.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/json/JSON.h"
#include "foundation/json/JSONBasedClass.h"
#include "foundation/singletons/Dictionaries.h"

namespace Pelnor::Services::Cirrane {

class ApplicationStoreConfig : public Libs::JSON::JSONBasedClass {
public:
    using JSONObjectPtr = Libs::JSON::JSONObjectPtr;

    std::string iOSBundleId;
    std::string AndroidBundleId;
    std::string AndroidKeyStoreName;
    // The signing key store's password as the backend sends it; held in memory only.
    std::string AndroidKeyStorePassword;

    ApplicationStoreConfig() = default;
    explicit ApplicationStoreConfig(const JSONObjectPtr& json) { Init(json); }

    using JSONBasedClass::Init;
    // The bundle ids keep their value when their key is missing; the key store fields become "".
    void Init(const JSONObjectPtr& json) override;
    // "iosBundleId", "androidBundleId", "androidKeystoreName", "androidKeystorePassword"; empty
    // texts left out.
    JSONObjectPtr ToJSON() const override;
    void UpdateBuildSetting() {}
};

class Application : public Libs::JSON::JSONBasedClass {
public:
    using JSONObjectPtr = Libs::JSON::JSONObjectPtr;

    std::string Name;
    std::string Slug;
    std::string IconURL;
    std::string OrgSlug;
    std::string VersionNumber;  // a.b.c; the installed app's own version text by default
    int32_t BuildNumber = 0;
    bool isArchived = false;
    std::shared_ptr<ApplicationStoreConfig> StoreConfig = std::make_shared<ApplicationStoreConfig>();
    Kernix::Tools::Dictionaries::StringJSONDictionary ModulesConfig;

    Application();
    explicit Application(const JSONObjectPtr& json);

    using JSONBasedClass::Init;
    // Missing "name", "slug" and "icon_url" read as ""; a missing "versionNumber" keeps the
    // current version ("0.1.0" when there is none); a missing "modules" is added to `json` empty.
    void Init(const JSONObjectPtr& json) override;
    JSONObjectPtr ToJSON() const override;
    std::string GetPageIndex(const std::string&) override { return Slug; }

    // a x 1000000 + b x 10000 + c x 100 + BuildNumber for the version a.b.c; 0 for a version of
    // another shape, and 0 with a logged error when a part is not a whole number or the code does
    // not fit a 32-bit integer.
    int32_t GetAndroidVersionCode() const;
    void UpdateBuildSetting() {}
};

}  // namespace Pelnor::Services::Cirrane
