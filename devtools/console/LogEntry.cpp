/*
 * Turns captured log lines into text and keeps them paired with their display records in insertion
 * order. Adding shares ownership of both halves, so a pair stays valid after the caller drops its
 * pointers. The text of the whole list is built from the same per-entry form that a single
 * position gives, so a change to that form shows up in both.
 */
#include "devtools/console/LogEntry.h"

#include "platform/core/Exceptions.h"

namespace Pelnor::InGame::Editor {

namespace {
const std::string kDashLine = "-------------------------------------\n";
}

std::string LogTypeName(EngineLogType type) {
    return Engine::ToString(type);
}

// The index stays 0 and the short description empty until their setters are called.
LogEntry::LogEntry(EngineLogType type, std::string description, std::string time)
    : _logType(type), _logDescription(std::move(description)), _time(std::move(time)) {}

LogEntry::LogEntry(EngineLogType type, std::string description, std::string shortDescription, int32_t index,
                   std::string time)
    : _logType(type),
      _logDescription(std::move(description)),
      _logShortDescription(std::move(shortDescription)),
      _index(index),
      _time(std::move(time)) {}

std::string LogEntry::ToString() const {
    const std::string type = _logType == EngineLogType::Log ? "Info" : LogTypeName(_logType);
    return _time + " - [" + std::to_string(_index) + "] - Type: " + type + "\n" + _logDescription;
}

void LogList::AddLog(LogEntryPtr entry, LogTemplateContainerPtr container) {
    _logList.emplace_back(std::move(entry), std::move(container));
}

void LogList::AddLog(const std::vector<LogEntryPtr>& entries,
                     const std::vector<LogTemplateContainerPtr>& containers) {
    // Checked before the first append, so a rejected call leaves the list as it was. Surplus
    // containers are ignored: 2 entries with 3 containers add 2 pairs.
    if (containers.size() < entries.size())
        throw Platform::ArgumentException("There are fewer containers than entries.", "containers");
    for (size_t i = 0; i < entries.size(); ++i) _logList.emplace_back(entries[i], containers[i]);
}

const Log& LogList::GetLogList(int32_t i) const {
    // An empty list rejects every position, 0 included.
    if (i < 0 || static_cast<size_t>(i) >= _logList.size()) throw Platform::ArgumentOutOfRangeException("i");
    return _logList[static_cast<size_t>(i)];
}

bool LogList::Contains(const LogEntry* entry) const {
    for (const auto& pair : _logList)
        if (pair.GetLogEntry().get() == entry) return true;
    return false;
}

bool LogList::Contains(const LogTemplateContainer* container) const {
    for (const auto& pair : _logList)
        if (pair.GetLogTemplateContainer().get() == container) return true;
    return false;
}

std::string LogList::ToString() const {
    std::string text;
    // Each pair must hold an entry here; the container is not read.
    for (const auto& pair : _logList) text += pair.GetLogEntry()->ToString() + "\n\n" + kDashLine;
    return text;
}

std::string LogList::ToStringOneLog(int32_t i) const {
    return GetLogList(i).GetLogEntry()->ToString();
}

}  // namespace Pelnor::InGame::Editor
