// One event client's own record: the total play time, the lifetime purchase total and the custom
// user properties, {"total_play_time", "ltv_iap", "user_properties"} in that order, then
// "empty_user_properties": the names of the properties whose text is empty (kept as values).
//
// Beside the record, the events not yet acknowledged by the service, oldest first, in batches
// (what one send takes, at most MaxBatchEvents). They are stored in chunks, each under a store
// key of its own (the record's store key + ".events." + 16 hexadecimal digits, in sending order)
// holding its events' attribute texts as the publish body writes them, empty ones included: an
// event sent again after a restart is byte for byte the body first built, and adding or dropping
// events writes only their own chunks, whatever the backlog. Earlier builds kept the events
// inside the record ("pending_events"); such a record is read and its events move into chunks.
//
//   store->LoadEvents(DataCache::GetCacheKey("GoogleTelvantixDataStore"));
//   store->Append(std::move(events), false);   // a new batch, written to the store
//   store->RemoveFront(1);                     // acknowledged
//
// Chunk changes go to the preference store and are committed by its next Save. Main thread.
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
    // One stored key and how many of its batch's events it holds.
    struct Chunk {
        uint64_t id = 0;
        size_t count = 0;
    };
    struct KeptBatch {
        Batch events;
        std::vector<Chunk> chunks;  // the events' keys, in order
    };
    static constexpr const char* USER_PROPERTIES = "user_properties";
    static constexpr const char* EMPTY_USER_PROPERTIES = "empty_user_properties";
    // Where earlier builds kept the unacknowledged events, inside the record.
    static constexpr const char* PENDING_EVENTS = "pending_events";
    // What the service takes in one publish request.
    static constexpr size_t MaxBatchEvents = 1000;
    // A chunk holds at most this many events, so rewriting one (cut past the bound) costs little
    // however many events a frame sent.
    static constexpr size_t MaxChunkEvents = 100;

    float totalPlayTime = 0;  // seconds
    double ltv_iap = 0;       // hundredths of the currency unit
    Platform::Dictionary<std::string, std::string> userProperties;

    using JSONBasedClass::Init;
    // Always starts from an empty map and no events; a null-like JSON stops there.
    void Init(const Libs::JSON::JSONObjectPtr& json) override;
    Libs::JSON::JSONObjectPtr ToJSON() const override;

    // Reads the chunks stored beside the record whose store key is `recordStoreKey`, oldest
    // first, into batches, then moves the events of an earlier build's record into chunks after
    // them. A chunk that cannot be read is logged and left where it is.
    void LoadEvents(const std::string& recordStoreKey);
    const std::deque<KeptBatch>& Batches() const { return batches; }
    size_t EventCount() const { return eventCount; }
    // Events in the first `count` batches.
    size_t EventsIn(size_t count) const;
    // Stores the events after the others: into the last batch while it has room when
    // `intoLast`, else (and for the rest) in new batches.
    void Append(Batch events, bool intoLast);
    // Drops the first `count` events of batch `index` (the whole batch when that is all).
    void DropEvents(size_t index, size_t count);
    void RemoveFront(size_t count);

private:
    // Adds the events [from, end) of `batch` as new chunks.
    void WriteChunks(KeptBatch& batch, size_t from);
    void WriteChunk(const KeptBatch& batch, size_t first, const Chunk& chunk);
    std::string KeyOf(uint64_t id) const;

    std::string prefix;  // the record's store key + ".events."
    std::deque<KeptBatch> batches;
    size_t eventCount = 0;
    uint64_t nextId = 1;
    std::vector<Batch> legacyBatches;  // read from an earlier build's record, not yet stored
};

}  // namespace Pelnor::Services::Analytics
