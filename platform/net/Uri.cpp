/*
 * Splits the text of an http or https address into its parts with libcurl's URL parser. The
 * constructor throws on whatever it cannot accept, so a finished Uri has one of those two schemes
 * and a non-empty host.
 */
#include "platform/net/Uri.h"

#include <curl/curl.h>

#include <cstdlib>
#include <memory>

namespace Platform {

namespace {
std::string Part(CURLU* u, CURLUPart part, unsigned flags = 0) {
    char* text = nullptr;
    std::string out;
    // libcurl allocates the text, so it is copied out and freed here; a part that is absent leaves
    // an empty string.
    if (curl_url_get(u, part, &text, flags) == CURLUE_OK && text) out = text;
    curl_free(text);
    return out;
}
}  // namespace

Uri::Uri(const std::string& text) {
    std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> u(curl_url(), curl_url_cleanup);
    // Without a scheme of its own the text is not an absolute address.
    if (text.find("://") == std::string::npos ||
        curl_url_set(u.get(), CURLUPART_URL, text.c_str(), 0) != CURLUE_OK)
        throw UriFormatException();
    scheme = Part(u.get(), CURLUPART_SCHEME);
    if (scheme != "http" && scheme != "https")
        throw UriFormatException("Only 'http' and 'https' schemes are allowed.");
    host = Part(u.get(), CURLUPART_HOST);
    if (host.empty()) throw UriFormatException("Invalid URI: The hostname could not be parsed.");
    // CURLU_DEFAULT_PORT fills in the scheme's port when none is written: 443 for https.
    port = std::atoi(Part(u.get(), CURLUPART_PORT, CURLU_DEFAULT_PORT).c_str());
    pathAndQuery = Part(u.get(), CURLUPART_PATH);
    if (auto query = Part(u.get(), CURLUPART_QUERY); !query.empty()) pathAndQuery += "?" + query;
    absolute = Part(u.get(), CURLUPART_URL);
}

}  // namespace Platform
