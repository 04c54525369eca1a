// Round trips of three real-world documents, checked against an independent parser.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "foundation/json/JSON.h"

namespace {

using namespace Pelnor::Libs::JSON;

// The closing slash is needed, since the document name is appended directly.
const char* const kDataDir = "/usr/share/gocode/src/github.com/valyala/fastjson/testdata/";

// A file that can't be opened gives an empty string, not an error, so the caller has to check for
// that. Binary mode keeps the bytes as they are.
std::string Load(const std::string& name) {
    std::ifstream in(std::string(kDataDir) + name + ".json", std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Compares a tree with what the independent parser read, under this model's rules: nulls and
// (in objects) empty texts are dropped, numbers agree to the 15 digits they are written with.
void ExpectSame(const JSONNodePtr& ours, const nlohmann::json& theirs, const std::string& path) {
    switch (theirs.type()) {
        case nlohmann::json::value_t::object: {
            // A failed ASSERT returns from this call only, and the caller goes on with the next
            // sibling. It also requires this function to return void.
            ASSERT_TRUE(ours->IsObject()) << path;
            int32_t kept = 0;
            for (auto& [key, value] : theirs.items()) {
                // For example, {"a":null,"b":"","c":1} must come out with one member, c.
                if (value.is_null() || (value.is_string() && value.get<std::string>().empty())) {
                    EXPECT_FALSE(ours.AsObject()->Has(key)) << path << "/" << key;
                    continue;
                }
                ++kept;
                ASSERT_TRUE(ours.AsObject()->Has(key)) << path << "/" << key;
                ExpectSame(ours[key], value, path + "/" + key);
            }
            // The loop looks up expected keys only; the count catches members that should not be
            // there.
            EXPECT_EQ(ours->Count(), kept) << path;
            break;
        }
        case nlohmann::json::value_t::array: {
            ASSERT_TRUE(ours->IsArray()) << path;
            int32_t index = 0;
            for (const auto& value : theirs) {
                // A dropped null moves the later elements forward: in [1,null,2] the 2 is found at
                // index 1. Empty texts do keep their place in arrays.
                if (value.is_null()) continue;
                ExpectSame(ours[index], value, path + "[" + std::to_string(index) + "]");
                ++index;
            }
            EXPECT_EQ(ours->Count(), index) << path;
            break;
        }
        case nlohmann::json::value_t::string:
            EXPECT_TRUE(ours == theirs.get<std::string>()) << path;
            break;
        case nlohmann::json::value_t::boolean:
            EXPECT_TRUE(ours == theirs.get<bool>()) << path;
            break;
        default: {
            double expected = theirs.get<double>();
            double actual = ours.AsDouble();
            // The tolerance is relative, so an expected 0 has to be met exactly.
            EXPECT_LE(std::fabs(actual - expected), std::fabs(expected) * 1e-14) << path;
            break;
        }
    }
}

TEST(JSONDocuments, RoundTripIsStableAndAgreesWithAnIndependentParser) {
    for (const char* name : {"canada", "citm_catalog", "twitter"}) {
        std::string text = Load(name);
        ASSERT_FALSE(text.empty()) << "the test document " << kDataDir << name
                                   << ".json is missing: install golang-github-valyala-fastjson-dev"
                                   << " (bash scripts/install-deps.sh)";
        std::string first = JSON::Parse(text).ToString();
        std::string second = JSON::Parse(first).ToString();
        // The first output is compared with the second, not with the source text, whose spacing
        // and dropped members need not survive.
        EXPECT_EQ(first, second) << name;
        // Uses the tree that was written and read twice, so a loss in either direction shows
        // against the source.
        ExpectSame(JSON::Parse(second), nlohmann::json::parse(text), name);
    }
}

}  // namespace
