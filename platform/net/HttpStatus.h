// Names and reason phrases of HTTP status codes, as the platform prints them:
// ReasonPhrase(404) is "Not Found", Name(304) is "NotModified".
#pragma once
#include <string>

namespace Platform::HttpStatus {

// The standard reason phrase; empty for a code without one.
std::string ReasonPhrase(int code);
// The status code's member name ("OK", "NotModified", "InternalServerError"); the decimal
// code for one without a name.
std::string Name(int code);

}  // namespace Platform::HttpStatus
