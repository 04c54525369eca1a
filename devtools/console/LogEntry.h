// The console's records: one captured engine log line (LogEntry), the display record the views
// make for it (LogTemplateContainer), the pair of both (Log) and the list of pairs (LogList) with
// the text forms that sharing posts.
//
//   auto entry = std::make_shared<LogEntry>(EngineLogType::Warning, "low fuel", "low fuel", 0, "[...]");
//   entry->ToString();   // "[...] - [0] - Type: Warning\nlow fuel"
//
// Entries are made on any thread and handed to the main thread; after that, main thread only.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/log/Debug.h"

namespace Pelnor::InGame::Editor {

using Engine::EngineLogType;

// The member name of a type, or its decimal number outside the five.
std::string LogTypeName(EngineLogType type);

class LogEntry {
public:
    LogEntry(EngineLogType type, std::string description, std::string time);
    LogEntry(EngineLogType type, std::string description, std::string shortDescription, int32_t index,
             std::string time);
    virtual ~LogEntry() = default;

    EngineLogType GetLogType() const { return _logType; }
    const std::string& GetLogDescription() const { return _logDescription; }
    const std::string& GetLogShortDescription() const { return _logShortDescription; }
    int32_t GetIndex() const { return _index; }
    const std::string& GetTime() const { return _time; }
    void SetLogType(EngineLogType value) { _logType = value; }
    void SetLogDescription(std::string value) { _logDescription = std::move(value); }
    void SetLogShortDescription(std::string value) { _logShortDescription = std::move(value); }
    void SetIndex(int32_t value) { _index = value; }
    void SetTime(std::string value) { _time = std::move(value); }

    // time + " - [" + index + "] - Type: " + ("Info" for Log, else the type's name) + "\n" + text
    virtual std::string ToString() const;

private:
    EngineLogType _logType;
    std::string _logDescription;
    std::string _logShortDescription;
    int32_t _index = 0;
    std::string _time;
};

struct LogTemplateContainer {
    std::string logType;
    std::string shortDescription;
    std::string longDescription;
    int32_t id = 0;
    bool isBackgroundActive = false;
};

using LogEntryPtr = std::shared_ptr<LogEntry>;
using LogTemplateContainerPtr = std::shared_ptr<LogTemplateContainer>;

class Log {
public:
    Log(LogEntryPtr entry, LogTemplateContainerPtr container)
        : _logEntry(std::move(entry)), _logTemplateContainer(std::move(container)) {}

    const LogEntryPtr& GetLogEntry() const { return _logEntry; }
    const LogTemplateContainerPtr& GetLogTemplateContainer() const { return _logTemplateContainer; }
    void SetLogEntry(LogEntryPtr value) { _logEntry = std::move(value); }
    void SetLogTemplateContainer(LogTemplateContainerPtr value) { _logTemplateContainer = std::move(value); }

private:
    LogEntryPtr _logEntry;
    LogTemplateContainerPtr _logTemplateContainer;
};

class LogList {
public:
    virtual ~LogList() = default;

    void AddLog(LogEntryPtr entry, LogTemplateContainerPtr container);
    // One pair per entry, with the container at the same position; `containers` holds at least
    // as many elements (ArgumentException otherwise).
    void AddLog(const std::vector<LogEntryPtr>& entries,
                const std::vector<LogTemplateContainerPtr>& containers);
    const std::vector<Log>& GetLogList() const { return _logList; }
    // ArgumentOutOfRangeException outside the list.
    const Log& GetLogList(int32_t i) const;
    void Clear() { _logList.clear(); }
    int32_t Count() const { return static_cast<int32_t>(_logList.size()); }
    // Identity, not equal content.
    bool Contains(const LogEntry* entry) const;
    bool Contains(const LogTemplateContainer* container) const;

    // Every entry's text form, each followed by "\n\n" and a line of 37 dashes.
    virtual std::string ToString() const;
    std::string ToStringOneLog(int32_t i) const;

private:
    std::vector<Log> _logList;
};

}  // namespace Pelnor::InGame::Editor
