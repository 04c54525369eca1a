// Bodies of HttpClient requests and responses, with their content headers (Content-Type).
//
//   Platform::StringContent json(text);                         // text/plain; charset=utf-8
//   Platform::StringContent typed(text, "application/json");    // application/json; charset=utf-8
//   Platform::FormUrlEncodedContent form({{"grant_type", "x"}, {"assertion", jwt}});
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/net/HttpHeaders.h"

namespace Platform {

class HttpContent {
public:
    HttpContent() = default;
    explicit HttpContent(std::string bytes) : body(std::make_shared<const std::string>(std::move(bytes))) {}

    const std::string& ReadAsString() const { return body ? *body : Empty(); }
    std::vector<uint8_t> ReadAsByteArray() const {
        const std::string& bytes = ReadAsString();
        return {bytes.begin(), bytes.end()};
    }

    HttpHeaders& Headers() { return headers; }
    const HttpHeaders& Headers() const { return headers; }
    std::optional<std::string> ContentType() const { return headers.Get("Content-Type"); }

protected:
    // Never changed once made, and shared by copies: a response handed on from task to task
    // (each await takes a copy) still holds its body once.
    std::shared_ptr<const std::string> body;
    HttpHeaders headers;

private:
    static const std::string& Empty() {
        static const std::string empty;
        return empty;
    }
};

// Text sent as UTF-8, labelled "<mediaType>; charset=utf-8".
class StringContent : public HttpContent {
public:
    explicit StringContent(std::string text, const std::string& mediaType = "text/plain");
};

// Name/value pairs, URL-encoded in order, labelled application/x-www-form-urlencoded.
class FormUrlEncodedContent : public HttpContent {
public:
    explicit FormUrlEncodedContent(const std::vector<std::pair<std::string, std::string>>& fields);
};

// Raw bytes without a content type.
class ByteArrayContent : public HttpContent {
public:
    explicit ByteArrayContent(const std::vector<uint8_t>& bytes)
        : HttpContent(std::string(bytes.begin(), bytes.end())) {}
};

}  // namespace Platform
