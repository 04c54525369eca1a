// The settings shipped under resources/ hold no address that could be contacted: hosts, links and
// machine addresses are empty or `.example` placeholders until a user configures them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

// The host a text names: the host of a link, the text itself for a bare address or host name.
std::string HostOf(const std::string& text) {
    static const std::regex link(R"(^[A-Za-z][A-Za-z0-9+.-]*://([^/:?#]*))");
    std::smatch m;
    if (std::regex_search(text, m, link)) return m[1];
    return text;
}

bool LooksLikeAnAddress(const std::string& text) {
    static const std::regex link(R"(^[A-Za-z][A-Za-z0-9+.-]*://)");
    static const std::regex ip(R"(^\d{1,3}(\.\d{1,3}){3}(:\d+)?$)");
    return std::regex_search(text, link) || std::regex_match(text, ip);
}

// Whether a key's words (split at '_' and at lower-to-upper case changes) name an address.
bool NamesAnAddress(const std::string& key) {
    std::vector<std::string> words(1);
    for (size_t i = 0; i < key.size(); ++i) {
        const unsigned char c = key[i];
        const bool startsWord =
            std::isupper(c) && i > 0 && std::islower(static_cast<unsigned char>(key[i - 1]));
        if (c == '_' || startsWord) words.emplace_back();
        if (c != '_') words.back() += static_cast<char>(std::tolower(c));
    }
    for (const std::string& w : words)
        for (const char* name : {"host", "url", "uri", "ip", "address", "server", "endpoint", "domain"})
            if (w == name) return true;
    return false;
}

// Every text value under `node` that holds an address, with where it is.
void Collect(const nlohmann::json& node, const std::string& where, const std::string& key,
             std::vector<std::pair<std::string, std::string>>& out) {
    if (node.is_object()) {
        for (auto& [k, v] : node.items()) Collect(v, where + "/" + k, k, out);
    } else if (node.is_array()) {
        for (size_t i = 0; i < node.size(); ++i)
            Collect(node[i], where + "[" + std::to_string(i) + "]", key, out);
    } else if (node.is_string()) {
        const std::string text = node.get<std::string>();
        if (!text.empty() && (LooksLikeAnAddress(text) || NamesAnAddress(key))) out.emplace_back(where, text);
    }
}

TEST(ShippedSettings, HoldNoContactableAddress) {
    const fs::path root = fs::path(DUEL_SOURCE_DIR) / "resources";
    std::vector<std::pair<std::string, std::string>> addresses;
    size_t files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path());
        const auto doc = nlohmann::json::parse(in, nullptr, false);
        ASSERT_FALSE(doc.is_discarded()) << entry.path();
        Collect(doc, fs::relative(entry.path(), root).string(), "", addresses);
        ++files;
    }
    EXPECT_GT(files, 3u);
    for (const auto& [where, text] : addresses) {
        const std::string host = Lower(HostOf(text));
        const bool placeholder = host.size() > 8 && host.compare(host.size() - 8, 8, ".example") == 0;
        EXPECT_TRUE(placeholder) << where << " ships '" << text << "'";
    }
    // The check itself: it sees the workspace's placeholder host.
    EXPECT_TRUE(std::any_of(addresses.begin(), addresses.end(),
                            [](const auto& a) { return a.second == "api.kernix.example"; }));
}

TEST(ShippedSettings, AddressCheckTellsPlaceholdersFromRealHosts) {
    EXPECT_TRUE(LooksLikeAnAddress("192.168.1.20"));
    EXPECT_TRUE(LooksLikeAnAddress("https://shop.test/x"));
    EXPECT_FALSE(LooksLikeAnAddress("PRODUCTION"));
    EXPECT_EQ(HostOf("http://api.kernix.example:3000/v1"), "api.kernix.example");
    EXPECT_TRUE(NamesAnAddress("LocalIP"));
    EXPECT_TRUE(NamesAnAddress("WEBSITE_URL"));
    EXPECT_TRUE(NamesAnAddress("AdminApiHost"));
    EXPECT_FALSE(NamesAnAddress("RequestTimeout"));
    EXPECT_FALSE(NamesAnAddress("Description"));
}

}  // namespace
