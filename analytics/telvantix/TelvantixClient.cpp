/*
 * Queues events, stores them and sends them one batch at a time, and pushes the whole user record
 * whenever a property or total changes. SendEvent fills _eventsList; StoreQueue moves it into the
 * data store's batches; Release lets those go; PumpKept hands the front one to SendFinalEvents,
 * and OnSent removes it or plans a retry. The count released divides the store: batches before it
 * may be sent, those behind it wait for the timer or a flush. Changes mark the client dirty, and
 * the end of the frame saves them. The common record and the session are shared by the clients of
 * a host.
 */
#include "analytics/telvantix/TelvantixClient.h"

#include <sys/utsname.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <numeric>

#include "analytics/hub/AnalyticsLinks.h"
#include "analytics/hub/EventParametersKeys.h"
#include "analytics/hub/ProvidersNaming.h"
#include "engine/core/Host.h"
#include "engine/core/HostLocal.h"
#include "engine/core/Time.h"
#include "engine/log/Debug.h"
#include "engine/prefs/Prefs.h"
#include "engine/routines/Routine.h"
#include "foundation/dispatch/GameTimer.h"
#include "foundation/dispatch/MainThreadExecutor.h"
#include "platform/core/Clock.h"
#include "platform/core/Culture.h"
#include "platform/core/Format.h"
#include "platform/core/MainThread.h"
#include "platform/crypto/SecureRandom.h"
#include "services/cache/DataCache.h"
#include "services/registry/ServicesManager.h"
#include "services/registry/ServicesManagerEvents.h"

namespace Pelnor::Services::Analytics {

using Cache = DevTools::Cache::DataCache;
using DevTools::Cache::TIME_UNIT;
using ExternalServices::Analytics::AnalyticsCenter;
using ExternalServices::Analytics::AnalyticsLinks;
using ExternalServices::Analytics::EventParametersKeys;
using Pelnor::ServicesManager::ServicesManagerEvents;
using Platform::Value;

namespace {

// What every client of a host shares: the common record, the session and the focus-loss second.
struct Shared {
    std::mutex _lock;
    // Null until EnsureShared has run; code that merely looks the shared state up has to check for
    // that.
    std::shared_ptr<CommonTelvantixDataStore> _commonDataStore;
    // The second at which focus was lost, or -1 when there is no loss to measure from.
    int64_t _lostFocusTsInSeconds = -1;
    std::string _sessionId;
    std::string storedCommonText;  // the common record as this host last stored it
    Platform::Delegate<void()> servicesInit;
    // Copied into the location request, which can then tell after its wait that this object is
    // gone.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
    ~Shared() { *alive = false; }
};

int64_t NowSeconds() {
    return Platform::Clock::UtcNowMs() / 1000;
}

// 32 lower-case hexadecimal digits of a version-4 GUID; `hyphens` gives the 36-character form.
std::string NewGuid(bool hyphens = false) {
    // Version and variant replace the upper bits of two bytes: 0xAB in byte 6 becomes 0x4B, 0xFF
    // in byte 8 becomes 0xBF. The rest stays random.
    auto bytes = Platform::SecureRandom::GetBytes(16);
    bytes[6] = static_cast<uint8_t>((bytes[6] & 0x0F) | 0x40);
    bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3F) | 0x80);
    static constexpr char hex[] = "0123456789abcdef";
    std::string text;
    for (size_t i = 0; i < bytes.size(); ++i) {
        // Hyphens after bytes 4, 6, 8 and 10 give groups of 8, 4, 4, 4 and 12 digits.
        if (hyphens && (i == 4 || i == 6 || i == 8 || i == 10)) text += '-';
        text += hex[bytes[i] >> 4];
        text += hex[bytes[i] & 15];
    }
    return text;
}

const std::string& UtcDate() {
    return Cloud::Sdk::Google::PubSubWrapper::UtcDateText(NowSeconds());
}

std::string AppVersion() {
    return Engine::Application::version();
}

// System name and machine type, such as Linux aarch64. It is taken when the common record is first
// made and not refreshed by later runs.
std::string DeviceModel() {
    utsname names{};
    if (uname(&names) != 0) return "unknown";
    return std::string(names.sysname) + " " + names.machine;
}

std::string SelectedSlug() {
    try {
        return AnalyticsLinks::Current().ApplicationSlug();
    } catch (const std::exception&) {
        // Without a usable link the slug is empty. It is asked for just when a new common record
        // is made, so that record keeps what it got.
        return {};
    }
}

template <class T>
T* Service() {
    // Null when there is no manager yet, so callers check the result.
    auto* manager = Pelnor::ServicesManager::ServicesManager::Instance();
    return manager ? manager->GetService<T>() : nullptr;
}

// Stores the common record when it differs from what this host stored last: most saves of a
// client change only its own record, and each stored record is a write of its own.
void StoreCommon(Shared& s) {
    if (!s._commonDataStore) return;
    // Compares the JSON text, so a change to any stored field is noticed without a flag. The
    // remembered text starts empty, so the first call of a run writes.
    std::string text = s._commonDataStore->ToJSON()->ToString();
    if (text == s.storedCommonText) return;
    s.storedCommonText = std::move(text);
    Cache::CacheOne(TelvantixClient::COMMON_DATASTORE, s._commonDataStore, -1, TIME_UNIT::Milliseconds,
                    false);
}

Platform::Task<> GetLocationData(std::shared_ptr<bool> alive) {
    auto* shared = Engine::HostLocal<Shared>::Find();
    if (!shared || !shared->_commonDataStore) co_return;
    const std::optional<AnalyticsLinks::LocationData> location =
        co_await AnalyticsLinks::Current().FetchLocationData();
    // The host may have gone during the wait. The flag is tested before anything else is touched,
    // and the shared state is then looked up anew instead of using the pointer from before.
    if (!*alive || !location) co_return;
    shared = Engine::HostLocal<Shared>::Find();
    if (!shared || !shared->_commonDataStore) co_return;
    auto& common = *shared->_commonDataStore;
    // An empty part of the answer leaves the stored one: a reply without a city keeps the last
    // known city.
    auto copy = [](std::string& field, const std::string& value) {
        if (!value.empty()) field = value;
    };
    copy(common.country, location->Country);
    copy(common.countryCode, location->CountryCode);
    copy(common.continent, location->Continent);
    copy(common.region, location->Region);
    copy(common.city, location->City);
    StoreCommon(*shared);
    // "location" with no value: a push of the updated record. The hub's text properties are
    // values (an empty text is stored), so the push goes to the client itself.
    auto* hub = Service<AnalyticsCenter>();
    auto* client = hub ? dynamic_cast<TelvantixClient*>(
                             hub->GetProvider(ExternalServices::Analytics::ProvidersNaming::G_TELVANTIX))
                       : nullptr;
    if (client) client->PushUserProperties("location");
}

// Does what EnsureShared could not do because the services were not up when it ran. Without an
// advertising id the stored one stays.
void OnServicesInit() {
    auto* shared = Engine::HostLocal<Shared>::Find();
    if (!shared || !shared->_commonDataStore) return;
    if (auto idfa = AnalyticsLinks::Current().AdvertisingId()) shared->_commonDataStore->idfa = *idfa;
    GetLocationData(shared->alive);
}

// Loads (or makes) the common record once per host and counts this run as a session.
Shared& EnsureShared() {
    Shared& s = Engine::HostLocal<Shared>::Get();
    std::lock_guard lock(s._lock);
    // Past this point the code runs once per host. A second pass would count another session and
    // change the session id.
    if (s._commonDataStore) return s;
    s._lostFocusTsInSeconds = -1;
    s._sessionId = NewGuid();
    auto record = Cache::GetOne<CommonTelvantixDataStore>(TelvantixClient::COMMON_DATASTORE);
    if (!record) {
        record = std::make_shared<CommonTelvantixDataStore>();
        record->userId = NewGuid();
        record->appSlug = SelectedSlug();
        record->installDate = UtcDate();
        record->installVersion = AppVersion();
        // Makes the first run's last session date equal its install date, through the shift below.
        record->currentSessionDate = record->installDate;
        record->deviceModel = DeviceModel();
    }
    // Set before the location request, which gives up at once when it finds no record.
    s._commonDataStore = record;
    auto* manager = Pelnor::ServicesManager::ServicesManager::Instance();
    if (manager && manager->IsInitialized()) {
        if (auto idfa = AnalyticsLinks::Current().AdvertisingId()) record->idfa = *idfa;
        GetLocationData(s.alive);
    } else {
        ServicesManagerEvents::OnServicesInitialized += Platform::Delegate<void()>(&OnServicesInit);
    }
    record->nb_sessions += 1;
    // The old current date has to be moved before it is replaced. A player last here on Monday who
    // returns on Wednesday gets Monday as last session and Wednesday as current.
    record->lastSessionDate = record->currentSessionDate;
    record->currentSessionDate = UtcDate();
    StoreCommon(s);
    return s;
}

// Every key with a blank is moved to the same key with underscores (into the freed place).
void ReformatKeysWithUnderscore(TelvantixClient::AnalyticsParameters& parameters) {
    std::vector<std::string> spaced;  // a snapshot: the map changes below
    for (const auto& [key, value] : parameters)
        if (key.find(' ') != std::string::npos) spaced.push_back(key);
    // The parameter "level id" becomes level_id. If level_id was there as well, the value from the
    // spaced key replaces it.
    for (const std::string& key : spaced) {
        std::string renamed = key;
        std::replace(renamed.begin(), renamed.end(), ' ', '_');
        Value value = std::move(parameters.at(key));
        parameters.Remove(key);
        parameters[renamed] = std::move(value);
    }
}

void MoveToCustom(TelvantixClient::AnalyticsParameters& parameters, std::string_view key) {
    const std::string name(key);
    Value* value = parameters.Find(name);
    if (!value) return;
    // Copied out first, as the pointer leads into the map and the entry is removed next.
    Value moved = *value;
    parameters.Remove(name);
    parameters["custom_" + name] = std::move(moved);
}

}  // namespace

TelvantixClient::TelvantixClient() = default;

TelvantixClient::~TelvantixClient() {
    *alive = false;
    // The focus and quit callbacks are not unsubscribed; they test the alive flag cleared above.
    // The frame hook and the services event are undone only while a host exists.
    if (auto* host = Engine::Host::CurrentOrNull()) {
        if (frameHook >= 0) host->RemovePhaseHook(frameHook);
        ServicesManagerEvents::OnServicesInitialized -=
            Platform::Delegate<void()>(this, &TelvantixClient::OnServicesManagerInitialized);
    }
}

// Only looks: asking for the user id neither creates the record nor counts a session, unlike
// SessionId and CommonDataStore.
std::optional<std::string> TelvantixClient::GetUserId() {
    auto* s = Engine::HostLocal<Shared>::Find();
    if (!s || !s->_commonDataStore) return std::nullopt;
    return s->_commonDataStore->userId;
}

std::string TelvantixClient::SessionId() {
    return EnsureShared()._sessionId;
}

std::shared_ptr<CommonTelvantixDataStore> TelvantixClient::CommonDataStore() {
    return EnsureShared()._commonDataStore;
}

void TelvantixClient::Init(AnalyticsConfigTemplate* config) {
    EnsureShared();
    // Each callback below holds its own copy, as it can be called after this client is destroyed
    // and must find that out without touching it.
    auto token = alive;
    // On a loss of focus the flush runs before the session bookkeeping.
    Tools::Runtime::MainThreadExecutor::ExecuteOnEachFocusChange([this, token](bool focus) {
        if (*token && !focus) FlushBatching();
    });
    Tools::Runtime::MainThreadExecutor::ExecuteOnEachFocusChange([this, token](bool focus) {
        if (*token) OnAppFocusChanged(focus);
    });
    Engine::Host& host = Engine::Host::Current();
    host.quittingEvent.Subscribe([this, token] {
        if (*token) OnQuit();
    });
    // What a frame sent or changed is stored by its end, in one write.
    if (frameHook < 0)
        frameHook = host.AddPhaseHook(Engine::FramePhase::EndOfFrame, [this, token] {
            if (*token && dirty) SaveDataStoreState();
        });
    configuration = config;
    dataStore = Cache::GetOne<SpecificTelvantixDataStore>(DATASTORE());
    if (!dataStore) {
        dataStore = std::make_shared<SpecificTelvantixDataStore>();
        dataStore->Init(Libs::JSON::JSONObjectPtr());
    }
    // Comes after the record is read and before the first save: it takes over the events an
    // earlier build kept inside the record, and the save writes the record without them.
    dataStore->LoadEvents(Cache::GetCacheKey(DATASTORE()));
    // What a previous run stored goes first, at once.
    released = dataStore->Batches().size();
    SaveDataStoreState();
    ServicesManagerEvents::OnServicesInitialized +=
        Platform::Delegate<void()>(this, &TelvantixClient::OnServicesManagerInitialized);
    // If the transport is not ready yet, PumpKept tries again by itself.
    if (released && PublishingEnabled()) SendKept(false);
}

void TelvantixClient::OnServicesManagerInitialized() {
    _analyticsCenter = Service<AnalyticsCenter>();
    // SendTransaction and this method reach the hub through the pointer set here.
    if (!_analyticsCenter) return;
    // "init" with no value, on this provider only: a push of the record.
    PushUserProperties("init");
    // Goes through the hub and comes back to this client's SendEvent, as the list of receivers
    // names this client alone.
    _analyticsCenter->SendEvent(Keys::INIT_EVENT_NAME, {Name()}, 1);
}

void TelvantixClient::CheckForEventLockedKeysAndFormat(std::string& key, AnalyticsParameters& parameters) {
    // Has to come first: "product id" must already read product_id for the checks below to
    // recognise it.
    ReformatKeysWithUnderscore(parameters);
    EventParametersKeys::RenameForbiddenKeys(key, parameters, Keys::eventReservedKeys);
    // Looks at the parameters and not at the event's name: with all six purchase keys present they
    // are left as they are.
    const bool complete =
        std::all_of(Keys::transacReservedKeys.begin(), Keys::transacReservedKeys.end(),
                    [&](std::string_view k) { return parameters.ContainsKey(std::string(k)); });
    if (complete) return;
    // A purchase without its transaction_id, for example, goes out as custom_purchase, with its
    // quantity as custom_quantity, and so is not taken for a complete one.
    if (key == Keys::TRANSAC_EVENT_NAME) key = "custom_purchase";
    for (std::string_view k : Keys::transacReservedKeys) MoveToCustom(parameters, k);
}

void TelvantixClient::SendEvent(const std::string& eventKey, float value, AnalyticsParameters& parameters) {
    // Returns before anything is queued or stored, so nothing piles up while publishing is off.
    if (!PublishingEnabled()) return;
    std::string key = eventKey;
    try {
        CheckForEventLockedKeysAndFormat(key, parameters);
    } catch (const std::exception& e) {
        Engine::Debug::LogError(Name() + ": the event " + key + " was dropped: " + e.what());
        return;
    }
    Shared& shared = EnsureShared();
    auto& common = *shared._commonDataStore;
    // "ab price B" sets the test price and the group B. With more or fewer than three words the
    // record is left alone; in both cases the event itself is still sent.
    if (key.rfind("ab ", 0) == 0) {
        std::vector<std::string> parts;
        size_t start = 0;
        for (size_t at; (at = key.find(' ', start)) != std::string::npos; start = at + 1)
            parts.push_back(key.substr(start, at - start));
        parts.push_back(key.substr(start));
        if (parts.size() == 3) {
            common.abTestName = parts[1];
            common.abGroupName = parts[2];
        }
    }
    Event event;
    // Built after the test names are set, so the event that announces a test already carries it.
    event.context = EventContext(common, shared._sessionId);
    event.dateSeconds = NowSeconds();
    // Read once, so both play times of the event rest on the same moment. The casts cut the
    // fraction: 12.9 seconds are sent as 12.
    const float played = Tools::Runtime::GameTimer::GetTime();
    event.sessionPlayTime = static_cast<int32_t>(played);
    event.totalPlayTime = static_cast<int32_t>(GetAndUpdateTotalPlayTime(played));
    event.name = std::move(key);
    event.value = value;
    // The map is this provider's own copy: it moves into the queue.
    event.parameters = std::move(parameters);
    {
        std::lock_guard lock(queueLock);
        _eventsList.push_back(std::move(event));
    }
    MarkDirty();
    // The first event starts the wait and later ones join it; they do not prolong it.
    if (!_isBatching) StartBatchTimer();
}

const std::shared_ptr<const Cloud::Sdk::Google::PubSubEventContext>& TelvantixClient::EventContext(
    const CommonTelvantixDataStore& common, const std::string& sessionId) {
    const std::string deviceId = AnalyticsLinks::Current().GetDeviceIdentifier();
    const std::string version = AppVersion();
    ContextInputs& in = contextInputs;
    // While no input has changed, events share one context object. The first call has none and
    // always builds.
    if (eventContext && in.abTestName == common.abTestName && in.abGroupName == common.abGroupName &&
        in.appSlug == common.appSlug && in.userId == common.userId && in.idfa == common.idfa &&
        in.deviceId == deviceId && in.sessionId == sessionId && in.appVersion == version &&
        in.sessions == common.nb_sessions)
        return eventContext;
    in = {common.abTestName, common.abGroupName, common.appSlug, common.userId,     common.idfa,
          deviceId,          sessionId,          version,        common.nb_sessions};
    // A new object instead of a change to the old one, because events already queued still point
    // to the old context and must keep the values they were sent with.
    auto made = std::make_shared<Cloud::Sdk::Google::PubSubEventContext>();
    // Values that are none (no A/B test, no advertising or device id) are left out.
    auto add = [](auto& list, const char* k, const std::string& v, bool always = true) {
        if (always || !v.empty()) list.emplace_back(k, v);
    };
    add(made->head, Keys::AB_TEST_NAME, in.abTestName, false);
    add(made->head, Keys::AB_GROUP_NAME, in.abGroupName, false);
    add(made->middle, Keys::APP_SLUG, in.appSlug);
    add(made->middle, Keys::PLATFORM, "android");
    add(made->middle, Keys::USER_ID, in.userId);
    add(made->middle, Keys::IDFA, in.idfa, false);
    add(made->middle, Keys::DEVICE_ID, in.deviceId, false);
    add(made->middle, Keys::SESSION_ID, in.sessionId);
    add(made->middle, Keys::SESSION_NB, std::to_string(in.sessions));
    add(made->tail, Keys::APP_VERSION, in.appVersion);
    eventContext = std::move(made);
    return eventContext;
}

void TelvantixClient::StartBatchTimer() {
    _isBatching = true;
    auto token = alive;
    // The lambda captures nothing: client and token are parameters, which a coroutine keeps in its
    // frame, while captures would die with the lambda.
    auto timer = [](TelvantixClient* self, std::shared_ptr<bool> token) -> Engine::Routine {
        co_yield Engine::WaitForSecondsRealtime{static_cast<float>(BatchSeconds)};
        if (*token) self->OnBatchTimer();
    };
    Engine::Host::Current().StartRoutine(timer(this, token));
}

// A flush does not cancel the timer, so this can run with an empty queue, or with events queued
// since the flush, which then go out early.
void TelvantixClient::OnBatchTimer() {
    {
        std::lock_guard lock(queueLock);
        _isBatching = false;
        // Nothing sent since a flush took the queue: nothing more.
        if (!dataStore || (_eventsList.empty() && released == dataStore->Batches().size())) return;
    }
    // The order matters: Release counts the batches in the store, so the queue must be in there
    // first, and SendKept looks at released batches alone.
    StoreQueue();
    Release();
    SendKept(false);
}

void TelvantixClient::FlushBatching() {
    // SendEvent starts the timer with the first queued event, so no timer means there is no batch
    // waiting for one.
    if (!_isBatching) {
        // Nothing queued, but a purchase may have changed the totals since the last save.
        SaveDataStoreState();
        return;
    }
    {
        std::lock_guard lock(queueLock);
        if (debugLogEvents)
            Engine::Debug::Log(Name() + " - FlushBatching: sending " + std::to_string(QueuedCount()) +
                               " events");
        _isBatching = false;
    }
    StoreQueue();
    // True when at least one stored batch has not been let go yet.
    if (dataStore && released < dataStore->Batches().size()) {
        Release();
        SendKept(true);
    }
    SendAllUserProperties(GenerateUserPropPayload());
    // Written now, not at the end of the frame: the application may not get another one.
    SaveDataStoreState();
}

void TelvantixClient::OnQuit() {
    // Before the queue is stored, as the events the hub hands over land in it.
    TakeFromHub();
    {
        std::lock_guard lock(queueLock);
        _isBatching = false;
    }
    StoreQueue();
    Release();
    // Saved before the wait below, so the events are in the store even if the process ends during
    // it.
    SaveDataStoreState();
    if (!released || !PublishingEnabled()) return;
    // A short bounded wait for the acknowledgement; whatever is not acknowledged stays in the
    // record and goes at the next start, so nothing is sent twice for want of an answer.
    SendKept(false);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(QuitSendWaitMs);
    // Each answer handled in Drain either sets sending to the next batch or leaves it empty, so
    // the loop walks through the batches within one common deadline. It ends when all are
    // acknowledged or one fails, and at once when the transport was not ready.
    while (*alive && sending) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        // Waiting on the main thread runs its queue, where each answer is handled.
        Platform::Task<bool> current = *sending;
        // Waits on a copy, since OnSent resets the member while the answer is handled.
        current.Wait(left.count());
        Platform::MainThread::Drain();
    }
    // Acknowledged batches were removed after the save above; storing that keeps them from being
    // sent again at the next start.
    if (*alive && dirty) SaveDataStoreState();
}

void TelvantixClient::TakeFromHub() {
    // The hub holds events while this client is not ready (its transport has no token); the
    // client keeps them itself, so they are stored with its own.
    auto* hub = _analyticsCenter ? _analyticsCenter : Service<AnalyticsCenter>();
    // Asks just when the hub knows this very client under its name; otherwise the waiting events
    // are another provider's.
    if (hub && hub->GetProvider(Name()) == this) hub->DeliverWaiting(Name());
}

void TelvantixClient::StoreQueue() {
    Batch batch;
    {
        // The lock covers the swap alone, so the slower writes to the store run without it.
        std::lock_guard lock(queueLock);
        batch.swap(_eventsList);
    }
    if (!dataStore) return;
    if (!batch.empty()) {
        // Into the batch still waiting for its timer, if there is one.
        dataStore->Append(std::move(batch), released < dataStore->Batches().size());
        dirty = true;
    }
    size_t total = dataStore->EventCount();
    if (total <= MaxKeptEvents) return;
    size_t dropped = 0;
    // The batch on its way is never cut: its acknowledgement removes it whole.
    const size_t first = inFlight ? 1 : 0;
    // With 40 events too many and 25 in the first batch, that batch goes whole and 15 are cut from
    // the next, which has moved up to the same index.
    while (total > MaxKeptEvents && first < dataStore->Batches().size()) {
        const size_t size = dataStore->Batches()[first].events.size();
        const size_t cut = std::min(size, total - MaxKeptEvents);
        // A released batch that disappears must leave the count too, or a batch still waiting for
        // its timer would slip into the released range.
        if (cut == size && first < released) --released;
        dataStore->DropEvents(first, cut);
        total -= cut;
        dropped += cut;
    }
    if (dropped)
        Engine::Debug::LogWarning(Name() + ": " + std::to_string(dropped) +
                                  " unsent events were dropped, the oldest first, to keep at most " +
                                  std::to_string(MaxKeptEvents) + ".");
}

// From here on StoreQueue puts new events into a new batch, because no unreleased one is left. A
// batch let go therefore no longer grows, and its acknowledgement covers exactly the events it had
// when sent.
void TelvantixClient::Release() {
    if (dataStore) released = dataStore->Batches().size();
}

void TelvantixClient::SendKept(bool flushing) {
    // Remembered until a send really starts, which may be after the batch now on its way or after
    // a retry.
    if (flushing) flushNext = true;
    PumpKept();
}

void TelvantixClient::PumpKept() {
    // One batch at a time, which keeps the order and lets OnSent take the front one as the batch
    // it was told about.
    if (inFlight || !dataStore || !released || !PublishingEnabled()) return;
    if (!TransportReady()) {
        // A transport that is not ready is no failed send, so the growing retry delay is left as
        // it is.
        RetryLater(250);
        return;
    }
    // Set before the send starts, as StoreQueue relies on it to leave the front batch uncut.
    inFlight = true;
    const bool flushing = std::exchange(flushNext, false);
    Platform::Task<bool> send;
    try {
        send = SendFinalEvents(dataStore->Batches().front().events, flushing);
    } catch (const std::exception& e) {
        Engine::Debug::LogError(Name() + ": sending a batch failed: " + e.what());
        // A send that could not start takes the same path as one that was refused: OnSent sees
        // false and retries.
        send = Platform::Task<>::FromResult(false);
    }
    // Kept so that OnQuit has something to wait on.
    sending = send;
    // The answer is handled on the main thread; a client gone meanwhile ignores it.
    auto token = alive;
    send.OnCompleted([this, token, send] {
        Platform::MainThread::Post([this, token, send] {
            if (*token) OnSent(send);
        });
    });
}

void TelvantixClient::OnSent(const Platform::Task<bool>& send) {
    // Cleared first: PumpKept at the end returns at once while a batch counts as under way.
    inFlight = false;
    sending.reset();
    bool acknowledged = false;
    try {
        // Throws when the send ended in an exception, which counts as not acknowledged.
        acknowledged = send.Result();
    } catch (const std::exception& e) {
        Engine::Debug::LogError(Name() + ": sending a batch failed: " + e.what());
    }
    if (!acknowledged) {
        // The batch stays in front and is sent again. The wait doubles with each failure up to
        // MaxRetryDelayMs, and an acknowledgement sets it back to RetryDelayMs.
        RetryLater(retryWait);
        retryWait = std::min(retryWait * 2, MaxRetryDelayMs);
        return;
    }
    // The front is still the batch that was sent, since additions go behind it and the cut in
    // StoreQueue skips it. Both counts fall together so that released keeps pointing at the same
    // boundary.
    dataStore->RemoveFront(1);
    if (released) --released;
    retryWait = RetryDelayMs;
    MarkDirty();
    PumpKept();
}

void TelvantixClient::RetryLater(int64_t milliseconds) {
    // One retry at a time: a second request is dropped, its delay included, as the waiting one
    // will pump anyway.
    if (retryScheduled) return;
    retryScheduled = true;
    // A routine of the host: it goes with the host, so no wait outlives it.
    auto timer = [](TelvantixClient* self, std::shared_ptr<bool> token, float seconds) -> Engine::Routine {
        co_yield Engine::WaitForSecondsRealtime{seconds};
        if (!*token) co_return;
        // Cleared before the pump, which may have to plan the next retry itself.
        self->retryScheduled = false;
        self->PumpKept();
    };
    Engine::Host::Current().StartRoutine(timer(this, alive, static_cast<float>(milliseconds) / 1000.0f));
}

size_t TelvantixClient::QueuedEvents() const {
    std::lock_guard lock(queueLock);
    return QueuedCount();
}

// Expects the caller to hold queueLock. With 3 events in the queue, 50 in the store and 40 of
// those released, 13 are still queued.
size_t TelvantixClient::QueuedCount() const {
    if (!dataStore) return _eventsList.size();
    return _eventsList.size() + dataStore->EventCount() - dataStore->EventsIn(released);
}

// The other part of the stored events: those let go but not yet acknowledged, the batch on its way
// included.
size_t TelvantixClient::KeptEvents() const {
    return dataStore ? dataStore->EventsIn(released) : 0;
}

void TelvantixClient::OnAppFocusChanged(bool focus) {
    Shared& s = EnsureShared();
    if (!focus) {
        s._lostFocusTsInSeconds = NowSeconds();
        return;
    }
    // Focus gained without a loss on record, as at the start or after a renewal, changes nothing.
    if (s._lostFocusTsInSeconds == -1) return;
    if (NowSeconds() - s._lostFocusTsInSeconds < SessionRenewSeconds) return;
    if (debugLogEvents)
        Engine::Debug::Log(
            "Updating the Telvantix session_id because the app was on background for more than 10 min.");
    // Just the id is new; the session count stays. The next event sees the changed id and builds a
    // new context.
    s._sessionId = NewGuid();
    s._lostFocusTsInSeconds = -1;
}

template <class V>
void TelvantixClient::StoreProperty(const std::string& given, const V& value) {
    // An empty name stores nothing, but the record is still pushed below.
    if (!given.empty() && dataStore) {
        std::string name = given;
        if (std::find(Keys::userPropReservedKeys.begin(), Keys::userPropReservedKeys.end(), name) !=
            Keys::userPropReservedKeys.end()) {
            Engine::Debug::LogWarning("The key '" + name +
                                      "' can't be used for an user property, it will be renamed 'custom_" +
                                      name + "'.");
            name = "custom_" + name;
        }
        // Stored as text whatever its type, so the payload sends a number or a bool as its text.
        dataStore->userProperties[name] = ExternalServices::Analytics::ParameterText(Value::From(value));
        MarkDirty();
    }
    SendAllUserProperties(GenerateUserPropPayload());
}

void TelvantixClient::SetUserProperty(const std::string& name, int32_t value) {
    StoreProperty(name, value);
}
void TelvantixClient::SetUserProperty(const std::string& name, float value) {
    StoreProperty(name, value);
}
void TelvantixClient::SetUserProperty(const std::string& name, bool value) {
    StoreProperty(name, value);
}
void TelvantixClient::SetUserProperty(const std::string& name, const std::string& value) {
    // A text is a value, empty or not; "no value" is PushUserProperties.
    StoreProperty(name, value);
}

void TelvantixClient::PushUserProperties(const std::string&) {
    // Pushes the whole record and stores nothing; the name passed in is not used.
    SendAllUserProperties(GenerateUserPropPayload());
}

// Has a side effect: building the payload also brings the total play time up to now.
TelvantixClient::AnalyticsParameters TelvantixClient::GenerateUserPropPayload() {
    const auto& c = *EnsureShared()._commonDataStore;
    AnalyticsParameters p;
    p[Keys::USER_ID] = Value::From(c.userId);
    p[Keys::APP_SLUG] = Value::From(c.appSlug);
    p[Keys::PLATFORM] = Value::From(std::string("android"));
    p[Keys::IDFA] = Value::From(c.idfa);
    p[Keys::ADID] = Value::From(c.adid);
    p[Keys::COUNTRY] = Value::From(c.country);
    p[Keys::COUNTRY_CODE] = Value::From(c.countryCode);
    p[Keys::CONTINENT] = Value::From(c.continent);
    p[Keys::REGION] = Value::From(c.region);
    p[Keys::CITY] = Value::From(c.city);
    p[Keys::GENDER] = Value::From(c.gender);
    p[Keys::NB_SESSIONS] = Value::From(c.nb_sessions);
    p[Keys::TOTAL_PLAY_TIME] =
        Value::From(static_cast<int32_t>(GetAndUpdateTotalPlayTime(Tools::Runtime::GameTimer::GetTime())));
    p[Keys::LTV_IAP] = Value::From(dataStore ? dataStore->ltv_iap : 0.0);
    p[Keys::LAST_SESSION_DATE] = Value::From(c.lastSessionDate);
    p[Keys::INSTALL_DATE] = Value::From(c.installDate);
    p[Keys::APP_VERSION] = Value::From(AppVersion());
    p[Keys::INSTALL_VERSION] = Value::From(c.installVersion);
    p[Keys::CLIENT_TMSTP] = Value::From(NowSeconds());
    p[Keys::DEVICE_MODEL] = Value::From(c.deviceModel);
    // Last, so a custom property would replace a field of the same name; StoreProperty avoids that
    // by renaming the reserved ones.
    if (dataStore)
        for (const auto& [name, text] : dataStore->userProperties) p[name] = Value::From(text);
    return p;
}

void TelvantixClient::SendTransaction(const std::string& productId, const std::string& currencyCode,
                                      int32_t quantity, double unitPrice, const std::string& transactionId,
                                      const std::string&, const std::string&, const std::string& otherInfos) {
    // 2 items at 2.50 give a unit of 250 and a total of 500, in the hundredths that ltv_iap is
    // kept in.
    const double unit = unitPrice * 100.0;
    const double total = unit * quantity;
    AnalyticsParameters map;
    map[Keys::PROD_ID] = Value::From(productId);
    map[Keys::CURR_CODE] = Value::From(currencyCode);
    map[Keys::QTY] = Value::From(quantity);
    map[Keys::U_PRICE] = Value::From(unit);
    map[Keys::IAP_REVENUE] = Value::From(total);
    map[Keys::TRANSAC_ID] = Value::From(transactionId);
    map[Keys::TRANSAC_OTHER_INFOS] = Value::From(otherInfos);
    // Comes back through the hub to SendEvent with all six purchase keys set, so the name purchase
    // survives the check there.
    if (_analyticsCenter) _analyticsCenter->SendEvent(Keys::TRANSAC_EVENT_NAME, {Name()}, 0, map);
    if (dataStore) {
        dataStore->ltv_iap += total;
        MarkDirty();
    }
    // After the total has grown, so the push already contains this purchase.
    SendAllUserProperties(GenerateUserPropPayload());
}

// Takes the session's play time so far and adds what is new since the last call. With 100 stored
// and a previous time of 0, calls with 10 and 25 give 110 and 125; repeating 25 adds nothing.
float TelvantixClient::GetAndUpdateTotalPlayTime(float t) {
    if (!dataStore) return 0;
    dataStore->totalPlayTime += t - _previousSessionTime;
    _previousSessionTime = t;
    return dataStore->totalPlayTime;
}

void TelvantixClient::SaveDataStoreState() {
    if (!dataStore) return;
    // Before dirty is cleared, as moving the queue sets it; events sent up to now are part of this
    // save.
    StoreQueue();
    dirty = false;
    // The record's write commits the chunk changes with it, in one transaction.
    Cache::CacheOne(DATASTORE(), dataStore, -1, TIME_UNIT::Milliseconds, false);
    StoreCommon(EnsureShared());
    Engine::Prefs::Save();
}

std::optional<std::string> TelvantixClient::GenerateEventsLogs(const Batch& list) const {
    if (!debugLogEvents) return std::nullopt;
    // Two events, start with id 5 and end without one, give events [start_5, end_].
    std::string text = list.size() > 1 ? "events [" : "event [";
    for (size_t i = 0; i < list.size(); ++i) {
        if (i) text += ", ";
        const Value* id = list[i].parameters.Find(Keys::EVENT_ID);
        text += list[i].name + "_" + (id ? ExternalServices::Analytics::ParameterText(*id) : std::string());
    }
    return text + "]";
}

std::optional<std::string> TelvantixClient::GenerateUserPropLogs() const {
    if (!debugLogEvents) return std::nullopt;
    // A new GUID with each call, so one push can be told from another in the log.
    return "userProperty_" + NewGuid(true);
}

}  // namespace Pelnor::Services::Analytics
