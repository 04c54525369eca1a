/*
 * Looks up a status code in a fixed table and returns its phrase or its member name. Both
 * functions search through Find and differ in what an unlisted code gives: ReasonPhrase returns an
 * empty string, Name the decimal digits. The table is constant, so calls from several threads need
 * no lock.
 */
#include "platform/net/HttpStatus.h"

#include <iterator>

namespace Platform::HttpStatus {

namespace {
// Name and phrase are stored separately because one cannot be derived from the other: 413 has the
// name "RequestEntityTooLarge" but the phrase "Payload Too Large".
struct Entry {
    int code;
    const char* name;
    const char* phrase;
};
// Each code appears once. Find takes the first match, so a second row for the same code would
// never be reached; the ascending order helps the reader, and the search does not depend on it.
constexpr Entry kCodes[] = {
    {100, "Continue", "Continue"},
    {101, "SwitchingProtocols", "Switching Protocols"},
    {102, "Processing", "Processing"},
    {103, "EarlyHints", "Early Hints"},
    {200, "OK", "OK"},
    {201, "Created", "Created"},
    {202, "Accepted", "Accepted"},
    {203, "NonAuthoritativeInformation", "Non-Authoritative Information"},
    {204, "NoContent", "No Content"},
    {205, "ResetContent", "Reset Content"},
    {206, "PartialContent", "Partial Content"},
    {207, "MultiStatus", "Multi-Status"},
    {208, "AlreadyReported", "Already Reported"},
    {226, "IMUsed", "IM Used"},
    {300, "MultipleChoices", "Multiple Choices"},
    {301, "MovedPermanently", "Moved Permanently"},
    {302, "Found", "Found"},
    {303, "SeeOther", "See Other"},
    {304, "NotModified", "Not Modified"},
    {305, "UseProxy", "Use Proxy"},
    {306, "Unused", "Unused"},
    {307, "TemporaryRedirect", "Temporary Redirect"},
    {308, "PermanentRedirect", "Permanent Redirect"},
    {400, "BadRequest", "Bad Request"},
    {401, "Unauthorized", "Unauthorized"},
    {402, "PaymentRequired", "Payment Required"},
    {403, "Forbidden", "Forbidden"},
    {404, "NotFound", "Not Found"},
    {405, "MethodNotAllowed", "Method Not Allowed"},
    {406, "NotAcceptable", "Not Acceptable"},
    {407, "ProxyAuthenticationRequired", "Proxy Authentication Required"},
    {408, "RequestTimeout", "Request Timeout"},
    {409, "Conflict", "Conflict"},
    {410, "Gone", "Gone"},
    {411, "LengthRequired", "Length Required"},
    {412, "PreconditionFailed", "Precondition Failed"},
    {413, "RequestEntityTooLarge", "Payload Too Large"},
    {414, "RequestUriTooLong", "URI Too Long"},
    {415, "UnsupportedMediaType", "Unsupported Media Type"},
    {416, "RequestedRangeNotSatisfiable", "Range Not Satisfiable"},
    {417, "ExpectationFailed", "Expectation Failed"},
    {421, "MisdirectedRequest", "Misdirected Request"},
    {422, "UnprocessableEntity", "Unprocessable Entity"},
    {423, "Locked", "Locked"},
    {424, "FailedDependency", "Failed Dependency"},
    {426, "UpgradeRequired", "Upgrade Required"},
    {428, "PreconditionRequired", "Precondition Required"},
    {429, "TooManyRequests", "Too Many Requests"},
    {431, "RequestHeaderFieldsTooLarge", "Request Header Fields Too Large"},
    {451, "UnavailableForLegalReasons", "Unavailable For Legal Reasons"},
    {500, "InternalServerError", "Internal Server Error"},
    {501, "NotImplemented", "Not Implemented"},
    {502, "BadGateway", "Bad Gateway"},
    {503, "ServiceUnavailable", "Service Unavailable"},
    {504, "GatewayTimeout", "Gateway Timeout"},
    {505, "HttpVersionNotSupported", "HTTP Version Not Supported"},
    {506, "VariantAlsoNegotiates", "Variant Also Negotiates"},
    {507, "InsufficientStorage", "Insufficient Storage"},
    {508, "LoopDetected", "Loop Detected"},
    {510, "NotExtended", "Not Extended"},
    {511, "NetworkAuthenticationRequired", "Network Authentication Required"},
};

// Scans the table from the start. The pointer refers to static data and stays valid for the whole
// run; it is null for an unlisted code such as 418, so callers test it before use.
const Entry* Find(int code) {
    for (const auto& e : kCodes) {
        if (e.code == code) return &e;
    }
    return nullptr;
}
}  // namespace

std::string ReasonPhrase(int code) {
    auto* e = Find(code);
    // An unlisted code such as 299 yields an empty string, never a null pointer, from which a
    // std::string must not be built.
    return e ? e->phrase : "";
}

std::string Name(int code) {
    auto* e = Find(code);
    // Both branches become std::string here: 304 gives "NotModified", while the unlisted 418 gives
    // "418".
    return e ? e->name : std::to_string(code);
}

}  // namespace Platform::HttpStatus
