// An absolute http or https address, parsed once. Text that is not one is a
// UriFormatException, so a bad endpoint fails before anything is sent.
//
//   Platform::Uri uri("https://example.test:8443/v1/items?id=3");
//   uri.Host();           // "example.test"
//   uri.PathAndQuery();   // "/v1/items?id=3"
#pragma once
#include <string>

#include "platform/core/Exceptions.h"

namespace Platform {

class UriFormatException : public FormatException {
public:
    explicit UriFormatException(
        const std::string& message = "Invalid URI: The format of the URI could not be determined.")
        : FormatException(message) {}
    const char* TypeName() const override { return "System.UriFormatException"; }
};

class Uri {
public:
    explicit Uri(const std::string& text);

    const std::string& AbsoluteUri() const { return absolute; }
    const std::string& Scheme() const { return scheme; }
    const std::string& Host() const { return host; }
    int Port() const { return port; }
    const std::string& PathAndQuery() const { return pathAndQuery; }

    bool operator==(const Uri& o) const { return absolute == o.absolute; }

private:
    std::string absolute, scheme, host, pathAndQuery;
    int port = 0;
};

}  // namespace Platform
