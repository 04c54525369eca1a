// Writing: number text, compact and indented layout, escaping, culture independence and threads.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <random>
#include <thread>

#include "foundation/json/JSON.h"
#include "platform/core/Culture.h"
#include "platform/core/Format.h"

namespace {

using namespace Pelnor::Libs::JSON;

TEST(JSONNumber, WritesFifteenSignificantDigits) {
    struct Case {
        double value;
        const char* text;
    } cases[] = {
        {1.0 / 3.0, "0.333333333333333"},
        {1e15, "1E+15"},
        {0.00001, "1E-05"},
        {0.0001, "0.0001"},
        {123456789012345.0, "123456789012345"},
        {1234567890123456.0, "1.23456789012346E+15"},
        {-65.613616999999977, "-65.613617"},
        {0.1 + 0.2, "0.3"},
        {1e-300, "1E-300"},
        {5e-324, "4.94065645841247E-324"},
        {1.7976931348623157e308, "1.79769313486232E+308"},
        {999999999999999.5, "1E+15"},
        {-0.0, "0"},
        {100, "100"},
        {2.5, "2.5"},
    };
    for (const auto& c : cases) EXPECT_EQ(JSONNodePtr(c.value).Value(), c.text) << c.text;
}

// The C library's "%.15G" is an independent exact conversion with the same layout, apart from
// zero's sign and the named values (which the random values below never hit).
std::string LibraryG15(double value) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15G", value);
    return value == 0 ? "0" : buf;
}

// Values from every region the writer treats differently: any bit pattern, plain decimals,
// integers, exact ties at the 15th digit, and neighbours of the powers of ten.
double RandomValue(std::mt19937_64& random, int i) {
    std::uniform_int_distribution<uint64_t> bits;
    std::uniform_real_distribution<double> plain(-1000, 1000);
    switch (i % 8) {
        case 0:
        case 1:
            return std::bit_cast<double>(bits(random));
        case 2:
            return plain(random);
        case 3:
            return std::round(plain(random) * 1000) / 1000;
        case 4:  // integers of 1 to 19 digits
            return static_cast<double>(bits(random) >> (bits(random) % 64));
        case 5: {  // exact ties at the 15th digit: 16 digits ending in 5, as an integer or a half
            uint64_t n = 1000000000000000ull + bits(random) % 8000000000000000ull;
            return bits(random) % 2 ? static_cast<double>(n / 10 * 10 + 5)
                                    : static_cast<double>(n / 10) + 0.5;
        }
        case 6:  // short binary fractions, exact in decimal
            return std::ldexp(static_cast<double>(bits(random) % 100000000),
                              -static_cast<int>(bits(random) % 40));
        default: {  // next to a power of ten
            double p = std::pow(10.0, static_cast<int>(bits(random) % 60) - 30);
            for (int steps = static_cast<int>(bits(random) % 5) - 2; steps != 0; steps += steps < 0 ? 1 : -1)
                p = std::nextafter(p, steps < 0 ? 0.0 : 1e300);
            return p;
        }
    }
}

TEST(JSONNumber, MatchesThePlatformGeneralFormOnRandomValues) {
    std::mt19937_64 random(20240611);
    for (int i = 0; i < 2000000; ++i) {
        double value = RandomValue(random, i);
        if (!std::isfinite(value)) continue;
        std::string expected = Platform::Format::General(value, 15, Platform::Culture::Invariant());
        ASSERT_EQ(JSONNodePtr(value).Value(), expected) << std::hexfloat << value;
        ASSERT_EQ(expected, LibraryG15(value)) << std::hexfloat << value;
    }
}

TEST(JSONNumber, TextIsInvariantWhateverTheCulture) {
    Platform::ScopedCulture comma(Platform::Culture::Named("de-DE"));
    JSONNodePtr root = JSON::Parse(R"({"a":1.5,"b":[0.25,1E-05]})");
    EXPECT_EQ(root.ToString(), R"({"a":1.5,"b":[0.25,1E-05]})");
    EXPECT_EQ(root["a"].AsDouble(), 1.5);
    EXPECT_EQ(JSON::Parse(root.ToString())["a"].AsDouble(), 1.5);
}

TEST(JSONNode, IndentedAndCompactLayout) {
    JSONObjectPtr o(std::make_shared<JSONObject>());
    o["k"] = 1;
    std::string out;
    o.WriteToStringBuilder(out, 0, 2, JSON_TEXTMODE::Indent);
    EXPECT_EQ(out, "{\n  \"k\" : 1\n}");

    std::string empty;
    JSONNodePtr(std::make_shared<JSONObject>()).WriteToStringBuilder(empty, 3, 2, JSON_TEXTMODE::Indent);
    EXPECT_EQ(empty, "{\n   }");

    JSONNodePtr root = JSON::Parse(R"({"a":[true,"x"],"b":{"c":null,"d":{}}})");
    EXPECT_EQ(root.ToString(), R"({"a":[true,"x"],"b":{"d":{}}})");
    std::string indented = "prefix:";
    root.WriteToStringBuilder(indented, 0, 1, JSON_TEXTMODE::Indent);
    EXPECT_EQ(indented, "prefix:{\n \"a\" : [\n  true,\n  \"x\"\n ],\n \"b\" : {\n  \"d\" : {\n  }\n }\n}");

    root["a"].AsArray()->SetInline(true);  // written compactly even in mode Indent
    std::string mixed;
    root.WriteToStringBuilder(mixed, 0, 1, JSON_TEXTMODE::Indent);
    EXPECT_EQ(mixed, "{\n \"a\" : [true,\"x\"],\n \"b\" : {\n  \"d\" : {\n  }\n }\n}");
    EXPECT_EQ(ToString(JSON_TEXTMODE::Indent), "Indent");

    // Arrays of numbers and bools only, compact and in mode Indent.
    JSONNodePtr flat = JSON::Parse(R"({"p":[[1,-2.5],[],[true,1E-05,[3]]],"q":[7]})");
    EXPECT_EQ(flat.ToString(), R"({"p":[[1,-2.5],[],[true,1E-05,[3]]],"q":[7]})");
    flat["q"].AsArray()->SetInline(true);
    std::string flatIndented;
    flat.WriteToStringBuilder(flatIndented, 0, 1, JSON_TEXTMODE::Indent);
    EXPECT_EQ(
        flatIndented,
        "{\n \"p\" : [\n  [\n   1,\n   -2.5\n  ],\n  [\n  ],\n  [\n   true,\n   1E-05,\n   [\n    3\n   ]\n  "
        "]\n ],\n \"q\" : [7]\n}");
}

TEST(JSONNode, EscapesTheNamedCharactersAndOtherControlsAsUnicode) {
    std::string text = "q\" b\\ t\t n\n r\r f\f b\b / \xC3\xA9 \x01 \x1F";
    EXPECT_EQ(JSONNode::Escape(text), "q\\\" b\\\\ t\\t n\\n r\\r f\\f b\\b / \xC3\xA9 \\u0001 \\u001F");
    JSONNodePtr node = text;
    EXPECT_EQ(node.ToString(), "\"" + JSONNode::Escape(text) + "\"");
    JSONNodePtr back = JSON::Parse("[" + node.ToString() + "]");
    EXPECT_EQ(back[0].Value(), text);
}

// Every control character, alone and among other text, in a key and in values of each place
// (an object member, an array item, a short and a long text): a strict reader takes the output
// and reads the same texts back.
TEST(JSONNode, ControlCharactersWrittenAsValidJSON) {
    JSONObjectPtr root(std::make_shared<JSONObject>());
    JSONArrayPtr items(std::make_shared<JSONArray>());
    std::string all;
    for (int c = 0; c < 0x20; ++c) {
        std::string one(1, static_cast<char>(c));
        all += one;
        root["k" + one] = "v" + one;
        items->Add(one);
    }
    root["all"] = all;
    root["long"] = all + all + "tail";
    root["items"] = items;
    for (JSON_TEXTMODE mode : {JSON_TEXTMODE::Compact, JSON_TEXTMODE::Indent}) {
        std::string text;
        root.WriteToStringBuilder(text, 0, 2, mode);
        nlohmann::json strict;
        ASSERT_NO_THROW(strict = nlohmann::json::parse(text)) << text;
        for (int c = 0; c < 0x20; ++c) {
            std::string one(1, static_cast<char>(c));
            EXPECT_EQ(strict.at("k" + one).get<std::string>(), "v" + one) << c;
            EXPECT_EQ(strict.at("items").at(c).get<std::string>(), one) << c;
        }
        EXPECT_EQ(strict.at("all").get<std::string>(), all);
        EXPECT_EQ(strict.at("long").get<std::string>(), all + all + "tail");
    }
    // The model's own reader gives the same texts back.
    JSONNodePtr back = JSON::Parse(root.ToString());
    EXPECT_EQ(back["all"].Value(), all);
    EXPECT_EQ(back["items"][0x1F].Value(), "\x1F");
}

TEST(JSONNode, TreesWrittenOnSeveralThreadsKeepTheirOwnText) {
    std::vector<std::string> texts, results(4);
    for (int t = 0; t < 4; ++t) {
        std::string text = "{";
        for (int i = 0; i < 2000; ++i)
            text += (i ? "," : "") + ("\"k" + std::to_string(i) + "\":\"t" + std::to_string(t) + "\\n\"");
        texts.push_back(text + "}");
    }
    std::vector<std::thread> threads;
    threads.reserve(4);

    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            JSONNodePtr root = JSON::Parse(texts[t]);
            for (int i = 0; i < 20; ++i) {
                results[t] = root.ToString();
                JSONNode::Escape(results[t]);
            }
        });
    }
    for (auto& thread : threads) thread.join();
    for (int t = 0; t < 4; ++t) EXPECT_EQ(results[t], texts[t]);
}

}  // namespace
