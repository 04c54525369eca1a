/*
 * Holds the per-host translation table and fills it from a JSON tree. Init stores the new table
 * before starting to load it; the backend answer and the local file both end in FillDictionary,
 * which flattens nested groups into single keys for GetLocalized to find. Load failures go to the
 * log instead of Init's caller, so an initialized table may be empty or partly filled.
 */
#include "services/localization/LocalizedTranslate.h"

#include <exception>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/HostLocal.h"
#include "foundation/logging/KernixLog.h"
#include "foundation/singletons/KernixStaticData.h"
#include "platform/core/Exceptions.h"
#include "services/http/WebRequest.h"
#include "services/localization/LanguageConverter.h"
#include "services/requests/APIResponse.h"

namespace Pelnor::Services::DevTools::Language {

using Libs::JSON::JSONNode;
using Libs::JSON::JSONNodePtr;
using Libs::JSON::JSONObject;
using Libs::JSON::JSONObjectPtr;
using Services::UI::ZenthicConsole::KernixLog;
using Tools::KernixData::KernixStaticData;

// Owns the table; the pointer Init returns is borrowed and must not be deleted.
struct LocalizedTranslate::State : Engine::Object {
    std::unique_ptr<LocalizedTranslate> _instance;
};

namespace {

// An exception_ptr cannot be inspected directly, so it is rethrown to reach the exception's
// message.
void LogFailure(std::exception_ptr error) {
    try {
        std::rethrow_exception(std::move(error));
    } catch (const std::exception& e) {
        KernixLog::LogError(e);
    }
}

}  // namespace

LocalizedTranslate* LocalizedTranslate::Init(const std::optional<std::string>& route,
                                             const std::optional<std::string>& path) {
    State& state = Engine::HostLocal<State>::Get();
    if (state._instance) return state._instance.get();
    // Nothing is stored here, so a later call with a route or a path can still create the table.
    if (!route && !path) return nullptr;
    // Plain `new` because the constructor is private and out of reach of std::make_unique.
    state._instance.reset(new LocalizedTranslate(route));
    LocalizedTranslate* table = state._instance.get();
    // The backend road is given no route, so the local file is read at once, during creation.
    table->LoadBack(std::nullopt)
        .Then([table, path](bool loaded) {
            if (!loaded) table->LoadLocalFile(path);
        })
        .Catch(&LogFailure);
    return table;
}

bool LocalizedTranslate::IsInitialized() {
    const State* state = Engine::HostLocal<State>::Find();
    return state && state->_instance;
}

std::string LocalizedTranslate::GetLocalized(const std::string& key,
                                             const std::optional<std::string>& language) {
    const State* state = Engine::HostLocal<State>::Find();
    if (!state || !state->_instance) throw Platform::Exception("LocalizedTranslate not initialized.");
    const std::string code = language ? *language : LanguageConverter::GetSystemLanguageFormated();
    // `word` points at the shared_ptr inside the dictionary, hence the double dereference.
    if (const auto* word = state->_instance->_translates.Find(key)) return (*word)->TryGetTranslation(code);
    return key;
}

LocalizedTranslate::LocalizedTranslate(std::optional<std::string> route) : _routeToBack(std::move(route)) {}

void LocalizedTranslate::LoadLocalFile(const std::optional<std::string>& path) {
    JSONNodePtr content = KernixStaticData::Instance()->GetJSON(path.value_or(""), nullptr);
    // Arrays are refused as well, since the walk needs named members to build keys from.
    if (JSONNode::IsNullLike(content.get()) || !content->IsObject() || content->IsArray())
        throw Platform::Exception("Invalid Content.");
    FillDictionary(content.AsObject(), "");
}

// False means only that no route was given; an answer of the wrong shape throws instead. The
// continuation holds a bare `this`, so the table must outlive the request.
Platform::Promise<bool> LocalizedTranslate::LoadBack(const std::optional<std::string>& route) {
    if (!route) return Platform::Promise<bool>::Resolved(false);
    return Request::WebRequest::PostRequest(*route, nullptr, 5000).Then([this](const JSONNodePtr& answer) {
        if (JSONNode::IsNullLike(answer.get()) || !answer->IsObject())
            throw Platform::FormatException("The translation answer is not a JSON object.");
        Request::APIResponse response(answer.AsObject());
        _backfailed = false;
        // Cleared only after the answer has passed the checks above, so a refused one leaves the
        // existing entries in place.
        _translates.Clear();
        FillDictionary(response.Data(), "");
        return true;
    });
}

void LocalizedTranslate::FillDictionary(const JSONObjectPtr& js, const std::string& upperKey) {
    if (JSONNode::IsNullLike(js.get())) return;
    // Groups are walked on a stack of our own, in file order: a file nested thousands of groups
    // deep must not run the thread out of stack.
    struct Group {
        JSONObjectPtr members;
        std::string key;
        JSONObject::iterator next;
    };
    std::vector<Group> groups;
    groups.push_back(Group{js, upperKey, js->begin()});
    while (!groups.empty()) {
        Group& group = groups.back();
        if (group.next == group.members->end()) {
            groups.pop_back();
            continue;
        }
        auto [memberKey, value] = *group.next;
        const std::string key = memberKey;
        // Advance before a child group is pushed: the push can move the vector's storage and leave
        // `group` dangling. It also makes the parent resume after the child, and keeps a skipped
        // member from being read forever.
        ++group.next;
        if (JSONNode::IsNullLike(value.get()) || !value->IsObject() || value->IsArray() ||
            value->Count() == 0) {
            // Neither a word nor a group: nothing to translate with it.
            KernixLog::LogWarning(
                KernixLog::LogSource::Kernix,
                "LocalizedTranslate: '" + key + "' is neither a word nor a group; it is skipped");
            continue;
        }
        JSONObjectPtr child = value.AsObject();
        // The first member decides for the whole object: {"en": "Play"} starts with a text and is
        // a word, {"play": {"en": "Play"}} starts with an object and is a group. The count test
        // above ensures there is a first member.
        JSONNodePtr first = child[0];
        if (!JSONNode::IsNullLike(first.get()) && first->IsObject() && !first->IsArray()) {
            // Taken before `child` is moved into the new Group, as the moved-from pointer can no
            // longer be used to get it.
            JSONObject::iterator start = child->begin();
            groups.push_back(Group{std::move(child), key, start});
            continue;
        }
        // The prefix is the name of the group directly holding the word: "play" inside "menu"
        // gives "menu_play". With an empty prefix the word keeps its own name.
        const std::string fullKey = group.key.empty() ? key : group.key + "_" + key;
        // Flattening can make two places collide: a top-level word "menu_play" and "play" inside
        // "menu" share one key. The throw stops the fill, and words added before it stay.
        if (_translates.ContainsKey(fullKey))
            throw Platform::ArgumentException("An item with the same key has already been added. Key: " +
                                              fullKey);
        _translates.Add(fullKey, std::make_shared<WordTranslation>(child));
    }
}

}  // namespace Pelnor::Services::DevTools::Language
