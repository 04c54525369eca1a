// Header collections of HttpClient: names in the order first added, each with its values;
// names compare without case. Add validates (a header token for the name, no line break or
// NUL in a value) and throws FormatException; TryAddWithoutValidation accepts any form but
// still refuses line breaks, so no value can ever smuggle in a header of its own. An empty
// value is sent as an empty header.
//
//   auto headers = Platform::HttpRequestHeaders();
//   headers.SetAuthorization("Bearer", token);
//   headers.AddAccept("application/json");
//   headers.TryAddWithoutValidation("If-None-Match", storedTag);   // may be empty
#pragma once
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Platform {

class HttpHeaders {
public:
    using Entry = std::pair<std::string, std::vector<std::string>>;

    void Add(const std::string& name, const std::string& value);
    void Add(const std::string& name, const std::vector<std::string>& values);
    bool TryAddWithoutValidation(const std::string& name, const std::string& value);
    bool Remove(const std::string& name);
    bool Contains(const std::string& name) const;
    // The values of a header; InvalidOperationException when there is none.
    std::vector<std::string> GetValues(const std::string& name) const;
    std::optional<std::vector<std::string>> TryGetValues(const std::string& name) const;
    // The values joined with ", ", or none.
    std::optional<std::string> Get(const std::string& name) const;
    void Clear() { entries.clear(); }

    const std::vector<Entry>& All() const { return entries; }

protected:
    void Set(const std::string& name, const std::string& value);  // replaces, validated
    void AddUnchecked(const std::string& name, const std::string& value);

private:
    std::vector<Entry> entries;
};

class HttpRequestHeaders : public HttpHeaders {
public:
    // "Authorization: <scheme> <parameter>"; replaces an earlier one.
    void SetAuthorization(const std::string& scheme, const std::string& parameter);
    std::optional<std::string> Authorization() const { return Get("Authorization"); }
    // Adds a media type to Accept (a value added twice is sent twice).
    void AddAccept(const std::string& mediaType) { Add("Accept", mediaType); }
    // true sends "Connection: close" and keeps no connection; false (and unset) keeps it open.
    void SetConnectionClose(std::optional<bool> close);
    std::optional<bool> ConnectionClose() const { return connectionClose; }

private:
    std::optional<bool> connectionClose;
};

class HttpResponseHeaders : public HttpHeaders {
public:
    // The entity tag exactly as the header carries it (quotes and a weak prefix included).
    std::optional<std::string> ETag() const { return Get("ETag"); }

private:
    friend class HttpClient;
    using HttpHeaders::AddUnchecked;
};

}  // namespace Platform
