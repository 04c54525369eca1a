/*
 * Takes events, user properties and transactions and passes each to the named providers, on the
 * main thread. An event is normalised, counted and given its menu, mode and level at once; until
 * Init has finished it then waits in held, and after that it goes to each provider's slot. A slot
 * delivers directly when its provider is ready and nothing is queued, otherwise it queues. A timed
 * routine calls Flush until both kinds of queue are empty. Queues are bounded and lose their
 * oldest items first, and Reset keeps undelivered items by provider name for the next Init.
 */
#include "analytics/hub/AnalyticsCenter.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <charconv>
#include <random>
#include <utility>

#include "analytics/hub/AnalyticsLinks.h"
#include "analytics/hub/AnalyticsProviderConfig.h"
#include "analytics/hub/EventParametersKeys.h"
#include "engine/prefs/Prefs.h"
#include "engine/routines/Routine.h"
#include "foundation/dispatch/MainThreadExecutor.h"
#include "foundation/extensions/Utf8Text.h"
#include "foundation/logging/KernixLog.h"
#include "platform/core/Clock.h"
#include "platform/core/Culture.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"
#include "platform/core/MainThread.h"
#include "platform/reflection/Reflect.h"
#include "platform/sdks/SdkLog.h"

namespace Pelnor::Services::ExternalServices::Analytics {

using Pelnor::Services::UI::ZenthicConsole::KernixLog;
using Pelnor::ServicesManager::ServiceStatus;
using LogSource = KernixLog::LogSource;

namespace {

// Part of the stored preference keys: with another prefix the occurrence counts would start again
// from 1.
constexpr const char* CounterPrefix = "event_occurence_";
constexpr float PumpPeriodSeconds = 0.05f;

// Scratch space of the normalisation: the keys as they were, so the map may change meanwhile.
std::mutex parametersKeysLock;
// The fixed size is why Normalise has to refuse a larger map before it copies the keys in here.
std::array<std::string, EventParametersKeys::MaxParameters> parametersKeys;

// Lower-cases one code point the invariant way: the Unicode simple mapping of every script, no
// language's own rules (so 'İ' becomes 'i', never the dotless 'ı').
char32_t LowerInvariant(char32_t c) {
    if (c < 0x80) return c >= U'A' && c <= U'Z' ? c + 32 : c;
    return static_cast<char32_t>(u_tolower(static_cast<UChar32>(c)));
}

// "<unix seconds>_<32 lower-case hex digits>": a version-4 GUID in its compact form. Written by
// hand: it is made for every event.
std::string MakeId() {
    // One generator per thread, seeded on that thread's first use, so no lock is needed.
    thread_local std::mt19937_64 random{std::random_device{}()};
    uint64_t high = random(), low = random();
    high = (high & ~0xF000ull) | 0x4000ull;            // version 4
    // The version becomes the 13th hex digit, a 4. The top two bits of the low half become 10, so
    // the 17th digit is 8, 9, a or b.
    low = (low & ~(0xC0ull << 56)) | (0x80ull << 56);  // RFC 4122 variant
    char text[64];
    // The number may take 24 characters, the underscore 1 and the digits 32, so at most 57 of the
    // 64 are used.
    char* end = std::to_chars(text, text + 24, Platform::Clock::UtcNowMs() / 1000).ptr;
    *end++ = '_';
    static constexpr char digits[] = "0123456789abcdef";
    for (uint64_t part : {high, low})
        for (int shift = 60; shift >= 0; shift -= 4) *end++ = digits[(part >> shift) & 0xF];
    return std::string(text, end);
}

// Only an underscore or an ASCII capital starts the rewrite of a key.
bool NeedsHarmonizing(std::string_view text) {
    // A key whose only capitals are outside ASCII stays as it is: "É" is kept, while "É_x" is
    // rewritten as a whole to "é x".
    return std::any_of(text.begin(), text.end(), [](char c) { return c == '_' || (c >= 'A' && c <= 'Z'); });
}

bool AnalyticsLinesOn() {
    return KernixLog::CheckIfTagIsEnabled(LogSource::Analytics, false);
}

template <class V>
std::string PropertyText(const V& value) {
    // Text is taken as it is; other types go through Platform::Value, so they read like event
    // parameters in the log.
    if constexpr (std::is_same_v<V, std::string>)
        return value;
    else
        return ParameterText(Platform::Value::From(value));
}

}  // namespace

// Delivers what waits, every PumpPeriodSeconds of real time, until nothing does.
struct AnalyticsPump {
    static Engine::Routine Run(AnalyticsCenter* hub, std::weak_ptr<bool> alive) {
        while (true) {
            co_yield Engine::WaitForSecondsRealtime{PumpPeriodSeconds};
            // The hub may have been destroyed during the wait. The weak pointer tells, and has to
            // be asked before hub is touched.
            if (alive.expired()) co_return;
            hub->Flush();
            if (!hub->Waiting()) {
                // Cleared before the routine ends, so the next item that has to wait can start a
                // new one through EnsurePump.
                hub->pumping = false;
                co_return;
            }
        }
    }
};

AnalyticsCenter::AnalyticsCenter() : providerFactories(RegisteredProviders()) {}

AnalyticsCenter::~AnalyticsCenter() = default;

ServiceStatus AnalyticsCenter::Init() {
    // The desktop stand-ins of the phone SDKs write what they are asked as analytics lines.
    Platform::Sdks::SetDebugSink([](const std::string& line) { KernixLog::Log(LogSource::Analytics, line); });
    // Has to come before the slots are cleared, since their queues go with them. It matters when
    // Init runs again without a Reset in between.
    KeepWaiting();
    slots.clear();
    _providers.clear();
    for (const auto& factory : providerFactories) {
        auto provider = factory ? factory() : nullptr;
        if (!provider) continue;
        std::string name = provider->Name();
        // The name is the key of both _providers and orphans, so two providers sharing one could
        // not be told apart.
        if (_providers.count(name))
            throw Platform::InvalidOperationException("Two analytics providers are named '" + name + "'.");
        auto slot = std::make_unique<Slot>();
        slot->name = name;
        slot->provider = std::move(provider);
        // Deliveries that waited through a Reset go first.
        if (auto kept = orphans.find(name); kept != orphans.end()) {
            slot->waiting = std::move(kept->second.waiting);
            slot->dropped = kept->second.dropped;
            orphans.erase(kept);
        }
        // The map holds plain pointers to slots that the vector owns. Each slot is allocated on
        // its own, so its address stays the same while the vector grows.
        _providers.emplace(std::move(name), slot.get());
        slots.push_back(std::move(slot));
    }
    providersMade = true;

    // On a first Init, or one after Reset, _isInit is still false here, so this property joins
    // held behind earlier items and leaves with the Flush at the end.
    SetUserProperty("is Pelnorer", AnalyticsLinks::Current().IsPelnorer(""), GetGamePlayProviders());

    auto* settings = AnalyticsProviderConfig::Instance();
    for (auto& slot : slots) {
        // Names are compared without regard to ASCII case, so an entry "Abc" starts the provider
        // "abc". The first matching entry is used; a provider without one is not initialised here
        // but keeps its slot.
        const std::string wanted = Platform::Format::ToLowerAscii(slot->name);
        if (!settings) break;
        for (const auto& entry : settings->configurations) {
            if (!entry || Platform::Format::ToLowerAscii(entry->Name()) != wanted) continue;
            try {
                // Consent is given before Init, so the provider already has it when it starts.
                slot->provider->SetUserConsent(true);
                slot->provider->Init(entry.get());
            } catch (const std::exception& e) {
                // Logged, not passed on: one provider that cannot start stops none of the others.
                KernixLog::LogError(LogSource::Analytics,
                                    "The provider '" + slot->name + "' failed to start: " + e.what());
            } catch (...) {
                KernixLog::LogError(LogSource::Analytics,
                                    "The provider '" + slot->name + "' failed to start.");
            }
            break;
        }
    }
    // Set only after the providers have been started, so held items are not handed to providers
    // that had no chance to start.
    _isInit = true;

    auto& links = AnalyticsLinks::Current();
    // With the hub now initialised this property is dispatched at once, ahead of the items still
    // in held, which follow in the Flush below.
    if (links.CanUseDeviceIdentifier())
        SetUserProperty(EventParametersKeys::DEVICE_ID, links.GetDeviceIdentifier(), GetGamePlayProviders());
    Flush();
    return ServiceStatus::SUCCESS;
}

// Rescues the slots' queues first, then drops slots and providers. The held queue is left alone:
// its items wait for the next Init, and the timed routine keeps running for them. Menu, mode and
// level are forgotten, so events sent afterwards carry none until they are set again.
void AnalyticsCenter::Reset() {
    KeepWaiting();
    _isInit = false;
    slots.clear();
    _providers.clear();
    providersMade = false;
    scratch.Clear();
    lastModeNameStarted.clear();
    lastOpenedMenuName.clear();
    lastLevelStarted = -1;
}

// Moves each slot's queue behind what orphans already keeps under the same name, so the order of
// sending survives several restarts. The joined queue is then cut from the front to MaxWaiting.
// Drop counts are added up as well, so Flush can still report them once the provider has a slot
// again.
void AnalyticsCenter::KeepWaiting() {
    for (const auto& slot : slots) {
        if (slot->waiting.empty() && !slot->dropped) continue;
        auto& kept = orphans[slot->name];
        kept.dropped += std::exchange(slot->dropped, 0);
        for (auto& delivery : slot->waiting) kept.waiting.push_back(std::move(delivery));
        slot->waiting.clear();
        while (kept.waiting.size() > MaxWaiting) {
            kept.waiting.pop_front();
            ++kept.dropped;
        }
    }
}

// Writes the rewritten text to out and returns true, or returns false and leaves out untouched, in
// which case the caller goes on with its own text. "Level_Name" becomes "level name".
bool AnalyticsCenter::HarmonizeString(std::string_view text, std::string& out) {
    if (!NeedsHarmonizing(text)) return false;
    out.clear();
    out.reserve(text.size());
    for (size_t at = 0; at < text.size();) {
        const auto lead = static_cast<unsigned char>(text[at]);
        if (lead < 0x80) {
            const char c = text[at++];
            out += c == '_' ? ' ' : (c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c);
            continue;
        }
        const size_t start = at;
        // Decoding moves at past the bytes it read, so start to at is the piece to copy back when
        // those bytes were no valid character.
        const char32_t c = Pelnor::Tools::Extensions::DecodeUtf8(text, at);
        if (c == Pelnor::Tools::Extensions::ReplacementCharacter)
            out.append(text.substr(start, at - start));  // bad bytes are kept as they came
        else
            Pelnor::Tools::Extensions::AppendUtf8(out, LowerInvariant(c));
    }
    return true;
}

// Changes the map in place: null values are removed, keys are harmonised, and a key that is then
// reserved gets the prefix "custom ". So "Some_Key" holding 3 becomes "some key", and if that were
// a reserved word, "custom some key". Main-thread events pass through here before the hub adds its
// own keys.
void AnalyticsCenter::Normalise(AnalyticsParameters& parameters) {
    if (parameters.empty()) return;
    if (parameters.Count() > EventParametersKeys::MaxParameters)
        throw Platform::ArgumentException("An analytics event carries at most 64 parameters.");
    // Most events need no change: one read-only pass finds out without the lock and the scratch.
    const auto& reserved = EventParametersKeys::eventReservedKeys;
    bool changes = false;
    for (const auto& [key, value] : parameters) {
        changes = value.IsNull() || NeedsHarmonizing(key) ||
                  std::find(reserved.begin(), reserved.end(), key) != reserved.end();
        if (changes) break;
    }
    if (!changes) return;
    std::lock_guard l(parametersKeysLock);
    size_t count = 0;
    for (const auto& [key, value] : parameters) parametersKeys[count++] = key;
    std::string harmonised;
    for (size_t i = 0; i < count; ++i) {
        const std::string* key = &parametersKeys[i];
        Platform::Value* value = parameters.Find(*key);
        // An entry can be gone before its turn: if "A_b" became a reserved "a b" and moved on to
        // "custom a b", a listed "a b" finds nothing.
        if (!value) continue;
        if (value->IsNull()) {
            parameters.Remove(*key);
            continue;
        }
        if (HarmonizeString(*key, harmonised)) {
            // Moved to a local first, because adding a key may relocate the entry that value
            // points to. The key text lives in the scratch array, so it outlasts the removal.
            Platform::Value moved = std::move(*value);
            parameters[harmonised] = std::move(moved);
            parameters.Remove(*key);
            // The reserved check below has to see the new name, since harmonising may be what
            // makes it a reserved one.
            key = &harmonised;
        }
        if (std::find(reserved.begin(), reserved.end(), *key) != reserved.end()) {
            Platform::Value moved = std::move(parameters.at(*key));
            parameters["custom " + *key] = std::move(moved);
            parameters.Remove(*key);
        }
    }
    for (size_t i = 0; i < count; ++i) parametersKeys[i].clear();
}

// On the main thread this alters the caller's map: it is normalised and gains the hub's keys. From
// another thread the map is copied, the caller's stays as it was, and the whole call is repeated
// on the main thread if the hub still exists then.
void AnalyticsCenter::SendEvent(const std::string& key, const Providers& providers, float value,
                                AnalyticsParameters& parameters) {
    if (!Platform::MainThread::IsMain()) {
        // Checked here as well, so that the exception reaches the caller and not the posted call,
        // where the caller could not catch it.
        if (parameters.Count() > EventParametersKeys::MaxParameters)
            throw Platform::ArgumentException("An analytics event carries at most 64 parameters.");
        // The counters live in the preference store, which is the main thread's.
        Platform::MainThread::Post(
            [this, alive = std::weak_ptr<bool>(alive), key, providers, value, copy = parameters]() mutable {
                if (!alive.expired()) SendEvent(key, providers, value, copy);
            });
        return;
    }
    // Only a warning: the event is still counted, and Complete warns again when its turn comes.
    if (providers.empty())
        KernixLog::LogWarning(LogSource::Analytics,
                              "No providers defined for event with key '" + key + "', not sending anything!");
    Normalise(parameters);
    std::string harmonised;
    const std::string& eventKey = HarmonizeString(key, harmonised) ? harmonised : key;

    counterKey.assign(CounterPrefix).append(eventKey);
    // Counted under the harmonised key, so "Open_Shop" and "open shop" share one counter; the
    // first event gets 1. Counting happens at sending, so an event that waits in held keeps the
    // number, menu, mode and level of that moment.
    const int32_t occurrence = Engine::Prefs::GetInt(counterKey, 0) + 1;
    // Added after Normalise, so the hub's own keys are not renamed as a caller's reserved keys
    // are.
    parameters[EventParametersKeys::EVENT_OCC] = Platform::Value::From(occurrence);
    Engine::Prefs::SetInt(counterKey, occurrence);
    if (!lastOpenedMenuName.empty())
        parameters[EventParametersKeys::MENU] = Platform::Value::From(lastOpenedMenuName);
    if (!lastModeNameStarted.empty())
        parameters[EventParametersKeys::MODE] = Platform::Value::From(lastModeNameStarted);
    // A negative level means none has started; level 0 is a real one and is sent.
    if (lastLevelStarted >= 0)
        parameters[EventParametersKeys::LEVEL] = Platform::Value::From(lastLevelStarted);

    if (_isInit) {
        Complete(eventKey, value, parameters, providers);
    } else {
        Hold(Held{eventKey, value, parameters, providers, {}});
    }
}

void AnalyticsCenter::SendEvent(const std::string& key, const Providers& providers, float value,
                                AnalyticsParameters&& parameters) {
    SendEvent(key, providers, value, parameters);
}

void AnalyticsCenter::SendGamePlayEvent(const std::string& key, float value,
                                        AnalyticsParameters& parameters) {
    SendEvent(key, GetGamePlayProviders(), value, parameters);
}

void AnalyticsCenter::SendGamePlayEvent(const std::string& key, float value,
                                        AnalyticsParameters&& parameters) {
    SendEvent(key, GetGamePlayProviders(), value, parameters);
}

void AnalyticsCenter::SendUAEvent(const std::string& key, float value, AnalyticsParameters&& parameters) {
    SendEvent(key, GetUAProviders(), value, parameters);
}

void AnalyticsCenter::Complete(const std::string& key, float value, AnalyticsParameters& parameters,
                               const Providers& providers) {
    if (providers.empty()) {
        KernixLog::LogWarning("Event " + key + " couldn't be sent because no provider was given.");
    } else if (AnalyticsLinesOn()) {
        std::string text;
        for (const auto& [name, item] : parameters) text += name + ": " + ParameterText(item) + "\n";
        KernixLog::Log(LogSource::Analytics,
                       "Sending Event '" + key + ": " +
                           Platform::Format::Single(value, Platform::Culture::Invariant()) + "\nParams:\n" +
                           text + "'");
    }
    // One id per event, shared by all its providers. It is set after the log text is built, so
    // that text does not show it.
    parameters[EventParametersKeys::ID] =
        Platform::Value(&Platform::Reflection::TypeOf<std::string>(), Platform::Value::Storage(MakeId()));
    for (const auto& name : providers) {
        Slot* slot = Find(name);
        // A name without a provider in this run is passed over, and the other providers still get
        // the event.
        if (!slot) continue;
        // A provider that takes the event now gets its copy in a map kept from the last event, so
        // a warm hub allocates nothing for it; a provider sending from inside its own SendEvent
        // finds that map in use and gets a fresh one.
        if (!scratchInUse && slot->waiting.empty() && slot->provider->IsReady()) {
            scratchInUse = true;
            // Filled again for each provider, so changes one of them makes to its map do not reach
            // the next.
            scratch = parameters;
            DeliverEvent(*slot, key, value, scratch);
            // DeliverEvent catches what the provider throws, so the flag is cleared after a failed
            // delivery too.
            scratchInUse = false;
            continue;
        }
        Dispatch(*slot, Delivery{key, value, parameters, {}});
    }
}

AnalyticsCenter::Slot* AnalyticsCenter::Find(const std::string& name) {
    auto it = _providers.find(name);
    return it == _providers.end() ? nullptr : it->second;
}

IAnalyticsProvider* AnalyticsCenter::GetProvider(const std::string& name) const {
    auto it = _providers.find(name);
    return it == _providers.end() ? nullptr : it->second->provider.get();
}

void AnalyticsCenter::Dispatch(Slot& slot, Delivery&& delivery) {
    // Anything already waiting goes first, so a provider sees events in sending order.
    if (slot.waiting.empty() && slot.provider->IsReady()) {
        Deliver(slot, delivery);
        return;
    }
    // A full queue gives up its oldest entry for the new one. The loss is only counted here; Flush
    // reports the total in one warning.
    if (slot.waiting.size() >= MaxWaiting) {
        slot.waiting.pop_front();
        ++slot.dropped;
    }
    slot.waiting.push_back(std::move(delivery));
    EnsurePump();
}

void AnalyticsCenter::Deliver(Slot& slot, Delivery& delivery) {
    // Properties and transactions carry a function to call; an event leaves it empty and is sent
    // from its own fields.
    if (delivery.call)
        Guarded(slot, delivery.key, [&] { delivery.call(*slot.provider); });
    else
        DeliverEvent(slot, delivery.key, delivery.value, delivery.parameters);
}

void AnalyticsCenter::DeliverEvent(Slot& slot, const std::string& key, float value,
                                   AnalyticsParameters& parameters) {
    Guarded(slot, key, [&] { slot.provider->SendEvent(key, value, parameters); });
}

// Runs one provider call and logs whatever it throws, so the remaining providers and queue entries
// still get their turn. A queued delivery has already left its queue by then, so a failed one is
// not tried again.
template <class Work>
void AnalyticsCenter::Guarded(Slot& slot, const std::string& key, Work&& work) {
    try {
        work();
    } catch (const std::exception& e) {
        KernixLog::LogError(LogSource::Analytics, "The provider '" + slot.name + "' failed on '" + key +
                                                      "': " + Platform::DescribeException(e));
    } catch (...) {
        KernixLog::LogError(LogSource::Analytics,
                            "The provider '" + slot.name + "' failed on '" + key + "'.");
    }
}

// The same bounded queue as in Dispatch, but for the hub as a whole: items stay here until Init
// has finished, and only then are they shared out to the slots.
void AnalyticsCenter::Hold(Held&& item) {
    if (held.size() >= MaxWaiting) {
        held.pop_front();
        ++heldDropped;
    }
    held.push_back(std::move(item));
    EnsurePump();
}

void AnalyticsCenter::Flush() {
    if (heldDropped) {
        KernixLog::LogWarning(LogSource::Analytics,
                              std::to_string(heldDropped) +
                                  " analytics items waiting for the hub were dropped (at most " +
                                  std::to_string(MaxWaiting) + " wait).");
        heldDropped = 0;
    }
    // Each item is taken out before it runs, because running it may send something that changes
    // the queue. _isInit is asked again each round, so the rest stays held if the hub is reset
    // meanwhile.
    while (_isInit && !held.empty()) {
        Held item = std::move(held.front());
        held.pop_front();
        if (item.call)
            item.call();
        else
            Complete(item.key, item.value, item.parameters, item.providers);
    }
    for (size_t i = 0; i < slots.size(); ++i) {
        Slot& slot = *slots[i];
        if (slot.dropped) {
            KernixLog::LogWarning(LogSource::Analytics, std::to_string(slot.dropped) +
                                                            " analytics items waiting for the provider '" +
                                                            slot.name + "' were dropped (at most " +
                                                            std::to_string(MaxWaiting) + " wait).");
            slot.dropped = 0;
        }
        // Readiness is asked before each delivery: a provider that stops being ready midway keeps
        // the rest of its queue, still in order.
        while (!slot.waiting.empty() && slot.provider->IsReady()) {
            Delivery delivery = std::move(slot.waiting.front());
            slot.waiting.pop_front();
            Deliver(slot, delivery);
        }
    }
}

// Empties one provider's queue without asking IsReady, unlike Flush, so the caller decides that
// the provider can take the items. Items still in held are not touched, and an unknown name does
// nothing.
void AnalyticsCenter::DeliverWaiting(const std::string& providerName) {
    Slot* slot = Find(providerName);
    while (slot && !slot->waiting.empty()) {
        Delivery delivery = std::move(slot->waiting.front());
        slot->waiting.pop_front();
        Deliver(*slot, delivery);
    }
}

// Unreported drops count as waiting too, so the timed routine makes one more turn and Flush can
// log them. Items in held keep it running until the hub is initialised.
bool AnalyticsCenter::Waiting() const {
    if (!held.empty() || heldDropped) return true;
    for (const auto& slot : slots)
        if (!slot->waiting.empty() || slot->dropped) return true;
    return false;
}

void AnalyticsCenter::EnsurePump() {
    // One routine serves the whole hub: ten items queued in a row start it once.
    if (pumping) return;
    pumping = true;
    Pelnor::Tools::Runtime::MainThreadExecutor::ExecuteRoutine(AnalyticsPump::Run(this, alive));
}

// Runs the call on the main thread and returns a task that ends as the call's own task does: done,
// failed or cancelled. If the hub is gone before the posted work runs, the task is cancelled and
// the call is not made.
Platform::Task<> AnalyticsCenter::OnMainThread(std::function<Platform::Task<>()> call) {
    Platform::TaskCompletionSource<> done;
    Platform::MainThread::Post([alive = std::weak_ptr<bool>(alive), call = std::move(call), done] {
        if (alive.expired()) {
            done.TrySetCanceled();
            return;
        }
        auto handed = call();
        handed.OnCompleted([handed, done] {
            if (handed.IsCompletedSuccessfully())
                done.TrySetResult();
            else if (auto error = handed.Exception())
                done.TrySetException(error);
            else
                done.TrySetCanceled();
        });
    });
    return done.GetTask();
}

// Shared body of the SetUserProperty overloads. An empty list is replaced by the gameplay
// providers, and the list is fixed at the time of the call. The task is done once the property has
// been dispatched to the slots; a provider that is not ready may receive it later.
template <class V>
Platform::Task<> AnalyticsCenter::SetProperty(const std::string& key, V value, Providers providers) {
    // Providers are called on the main thread only.
    if (!Platform::MainThread::IsMain())
        return OnMainThread([this, key, value, providers] { return SetProperty(key, value, providers); });
    if (providers.empty()) {
        providers = GetGamePlayProviders();
        KernixLog::LogWarning(
            LogSource::Analytics,
            "UserProperty " + key + ":" + PropertyText(value) +
                " was set to an empty list of providers. It has been sent to gameplay providers by default.");
    }
    return WhenInitialised(key, [this, key, value, providers] {
        for (const auto& name : providers)
            if (Slot* slot = Find(name))
                Dispatch(*slot, Delivery{key, 0, {}, [key, value](IAnalyticsProvider& p) {
                                             p.SetUserProperty(key, value);
                                         }});
    });
}

// Runs the work at once when the hub is initialised, otherwise puts it in held, where it keeps its
// place among the waiting events. The task completes after the work has run.
Platform::Task<> AnalyticsCenter::WhenInitialised(const std::string& what, std::function<void()> work) {
    Platform::TaskCompletionSource<> handed;
    auto run = [work = std::move(work), handed]() mutable {
        work();
        handed.TrySetResult();
    };
    if (_isInit)
        run();
    else
        Hold(Held{what, 0, {}, {}, std::move(run)});
    return handed.GetTask();
}

Platform::Task<> AnalyticsCenter::SetUserProperty(const std::string& key, const std::string& value,
                                                  Providers providers) {
    return SetProperty(key, value, std::move(providers));
}
// Without this overload a string literal would choose the bool one, since a pointer converts to
// bool before it converts to std::string. A null pointer is sent as empty text.
Platform::Task<> AnalyticsCenter::SetUserProperty(const std::string& key, const char* value,
                                                  Providers providers) {
    return SetProperty(key, std::string(value ? value : ""), std::move(providers));
}
Platform::Task<> AnalyticsCenter::SetUserProperty(const std::string& key, bool value, Providers providers) {
    return SetProperty(key, value, std::move(providers));
}
Platform::Task<> AnalyticsCenter::SetUserProperty(const std::string& key, int32_t value,
                                                  Providers providers) {
    return SetProperty(key, value, std::move(providers));
}
Platform::Task<> AnalyticsCenter::SetUserProperty(const std::string& key, float value, Providers providers) {
    return SetProperty(key, value, std::move(providers));
}

Platform::Task<> AnalyticsCenter::SendTransaction(const std::string& productId,
                                                  const std::string& currencyCode, int32_t quantity,
                                                  double unitPrice, const std::string& transactionId,
                                                  const std::string& receipt, const std::string& signature,
                                                  const std::string& otherInfos) {
    if (!Platform::MainThread::IsMain())
        return OnMainThread([=, this] {
            return SendTransaction(productId, currencyCode, quantity, unitPrice, transactionId, receipt,
                                   signature, otherInfos);
        });
    Providers providers = GetAllProviders();
    return WhenInitialised(productId, [=, this] {
        // A missing id is made once, before the loop, so all providers report the purchase under
        // the same one. For a transaction that waited in held this happens when it is released,
        // not when it was sent.
        const std::string id = transactionId.empty() ? MakeId() : transactionId;
        for (const auto& name : providers)
            if (Slot* slot = Find(name))
                Dispatch(*slot, Delivery{productId, 0, {}, [=](IAnalyticsProvider& p) {
                                             p.SendTransaction(productId, currencyCode, quantity, unitPrice,
                                                               id, receipt, signature, otherInfos);
                                         }});
    });
}

void AnalyticsCenter::RegisterProvidersInitCallBack(const std::string& providerName,
                                                    std::function<void()> callback) {
    // Before Init has made the providers the callback is dropped without a log line, so
    // registration belongs after Init.
    if (!providersMade) return;
    if (IAnalyticsProvider* provider = GetProvider(providerName)) {
        provider->RegisterInitializationCallBack(std::move(callback));
        return;
    }
    KernixLog::LogWarning("The provider '" + providerName + "' you registered a CallBack for can't be found");
}

namespace {
// Collects the names in the order of the configuration, and gives an empty list when there are no
// settings. The names come from the configuration and not from the running providers, so a listed
// one may have no slot; Find then returns null and it is passed over.
template <class Keep>
AnalyticsCenter::Providers Names(Keep keep) {
    AnalyticsCenter::Providers names;
    if (auto* settings = AnalyticsProviderConfig::Instance())
        for (const auto& entry : settings->configurations)
            if (entry && keep(*entry)) names.push_back(entry->Name());
    return names;
}
}  // namespace

AnalyticsCenter::Providers AnalyticsCenter::GetGamePlayProviders() {
    return Names([](const AnalyticsConfigTemplate& c) { return c.UseForGamePlay(); });
}

// The name given is the one to leave out: with a, b and c configured for gameplay, passing "b"
// gives a and c.
AnalyticsCenter::Providers AnalyticsCenter::GetGamePlayProviders(const std::string& name) {
    Providers names = GetGamePlayProviders();
    names.erase(std::remove(names.begin(), names.end(), name), names.end());
    return names;
}

AnalyticsCenter::Providers AnalyticsCenter::GetUAProviders() {
    return Names([](const AnalyticsConfigTemplate& c) { return c.UseForUA(); });
}

// Ignores the gameplay and UA switches; SendTransaction uses it so that purchases reach each
// configured provider.
AnalyticsCenter::Providers AnalyticsCenter::GetAllProviders() {
    return Names([](const AnalyticsConfigTemplate&) { return true; });
}

}  // namespace Pelnor::Services::ExternalServices::Analytics

REFLECT_TYPE(Pelnor::Services::ExternalServices::Analytics::AnalyticsCenter,
             "Pelnor.Services.ExternalServices.Analytics.AnalyticsCenter",
             Pelnor::ServicesManager::IService) {}
