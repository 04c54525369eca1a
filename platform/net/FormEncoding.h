// The two encodings of an HTML form: URL-encoded name=value pairs, and multipart form data
// with file parts. Shared by WebRequest and HttpClient. Any thread.
#pragma once
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Platform::FormEncoding {

// Percent-encodes for a form: letters, digits and "-._~" stay, a blank becomes "+", every
// other byte becomes %XX.
std::string Escape(const std::string& text);
// "a=1&b=2", in the given order.
std::string UrlEncoded(const std::vector<std::pair<std::string, std::string>>& fields);

struct Part {
    std::string name;
    std::string data;
    std::optional<std::string> fileName;     // a file part when present
    std::optional<std::string> contentType;  // no Content-Type line when absent
};

// A boundary that no part is likely to contain (random, checked against the parts).
std::string NewBoundary(const std::vector<Part>& parts);
// The body of a multipart/form-data request. Quotes and line breaks in names and file names
// are percent-encoded, so a name can never end its header line early.
std::string Multipart(const std::vector<Part>& parts, const std::string& boundary);

}  // namespace Platform::FormEncoding
