// One Graph request of the social network SDK: GET of a route with its query parameters, queued
// on the main-thread dispatcher; the promise resolves with the parsed answer or rejects with
// "Route : <route> Error: <error> result : <raw answer>". Main thread.
#pragma once
#include <string>

#include "foundation/json/JSONNode.h"
#include "platform/async/Promise.h"
#include "platform/core/Dictionary.h"
#include "platform/sdks/SocialSdk.h"

namespace Pelnor::Tools::Facebook {

class FBDelegate {
public:
    using Parameters = Platform::Dictionary<std::string, std::string>;

    FBDelegate(std::string route, Parameters parameters = {});

    Platform::Promise<Pelnor::Libs::JSON::JSONObjectPtr> ResultPromise() const { return resultPromise; }
    void StartCall();

    // The SDK's answer to this request.
    void Deleg(const Platform::Sdks::SocialGraphResult& result) const;

private:
    Platform::Promise<Pelnor::Libs::JSON::JSONObjectPtr> resultPromise;
    std::string route;
    Parameters parameters;
};

}  // namespace Pelnor::Tools::Facebook
