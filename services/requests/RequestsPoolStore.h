// Keeps the request pool's list across runs at a small cost per change. The list is the data
// cache record "POOLED_REQUESTS" ({"data":[request, ...],"lifetime":-1,"date":ms}), rewritten
// whole only now and then; each park and each removal in between is one line appended to a
// journal beside the preference store, whose first line names the record text it follows:
//
//   <store file>.<record key>.journal, e.g. prefs.db.POOLED_REQUESTS.journal
//     pool-journal 1 <bytes of the record text> <its 64-bit FNV-1a, hex>
//     +{"route":"/public/score","parameters":{"n":1},"useAppSlug":true}
//     -0
//
// A line is with the kernel once its write returns, so a killed process keeps every change it
// reported. Loading replays the journal over the record when the journal names the stored
// text, and ignores it otherwise (the record was rewritten since, or removed at logout); a torn
// last line is dropped. A pool stored before the journal existed is the record alone.
// Lines are not synced to disk one by one (the record is, whenever it is written), so a power
// cut may cost the changes of the last seconds, where a kill costs none.
// Main thread only.
#pragma once
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "services/requests/APIRequest.h"

namespace Pelnor::Services::DevTools::Request {

class RequestsPoolStore {
public:
    using Requests = std::vector<std::shared_ptr<APIRequest>>;

    // `cacheKey` is the record key without its environment prefix.
    explicit RequestsPoolStore(std::string cacheKey);
    ~RequestsPoolStore();
    RequestsPoolStore(const RequestsPoolStore&) = delete;
    RequestsPoolStore& operator=(const RequestsPoolStore&) = delete;

    // The stored list, oldest first: the record, then the journal's changes.
    Requests Load();
    // `requests` lost its first `dropped` items and gained its last one.
    void Parked(const Requests& requests, size_t dropped);
    // The item at `index` left `requests`.
    void Removed(const Requests& requests, size_t index);
    // The list no longer follows what is stored; the next change rewrites the record.
    void Diverged();

    // The journal's file for the open preference store.
    std::string JournalPath() const;

private:
    struct Fingerprint {
        uint64_t length = 0;
        uint64_t hash = 0;
    };
    static Fingerprint Of(const std::string& text);

    void Append(const std::string& lines, size_t changes, const Requests& requests);
    void Rewrite(const Requests& requests);
    bool StartJournal(const Fingerprint& record);
    bool OwnsJournal() const;
    void Release();

    std::string cacheKey;
    std::string storeKey;     // the record's key in the preference store
    std::string journalPath;  // the journal of this pool, once it reads or writes one
    std::FILE* journal = nullptr;
    // The journal adopted at load: its valid bytes (a torn tail is cut before the next line).
    std::optional<uint64_t> adoptedLength;
    // The loaded list is the record as it stands, so a journal may start from it unwritten.
    std::optional<Fingerprint> loadedRecord;
    uint64_t writesSeen = 0;  // the pool's writes in this process when it loaded
    size_t changes = 0;       // lines since the record was written
};

}  // namespace Pelnor::Services::DevTools::Request
