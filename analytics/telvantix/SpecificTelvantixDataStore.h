// One event client's own record: the total play time, the lifetime purchase total and the custom
// user properties, {"total_play_time", "ltv_iap", "user_properties"} in that order, then
// "empty_user_properties": the names of the properties whose text is empty (kept as values).
//
// Beside the record, the events not yet acknowledged by the service, oldest first, in chunks:
// each chunk under a store key of its own (the record's store key + ".events." + 16 hexadecimal
// digits, in sending order) holding every event's attribute texts as the publish body writes
// them, empty ones included, so that an event sent again after a restart is byte for byte the
// body first built, and adding or dropping a chunk costs the same whatever the backlog. Earlier
// builds kept the events inside the record ("pending_events"); such a record is read and its
// events move into chunks.
//
//   store->LoadEvents(DataCache::GetCacheKey("GoogleTelvantixDataStore"));
//   store->AddChunk(std::move(events));   // written to the store, saved with the next Save
//   store->RemoveFront(1);                // acknowledged
//
// Chunk changes are written to the preference store and committed by its next Save. Main thread.
#pragma once
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "analytics/pubsub/PubSubWrapper.h"
#include "foundation/json/JSONBasedClass.h"
#include "platform/core/Dictionary.h"

namespace Pelnor::Services::Analytics {

class SpecificTelvantixDataStore : public Libs::JSON::JSONBasedClass {
public:
    using Batch = std::vector<Cloud::Sdk::Google::PubSubEvent>;
    struct Chunk {
        uint64_t id = 0;
        Batch events;
    };
    static constexpr const char* USER_PROPERTIES = "user_properties";
    static constexpr const char* EMPTY_USER_PROPERTIES = "empty_user_properties";
    // A chunk holds at most this many events, so cutting one (the oldest past the bound) costs
    // little however many a frame sent.
    static constexpr size_t MaxChunkEvents = 100;
    // Where earlier builds kept the unacknowledged events, inside the record.
    static constexpr const char* PENDING_EVENTS = "pending_events";

    float totalPlayTime = 0;  // seconds
    double ltv_iap = 0;       // hundredths of the currency unit
    Platform::Dictionary<std::string, std::string> userProperties;

    using JSONBasedClass::Init;
    // Always starts from an empty map and no events; a null-like JSON stops there.
    void Init(const Libs::JSON::JSONObjectPtr& json) override;
    Libs::JSON::JSONObjectPtr ToJSON() const override;

    // Reads the chunks stored beside the record whose store key is `recordStoreKey`, oldest
    // first, and moves the events of an earlier build's record into chunks after them. A chunk
    // that cannot be read is logged and left where it is.
    void LoadEvents(const std::string& recordStoreKey);
    const std::deque<Chunk>& Chunks() const { return chunks; }
    size_t EventCount() const { return eventCount; }
    // Events in the first `count` chunks.
    size_t EventsIn(size_t count) const;
    // Appends the events as one chunk or more (MaxChunkEvents each).
    void AddChunk(Batch events);
    // Drops the first `count` events of chunk `index` (the whole chunk when that is all of them).
    void DropEvents(size_t index, size_t count);
    void RemoveFront(size_t count);

private:
    void Write(const Chunk& chunk);
    std::string KeyOf(uint64_t id) const;

    std::string prefix;  // the record's store key + ".events."
    std::deque<Chunk> chunks;
    size_t eventCount = 0;
    uint64_t nextId = 1;
    std::vector<Batch> legacyBatches;  // read from an earlier build's record, not yet chunks
};

}  // namespace Pelnor::Services::Analytics
