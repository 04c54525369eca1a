#include "analytics/providers/FBDelegate.h"

#include <stdexcept>

#include "foundation/dispatch/MainThreadExecutor.h"
#include "foundation/json/JSONObject.h"

namespace Pelnor::Tools::Facebook {

FBDelegate::FBDelegate(std::string graphRoute, Parameters graphParameters)
    : route(std::move(graphRoute)), parameters(std::move(graphParameters)) {}

void FBDelegate::StartCall() {
    // The request and its answer hold copies, so the delegate may go before the answer comes.
    FBDelegate self = *this;
    Pelnor::Tools::Runtime::MainThreadExecutor::ExecuteInFrame([self] {
        Platform::Sdks::SocialSdk().GraphGet(
            self.route, self.parameters,
            [self](const Platform::Sdks::SocialGraphResult& r) { self.Deleg(r); });
    });
}

void FBDelegate::Deleg(const Platform::Sdks::SocialGraphResult& result) const {
    if (!result.cancelled && result.error.empty() && result.hasResult) {
        try {
            auto parsed = Pelnor::Libs::JSON::JSONNode::Parse(result.rawResult).AsObject();
            if (parsed) {
                resultPromise.Resolve(parsed);
                return;
            }
        } catch (const std::exception& e) {
            resultPromise.Reject(std::runtime_error("Route : " + route + " Error: " + e.what() +
                                                    " result : " + result.rawResult));
            return;
        }
    }
    resultPromise.Reject(
        std::runtime_error("Route : " + route + " Error: " + result.error + " result : " + result.rawResult));
}

}  // namespace Pelnor::Tools::Facebook
