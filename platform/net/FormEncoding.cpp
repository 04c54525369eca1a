/*
 * Builds the bodies of HTML form posts as strings. UrlEncoded joins pairs passed through Escape;
 * for Multipart, the caller first gets a boundary from NewBoundary for the same parts, then passes
 * both in, and must name that boundary in the request's own Content-Type.
 */
#include "platform/net/FormEncoding.h"

#include <random>

namespace Platform::FormEncoding {

namespace {
const char kHex[] = "0123456789ABCDEF";

bool Unreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

// Keeps the value inside its quotes and on its line: a"b becomes a%22b.
std::string QuotedParameter(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '"') {
            out += "%22";
        } else if (c == '\r') {
            out += "%0D";
        } else if (c == '\n') {
            out += "%0A";
        } else {
            out += c;
        }
    }
    return out;
}

// Content types come from callers; a line break would start a header of its own.
std::string SingleLine(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c != '\r' && c != '\n') out += c;
    }
    return out;
}
}  // namespace

std::string Escape(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    // The unsigned type keeps both table indexes within 0 to 15: byte 0xE9 gives 14 and 9, so
    // "%E9".
    for (unsigned char c : text) {
        if (Unreserved(c)) {
            out += static_cast<char>(c);
        } else if (c == ' ') {
            out += '+';
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

std::string UrlEncoded(const std::vector<std::pair<std::string, std::string>>& fields) {
    std::string out;
    for (const auto& [name, value] : fields) {
        // Even a field with empty name and value adds "=", so the output is empty only before the
        // first one.
        if (!out.empty()) out += '&';
        out += Escape(name);
        out += '=';
        out += Escape(value);
    }
    return out;
}

std::string NewBoundary(const std::vector<Part>& parts) {
    // One generator per thread, so no lock is needed.
    static thread_local std::mt19937_64 random{std::random_device{}()};
    static const char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (;;) {
        std::string boundary = "----DuelFormBoundary";
        // The minus one leaves out the literal's closing NUL.
        for (int i = 0; i < 24; ++i) boundary += kChars[random() % (sizeof(kChars) - 1)];
        bool clash = false;
        for (const auto& p : parts) clash = clash || p.data.find(boundary) != std::string::npos;
        if (!clash) return boundary;
    }
}

std::string Multipart(const std::vector<Part>& parts, const std::string& boundary) {
    std::string out;
    for (const auto& p : parts) {
        out += "--" + boundary + "\r\n";
        out += "Content-Disposition: form-data; name=\"" + QuotedParameter(p.name) + "\"";
        if (p.fileName) out += "; filename=\"" + QuotedParameter(*p.fileName) + "\"";
        out += "\r\n";
        if (p.contentType) out += "Content-Type: " + SingleLine(*p.contentType) + "\r\n";
        out += "\r\n";
        // Goes in byte for byte, which is why the boundary must not occur in it.
        out += p.data;
        out += "\r\n";
    }
    // With no parts, this closing line is the whole body.
    out += "--" + boundary + "--\r\n";
    return out;
}

}  // namespace Platform::FormEncoding
