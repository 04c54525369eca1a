/*
 * Labels text and form bodies with their Content-Type once the base class holds the bytes; Add
 * validates the label, so a media type containing a line break throws FormatException.
 */
#include "platform/net/HttpContent.h"

#include "platform/net/FormEncoding.h"

namespace Platform {

StringContent::StringContent(std::string text, const std::string& mediaType) : HttpContent(std::move(text)) {
    headers.Add("Content-Type", mediaType + "; charset=utf-8");
}

FormUrlEncodedContent::FormUrlEncodedContent(const std::vector<std::pair<std::string, std::string>>& fields)
    : HttpContent(FormEncoding::UrlEncoded(fields)) {
    headers.Add("Content-Type", "application/x-www-form-urlencoded");
}

}  // namespace Platform
