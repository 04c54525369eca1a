/*
 * Converts one client's record to and from JSON and keeps its unacknowledged events twice, in
 * memory as batches and in the preference store as numbered chunks. Init reads the record, then
 * LoadEvents sets the key prefix and reads the chunks; until a prefix is set, changes stay in
 * memory. Append adds at the back, DropEvents and RemoveFront take away, and each updates the
 * stored chunks as it goes. Two rules hold throughout: the chunk counts of a batch add up to its
 * events, in the same order, and eventCount is the sum over the batches.
 */
#include "analytics/telvantix/SpecificTelvantixDataStore.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "engine/log/Debug.h"
#include "engine/prefs/Prefs.h"
#include "foundation/json/JSONArray.h"
#include "platform/core/Culture.h"
#include "platform/core/Format.h"

namespace Pelnor::Services::Analytics {

using namespace Libs::JSON;
using Cloud::Sdk::Google::PubSubEvent;
using Platform::Value;

namespace {

// Reads the point as the decimal mark whatever the locale, which matches the invariant text
// ChunkText writes. A text that is no number, or is out of range, gives 0.
float ParseValue(const std::string& text) {
    float value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// An attribute's text as the publish body writes it.
std::string AttributeText(const Value& value) {
    using Platform::Reflection::TypeCode;
    if (value.IsNull()) return {};
    // Both integer widths are held as int64_t in the value, so one std::get serves them.
    if (value.Code() == TypeCode::Int32 || value.Code() == TypeCode::Int64)
        return std::to_string(std::get<int64_t>(value.Data()));
    return ExternalServices::Analytics::ParameterText(value);
}

// Escaping keeps a quote or backslash inside a text from ending the JSON string early.
void AppendText(std::string& out, std::string_view text) {
    out += '"';
    out += JSONNode::Escape(text);
    out += '"';
}

// A chunk as stored: one array of texts per event, [name, value, key, text, key, text, ...],
// the attributes in the order sent. Arrays, as the reader keeps their empty texts.
std::string ChunkText(SpecificTelvantixDataStore::Batch::const_iterator begin,
                      SpecificTelvantixDataStore::Batch::const_iterator end) {
    // An event named level with value 1.5 and the one attribute id = 7 becomes
    // [["level","1.5","id","7"]].
    std::string out = "[";
    for (auto it = begin; it != end; ++it) {
        const PubSubEvent& event = *it;
        // Size 1 means just the opening bracket is there, so the first event gets no comma before
        // it.
        if (out.size() > 1) out += ',';
        out += '[';
        AppendText(out, event.name);
        out += ',';
        AppendText(out, Platform::Format::Single(event.value, Platform::Culture::Invariant()));
        for (const auto& [key, value] : event.Attributes()) {
            out += ',';
            AppendText(out, key);
            out += ',';
            AppendText(out, AttributeText(value));
        }
        out += ']';
    }
    out += ']';
    return out;
}

// No result means the text cannot be read, an empty batch that it held no events; LoadEvents logs
// the former and passes over the latter. One malformed event refuses the whole chunk, so a chunk
// is not taken in by halves.
std::optional<SpecificTelvantixDataStore::Batch> ParseChunk(const std::string& text) {
    JSONNodePtr root;
    try {
        root = JSONNode::Parse(text);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    if (!root || !root->IsArray()) return std::nullopt;
    SpecificTelvantixDataStore::Batch events;
    for (int32_t i = 0; i < root->Count(); ++i) {
        JSONNodePtr texts = root[i].Resolve();
        // A name and a value, then key and text in pairs: 2, 4 or 6 texts pass, 3 do not. The even
        // count is also what keeps texts[k + 1] in range below.
        if (!texts || !texts->IsArray() || texts->Count() < 2 || texts->Count() % 2) return std::nullopt;
        // The event comes back with a name, a value and parameters. Attributes that came from its
        // context when it was stored are now plain texts among the parameters.
        PubSubEvent event;
        event.name = JSONNode::ToText(texts[0].Resolve());
        event.value = ParseValue(JSONNode::ToText(texts[1].Resolve()));
        for (int32_t k = 2; k < texts->Count(); k += 2)
            event.parameters[JSONNode::ToText(texts[k].Resolve())] =
                Value::From(JSONNode::ToText(texts[k + 1].Resolve()));
        events.push_back(std::move(event));
    }
    return events;
}

// An earlier build's "pending_events": [[{"name", "value", "attributes": {...}}, ...], ...].
std::vector<SpecificTelvantixDataStore::Batch> ReadLegacy(const JSONNodePtr& batches) {
    // More lenient than ParseChunk: an entry of the wrong kind is skipped and the rest is kept, as
    // these events leave the record at its next save.
    std::vector<SpecificTelvantixDataStore::Batch> out;
    if (!batches || !batches->IsArray()) return out;
    for (int32_t b = 0; b < batches->Count(); ++b) {
        JSONNodePtr events = batches[b].Resolve();
        if (!events || !events->IsArray()) continue;
        SpecificTelvantixDataStore::Batch batch;
        for (int32_t e = 0; e < events->Count(); ++e) {
            JSONNodePtr event = events[e].Resolve();
            if (!event || !event->IsObject()) continue;
            PubSubEvent item;
            item.name = JSONNode::ToText(event["name"].Resolve());
            item.value = static_cast<float>(JSONNode::ToDouble(event["value"].Resolve()));
            JSONNodePtr attributes = event["attributes"].Resolve();
            if (attributes && attributes->IsObject())
                for (auto [key, value] : *attributes.AsObject())
                    item.parameters[std::string(key)] = Value::From(JSONNode::ToText(value));
            batch.push_back(std::move(item));
        }
        if (!batch.empty()) out.push_back(std::move(batch));
    }
    return out;
}

// The id of a chunk key under `prefix`: exactly 16 hexadecimal digits.
std::optional<uint64_t> ChunkId(std::string_view key, std::string_view prefix) {
    // The length is checked first, so exactly 16 characters follow the prefix when the digits are
    // read. Other keys of the store fail here and are passed over.
    if (key.size() != prefix.size() + 16 || key.substr(0, prefix.size()) != prefix) return std::nullopt;
    uint64_t id = 0;
    const char* digits = key.data() + prefix.size();
    auto [end, error] = std::from_chars(digits, digits + 16, id, 16);
    // Reading stops at the first character that is no digit, so the end must be reached as well.
    if (error != std::errc{} || end != digits + 16) return std::nullopt;
    return id;
}

}  // namespace

void SpecificTelvantixDataStore::Init(const JSONObjectPtr& json) {
    userProperties.Clear();
    batches.clear();
    eventCount = 0;
    legacyBatches.clear();
    // The two totals are not reset: with no record they stay as they were, 0 in a new object.
    if (!json || JSONNode::IsNullLike(json.get())) return;
    totalPlayTime = static_cast<float>(JSONNode::ToDouble(json["total_play_time"].Resolve()));
    ltv_iap = JSONNode::ToDouble(json["ltv_iap"].Resolve());
    if (json->Has(USER_PROPERTIES)) {
        JSONNodePtr properties = json[USER_PROPERTIES].Resolve();
        if (properties && properties->IsObject())
            for (auto [key, value] : *properties.AsObject())
                userProperties[std::string(key)] = JSONNode::ToText(value);
    }
    // The reader drops empty texts from objects, not from arrays: empty ones are listed apart.
    if (json->Has(EMPTY_USER_PROPERTIES)) {
        JSONNodePtr names = json[EMPTY_USER_PROPERTIES].Resolve();
        if (names && names->IsArray())
            for (int32_t i = 0; i < names->Count(); ++i) {
                std::string name = JSONNode::ToText(names[i].Resolve());
                // A text already read from the map wins over a listing as empty.
                if (!name.empty() && !userProperties.ContainsKey(name)) userProperties[name] = std::string();
            }
    }
    // Held aside until LoadEvents has read the stored chunks, because they go after those.
    if (json->Has(PENDING_EVENTS)) legacyBatches = ReadLegacy(json[PENDING_EVENTS].Resolve());
}

// Writes no events, not even those held in legacyBatches. A record read from an earlier build must
// therefore pass through LoadEvents before it is saved, or its pending events go with the old
// text.
JSONObjectPtr SpecificTelvantixDataStore::ToJSON() const {
    JSONObjectPtr o(std::make_shared<JSONObject>());
    o->Add("total_play_time", JSONNodePtr(totalPlayTime));
    o->Add("ltv_iap", JSONNodePtr(ltv_iap));
    JSONObjectPtr properties(std::make_shared<JSONObject>());
    JSONArrayPtr empty(std::make_shared<JSONArray>());
    for (const auto& [name, text] : userProperties) {
        // An empty name is left out here and refused by Init too.
        if (name.empty()) continue;
        if (text.empty())
            empty->Add(JSONNodePtr(name));
        else
            properties->Add(name, JSONNodePtr(text));
    }
    o->Add(USER_PROPERTIES, JSONNodePtr(properties));
    if (empty->Count()) o->Add(EMPTY_USER_PROPERTIES, JSONNodePtr(empty));
    return o;
}

void SpecificTelvantixDataStore::LoadEvents(const std::string& recordStoreKey) {
    prefix = recordStoreKey + ".events.";
    batches.clear();
    eventCount = 0;
    nextId = 1;
    // Keys come in byte order, which is the chunks' order: fixed-width lower-case digits.
    for (const std::string& key : Engine::Prefs::Keys()) {
        auto id = ChunkId(key, prefix);
        if (!id) continue;
        // Raised before the chunk is parsed, so an unreadable one keeps its number as well. With
        // ids 3 and 7 in the store, 7 being unreadable, new chunks start at 8 and do not overwrite
        // it.
        nextId = std::max(nextId, *id + 1);
        auto events = ParseChunk(Engine::Prefs::GetString(key));
        if (!events) {
            Engine::Debug::LogError("The stored events under '" + key +
                                    "' cannot be read; they are left there.");
            continue;
        }
        if (events->empty()) continue;
        // A chunk is not split between batches: with 950 events in the batch, a chunk of 100 opens
        // a new one. Batch bounds are not stored, so they can differ from those of the last run.
        if (batches.empty() || batches.back().events.size() + events->size() > MaxBatchEvents)
            batches.emplace_back();
        KeptBatch& batch = batches.back();
        batch.chunks.push_back({*id, events->size()});
        eventCount += events->size();
        batch.events.insert(batch.events.end(), std::make_move_iterator(events->begin()),
                            std::make_move_iterator(events->end()));
    }
    // Each old batch starts a new one and takes ids above those read, so it sorts behind them at
    // the next start too.
    for (Batch& legacy : legacyBatches) Append(std::move(legacy), false);
    legacyBatches.clear();
}

// A count beyond the last batch gives the total of them all.
size_t SpecificTelvantixDataStore::EventsIn(size_t count) const {
    size_t total = 0;
    for (size_t i = 0; i < count && i < batches.size(); ++i) total += batches[i].events.size();
    return total;
}

// With 900 events in the last batch, 1250 more and intoLast set, 100 fill that batch, 1000 make
// the next and 150 a third, stored as 1, 10 and 2 chunks. An empty list changes nothing.
void SpecificTelvantixDataStore::Append(Batch events, bool intoLast) {
    size_t at = 0;
    while (at < events.size()) {
        if (!intoLast || batches.empty() || batches.back().events.size() >= MaxBatchEvents)
            batches.emplace_back();
        intoLast = true;  // what does not fit goes on in the next batch
        KeptBatch& batch = batches.back();
        const size_t take = std::min(events.size() - at, MaxBatchEvents - batch.events.size());
        const size_t from = batch.events.size();
        const auto begin = events.begin() + static_cast<std::ptrdiff_t>(at);
        batch.events.insert(batch.events.end(), std::make_move_iterator(begin),
                            std::make_move_iterator(begin + static_cast<std::ptrdiff_t>(take)));
        eventCount += take;
        at += take;
        // Just the events from the old end on are written. A chunk already stored is not topped
        // up, so adding events does not rewrite it.
        WriteChunks(batch, from);
    }
}

void SpecificTelvantixDataStore::DropEvents(size_t index, size_t count) {
    if (index >= batches.size()) return;
    KeptBatch& batch = batches[index];
    count = std::min(count, batch.events.size());
    eventCount -= count;
    // The whole batch goes with its keys, and the return matters: the reference to it is dead
    // after the erase.
    if (count == batch.events.size()) {
        if (!prefix.empty())
            for (const Chunk& chunk : batch.chunks) Engine::Prefs::DeleteKey(KeyOf(chunk.id));
        batches.erase(batches.begin() + static_cast<std::ptrdiff_t>(index));
        return;
    }
    batch.events.erase(batch.events.begin(), batch.events.begin() + static_cast<std::ptrdiff_t>(count));
    // Whole chunks go; the one cut through keeps its key with what is left of it.
    size_t left = count, gone = 0;
    // With chunks of 100, 100 and 50, dropping 130 deletes the first key and leaves 30 to cut from
    // the second. The count is below the batch's size here, so the loop ends before the chunks do.
    while (left && left >= batch.chunks[gone].count) {
        left -= batch.chunks[gone].count;
        if (!prefix.empty()) Engine::Prefs::DeleteKey(KeyOf(batch.chunks[gone].id));
        ++gone;
    }
    batch.chunks.erase(batch.chunks.begin(), batch.chunks.begin() + static_cast<std::ptrdiff_t>(gone));
    if (left) {
        batch.chunks.front().count -= left;
        // The dropped events are already erased, so the cut chunk now starts at event 0. In the
        // example it is written again under its own key with 70 events.
        WriteChunk(batch, 0, batch.chunks.front());
    }
}

void SpecificTelvantixDataStore::RemoveFront(size_t count) {
    for (; count > 0 && !batches.empty(); --count) DropEvents(0, batches.front().events.size());
}

void SpecificTelvantixDataStore::WriteChunks(KeptBatch& batch, size_t from) {
    for (size_t at = from; at < batch.events.size(); at += MaxChunkEvents) {
        // Ids only grow, so a later chunk sorts behind an earlier one when the keys are read back.
        batch.chunks.push_back({nextId++, std::min(MaxChunkEvents, batch.events.size() - at)});
        WriteChunk(batch, at, batch.chunks.back());
    }
}

void SpecificTelvantixDataStore::WriteChunk(const KeptBatch& batch, size_t first, const Chunk& chunk) {
    if (prefix.empty()) return;  // not bound to a store: kept in memory only
    const auto begin = batch.events.begin() + static_cast<std::ptrdiff_t>(first);
    Engine::Prefs::SetString(KeyOf(chunk.id),
                             ChunkText(begin, begin + static_cast<std::ptrdiff_t>(chunk.count)));
}

std::string SpecificTelvantixDataStore::KeyOf(uint64_t id) const {
    static constexpr char hex[] = "0123456789abcdef";
    std::string key = prefix;
    // Highest digit first with the leading zeros kept: id 26 ends in 001a. Without the zeros, 10
    // would sort before 2 and the events would be loaded out of order.
    for (int shift = 60; shift >= 0; shift -= 4) key += hex[(id >> shift) & 0xF];
    return key;
}

}  // namespace Pelnor::Services::Analytics
