/*
 * Keeps headers as a list with one entry per name, each holding its values in the order added.
 * Additions end in AddUnchecked; Add and Set validate before it and throw, while
 * TryAddWithoutValidation checks less and returns false. Lookups go through TryGetValues, which
 * returns copies, so later changes to the collection do not touch them.
 */
#include "platform/net/HttpHeaders.h"

#include <algorithm>
#include <cctype>

#include "platform/core/Exceptions.h"
#include "platform/net/CurlTransport.h"

namespace Platform {

namespace {
void Validate(const std::string& name, const std::string& value) {
    if (!detail::IsValidHeaderName(name)) throw FormatException("The header name format is invalid.");
    if (!detail::IsValidHeaderValue(value))
        throw FormatException("The header value of '" + name + "' contains a line break or NUL.");
}
}  // namespace

// The first spelling of a name stays: adding "accept" after "Accept" puts the value into the
// "Accept" entry.
void HttpHeaders::AddUnchecked(const std::string& name, const std::string& value) {
    for (auto& e : entries) {
        if (detail::SameHeaderName(e.first, name)) {
            e.second.push_back(value);
            return;
        }
    }
    entries.push_back({name, {value}});
}

void HttpHeaders::Add(const std::string& name, const std::string& value) {
    Validate(name, value);
    AddUnchecked(name, value);
}

void HttpHeaders::Add(const std::string& name, const std::vector<std::string>& values) {
    // All values are checked before the first is added, so a bad one leaves the collection
    // unchanged. An empty list adds nothing, not even the name.
    for (auto& v : values) Validate(name, v);
    for (auto& v : values) AddUnchecked(name, v);
}

bool HttpHeaders::TryAddWithoutValidation(const std::string& name, const std::string& value) {
    // The name gets the value's check for line breaks, and a colon is refused because it would end
    // the name early on the wire.
    if (name.empty() || !detail::IsValidHeaderValue(name) || name.find(':') != std::string::npos ||
        !detail::IsValidHeaderValue(value))
        return false;
    AddUnchecked(name, value);
    return true;
}

bool HttpHeaders::Remove(const std::string& name) {
    auto it = std::find_if(entries.begin(), entries.end(),
                           [&](auto& e) { return detail::SameHeaderName(e.first, name); });
    if (it == entries.end()) return false;
    entries.erase(it);
    return true;
}

bool HttpHeaders::Contains(const std::string& name) const {
    return TryGetValues(name).has_value();
}

std::vector<std::string> HttpHeaders::GetValues(const std::string& name) const {
    auto values = TryGetValues(name);
    if (!values) throw InvalidOperationException("The given header was not found.");
    return *values;
}

std::optional<std::vector<std::string>> HttpHeaders::TryGetValues(const std::string& name) const {
    for (auto& e : entries) {
        if (detail::SameHeaderName(e.first, name)) return e.second;
    }
    return std::nullopt;
}

std::optional<std::string> HttpHeaders::Get(const std::string& name) const {
    auto values = TryGetValues(name);
    if (!values) return std::nullopt;
    std::string joined;
    // Values "a" and "b" give "a, b"; a header with one empty value gives an empty string, which
    // differs from no header at all.
    for (size_t i = 0; i < values->size(); ++i) joined += (i ? ", " : "") + (*values)[i];
    return joined;
}

void HttpHeaders::Set(const std::string& name, const std::string& value) {
    // Checked before the removal, so a refused value leaves the old one in place.
    Validate(name, value);
    Remove(name);
    AddUnchecked(name, value);
}

void HttpRequestHeaders::SetAuthorization(const std::string& scheme, const std::string& parameter) {
    Set("Authorization", parameter.empty() ? scheme : scheme + " " + parameter);
}

void HttpRequestHeaders::SetConnectionClose(std::optional<bool> close) {
    // The flag is kept beside the header because SendAsync reads it to forbid reuse of the
    // connection.
    connectionClose = close;
    Remove("Connection");
    if (close.value_or(false)) Add("Connection", "close");
}

}  // namespace Platform
