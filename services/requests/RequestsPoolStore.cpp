#include "services/requests/RequestsPoolStore.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

#include "engine/prefs/Prefs.h"
#include "foundation/json/JSONExtensions.h"
#include "foundation/logging/KernixLog.h"
#include "services/cache/DataCache.h"

namespace Pelnor::Services::DevTools::Request {

using Cache::DataCache;
using Cache::TIME_UNIT;
using Engine::Prefs;
using Libs::JSON::JSONNode;
using Libs::JSON::JSONNodePtr;
using UI::ZenthicConsole::KernixLog;
namespace fs = std::filesystem;

namespace {

// Lines a journal may gather before the record is written again: at least the list's own
// length, so the rewrites cost each change a constant share and the journal stays as long as
// the list it follows.
constexpr size_t kJournalSlack = 1000;

// Who in this process writes each journal, and how often the pool's storage behind it was
// written: a pool may start a journal over the record it loaded only while nobody wrote since.
struct Claim {
    const void* owner = nullptr;
    uint64_t writes = 0;
};

Claim& ClaimOf(const std::string& path) {
    static auto* claims = new std::map<std::string, Claim>;  // never destroyed: pools may outlive statics
    return (*claims)[path];
}

std::string HeaderOf(uint64_t length, uint64_t hash) {
    char hex[17];
    auto end = std::to_chars(hex, hex + 16, hash, 16).ptr;
    return "pool-journal 1 " + std::to_string(length) + " " + std::string(hex, end) + "\n";
}

std::optional<std::string> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return std::move(text).str();
}

// Applies one journal line to `list`; false when the line is not one the journal writes.
bool Apply(std::string_view line, RequestsPoolStore::Requests& list) {
    if (line.empty()) return false;
    std::string_view rest = line.substr(1);
    if (line[0] == '-') {
        size_t index = 0;
        auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), index);
        if (error != std::errc() || end != rest.data() + rest.size() || index >= list.size()) return false;
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
        return true;
    }
    if (line[0] != '+') return false;
    try {
        JSONNodePtr item = JSONNode::Parse(rest);
        if (JSONNode::IsNullLike(item.get()) || !item->IsObject() || item->IsArray()) return false;
        list.push_back(Tools::Extensions::JSONExtensions::ConvertInto<APIRequest>(item.AsObject()));
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

RequestsPoolStore::RequestsPoolStore(std::string cacheKey) : cacheKey(std::move(cacheKey)) {}

RequestsPoolStore::~RequestsPoolStore() {
    Release();
}

RequestsPoolStore::Fingerprint RequestsPoolStore::Of(const std::string& text) {
    uint64_t hash = 0xcbf29ce484222325ull;  // FNV-1a: stable across builds, unlike std::hash
    for (unsigned char c : text) hash = (hash ^ c) * 0x100000001b3ull;
    return {text.size(), hash};
}

std::string RequestsPoolStore::JournalPath() const {
    return Prefs::path().string() + "." + storeKey + ".journal";
}

RequestsPoolStore::Requests RequestsPoolStore::Load() {
    Release();
    storeKey = DataCache::GetCacheKey(cacheKey);
    journalPath = JournalPath();
    writesSeen = ClaimOf(journalPath).writes;
    loadedRecord.reset();
    changes = 0;
    std::optional<Requests> stored = DataCache::GetList<APIRequest>(cacheKey);
    if (!stored) return {};
    Requests list = std::move(*stored);
    if (!Prefs::HasKey(storeKey)) return list;
    const Fingerprint record = Of(Prefs::GetString(storeKey));
    loadedRecord = record;

    const std::optional<std::string> text = ReadFile(journalPath);
    const std::string header = HeaderOf(record.length, record.hash);
    if (!text || !text->starts_with(header)) return list;  // none, or one over an older record
    size_t valid = header.size();
    size_t lines = 0;
    for (size_t end; (end = text->find('\n', valid)) != std::string::npos; valid = end + 1, ++lines)
        if (!Apply(std::string_view(*text).substr(valid, end - valid), list)) break;
    // Only a kill during a write leaves a last line unended; anything else past it is damage.
    if (text->find('\n', valid) != std::string::npos)
        KernixLog::LogWarning(KernixLog::LogSource::Web,
                              "RequestsPool: the journal " + journalPath + " is unreadable from byte " +
                                  std::to_string(valid) + " on; the changes recorded after it are lost.");
    if (lines) loadedRecord.reset();
    Claim& claim = ClaimOf(journalPath);
    if (!claim.owner) {
        claim.owner = this;
        adoptedLength = valid;
        changes = lines;
    }
    return list;
}

void RequestsPoolStore::Parked(const Requests& requests, size_t dropped) {
    if (requests.empty()) return;
    std::string lines;
    for (size_t i = 0; i < dropped; ++i) lines += "-0\n";
    const std::string text = requests.back()->ToJSON()->ToString();
    if (text.find('\n') != std::string::npos) return Rewrite(requests);  // not a line of its own
    lines.append("+").append(text).append("\n");
    Append(lines, dropped + 1, requests);
}

void RequestsPoolStore::Removed(const Requests& requests, size_t index) {
    // An emptied pool writes its record: the common end of a replay leaves the record true.
    if (requests.empty()) return Rewrite(requests);
    Append("-" + std::to_string(index) + "\n", 1, requests);
}

void RequestsPoolStore::Diverged() {
    Release();
    loadedRecord.reset();
}

bool RequestsPoolStore::OwnsJournal() const {
    return !journalPath.empty() && ClaimOf(journalPath).owner == this && (journal || adoptedLength);
}

void RequestsPoolStore::Append(const std::string& lines, size_t count, const Requests& requests) {
    if (journalPath != JournalPath()) {  // the preference store was opened elsewhere since
        Release();
        journalPath = JournalPath();
        loadedRecord.reset();
    }
    if (!OwnsJournal()) {
        const Claim& claim = ClaimOf(journalPath);
        const bool unwritten = loadedRecord && !claim.owner && claim.writes == writesSeen;
        if (!unwritten || !Prefs::HasKey(storeKey) || !StartJournal(*loadedRecord)) return Rewrite(requests);
    } else if (!Prefs::HasKey(storeKey)) {
        return Rewrite(requests);  // the record went at a logout; the list is all that is left
    }
    if (changes + count > std::max(kJournalSlack, requests.size())) return Rewrite(requests);
    if (!journal) {
        std::error_code ec;
        if (fs::file_size(journalPath, ec) != *adoptedLength && !ec)
            fs::resize_file(journalPath, *adoptedLength, ec);
        journal = ec ? nullptr : std::fopen(journalPath.c_str(), "ab");
        adoptedLength.reset();
        if (!journal) return Rewrite(requests);
    }
    if (std::fwrite(lines.data(), 1, lines.size(), journal) != lines.size() || std::fflush(journal) != 0)
        return Rewrite(requests);
    changes += count;
    loadedRecord.reset();
    ++ClaimOf(journalPath).writes;
}

void RequestsPoolStore::Rewrite(const Requests& requests) {
    Release();
    journalPath = JournalPath();
    loadedRecord.reset();
    DataCache::CacheList<APIRequest>(cacheKey, requests, -1, TIME_UNIT::Milliseconds, false);
    ++ClaimOf(journalPath).writes;
    // On the main thread the record is written at once; a store that could not take it has
    // logged why, and the next change tries again.
    if (!Prefs::Save() || !Prefs::HasKey(storeKey)) return;
    StartJournal(Of(Prefs::GetString(storeKey)));
}

bool RequestsPoolStore::StartJournal(const Fingerprint& record) {
    const std::string fresh = journalPath + ".new";
    std::FILE* file = std::fopen(fresh.c_str(), "wb");
    if (!file) return false;
    const std::string header = HeaderOf(record.length, record.hash);
    std::error_code ec;
    const bool written =
        std::fwrite(header.data(), 1, header.size(), file) == header.size() && std::fflush(file) == 0;
    if (written) fs::rename(fresh, journalPath, ec);
    if (!written || ec) {
        std::fclose(file);
        fs::remove(fresh, ec);
        return false;
    }
    // The renamed file stays open: the next lines go to its end.
    Release();
    journal = file;
    Claim& claim = ClaimOf(journalPath);
    claim.owner = this;
    ++claim.writes;
    changes = 0;
    return true;
}

void RequestsPoolStore::Release() {
    if (journal) std::fclose(journal);
    journal = nullptr;
    adoptedLength.reset();
    if (!journalPath.empty()) {
        Claim& claim = ClaimOf(journalPath);
        if (claim.owner == this) claim.owner = nullptr;
    }
}

}  // namespace Pelnor::Services::DevTools::Request
