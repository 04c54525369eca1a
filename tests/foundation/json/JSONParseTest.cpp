// The forgiving parser: what it accepts, what it drops, and the errors it raises.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "foundation/json/JSON.h"
#include "platform/core/Exceptions.h"

namespace {

using namespace Pelnor::Libs::JSON;

std::string Reparsed(std::string_view text) {
    JSONNodePtr node = JSON::Parse(text);
    return node == nullptr && !node ? std::string("<none>") : node.ToString();
}

TEST(JSONParse, AcceptsMoreThanStandardJSON) {
    struct Case {
        const char* text;
        const char* written;
    } cases[] = {
        {"", "<none>"},
        {"123", "<none>"},
        {"true", "<none>"},
        {"\"word\"", "<none>"},
        {R"("{"a":1}")", R"({"a":1})"},  // a JSON text stored inside one pair of quotes
        {R"({"a":"","b":null,"c":1})", R"({"c":1})"},
        {R"(["",null,1])", R"(["",1])"},
        {R"({"a":1,"a":2,"b":3})", R"({"a":2,"b":3})"},
        {R"({"a":1)", "{}"},  // the pending 1 is dropped
        {"[1,2", "[1]"},
        {R"({"a":[1,2})", R"({"a":[1,2]})"},  // the brace closes the array
        {R"({"a":TRUE,"b":Null,"c":1e3,"d":abc})", R"({"a":true,"c":1000,"d":"abc"})"},
        {R"({"":{"b":1}})", "{}"},             // the inner object has no name and is not attached
        {R"({a b : c d})", R"({"ab":"cd"})"},  // unquoted words, blanks outside quotes skipped
        {"{\"a\":\"x\ny\",\r\n\"b\":-2.5E-3}", R"({"a":"xy","b":-0.0025})"},
        {R"({"a":"\u0041\/\\\"\t"})", R"({"a":"A/\\\"\t"})"},
        {R"({"a":"\ud83d\ude00"})", "{\"a\":\"\xF0\x9F\x98\x80\"}"},
        {R"({"k":1,000})", R"({"k":1})"},  // the comma separates: 000 has no name and is dropped
        {R"(["1,000"])", R"(["1,000"])"},
        {R"({"n":NaN,"i":-Infinity})", R"({"n":NaN,"i":-Infinity})"},
        {"[]", "[]"},
        {"[[],[[]]]", "[[],[[]]]"},
    };
    for (const auto& c : cases) EXPECT_EQ(Reparsed(c.text), c.written) << c.text;
}

TEST(JSONParse, TokensBecomeTheirValues) {
    JSONNodePtr root = JSON::Parse(R"({"s":"12","n":12,"w":12a,"f":False,"x":+1,"g":1,5})");
    EXPECT_TRUE(root["s"] == "12");
    EXPECT_FALSE(root["s"] == 12);  // a quoted number stays text
    EXPECT_TRUE(root["n"] == 12);
    EXPECT_TRUE(root["w"] == "12a");
    EXPECT_TRUE(root["f"] == false);
    EXPECT_TRUE(root["x"] == 1);
    EXPECT_EQ(root["g"].AsInt(), 1);
}

// Parsed numbers, bools and texts are kept in place until read as nodes: every value, at the
// edges of the in-place forms (texts and keys just within and beyond their room, the special
// doubles), reads back the same, the same child reads as the same node, and repeated keys keep
// their first place with their last value in small and in hashed objects.
TEST(JSONParse, ValuesKeptInPlaceReadBackTheSame) {
    const std::string t22(22, 'x'), t23(23, 'y'), k15(15, 'k'), k16(16, 'K');
    std::string text = "[NaN,-0,Infinity,-Infinity,1.7976931348623157e308,4.9e-324,true,FALSE,\"\",\"" + t22 +
                       "\",\"" + t23 + "\",word,{\"" + k15 + "\":1,\"" + k16 + "\":\"" + t23 + "\"}]";
    JSONNodePtr root = JSON::Parse(text);
    ASSERT_EQ(root.Count(), 13);
    EXPECT_TRUE(std::isnan(root[0].AsDouble()));
    EXPECT_TRUE(std::signbit(root[1].AsDouble()));
    EXPECT_EQ(root[2].AsDouble(), std::numeric_limits<double>::infinity());
    EXPECT_EQ(root[3].AsDouble(), -std::numeric_limits<double>::infinity());
    EXPECT_EQ(root[4].AsDouble(), std::numeric_limits<double>::max());
    EXPECT_EQ(root[5].AsDouble(), std::numeric_limits<double>::denorm_min());
    EXPECT_TRUE(root[6] == true);
    EXPECT_TRUE(root[7] == false);
    EXPECT_EQ(root[8].Value(), "");
    EXPECT_EQ(root[9].Value(), t22);
    EXPECT_EQ(root[10].Value(), t23);
    EXPECT_TRUE(root[11] == "word");
    EXPECT_EQ(root[12][k15].AsInt(), 1);
    EXPECT_EQ(root[12][k16].Value(), t23);
    EXPECT_EQ(root.ToString(),
              "[NaN,0,Infinity,-Infinity,1.79769313486232E+308,4.94065645841247E-324,true,false,\"\",\"" +
                  t22 + "\",\"" + t23 + "\",\"word\",{\"" + k15 + "\":1,\"" + k16 + "\":\"" + t23 + "\"}]");
    for (int i : {0, 6, 9, 10}) EXPECT_EQ(JSONNodePtr(root[i]).get(), JSONNodePtr(root[i]).get()) << i;
    JSONArrayPtr array = root.AsArray();
    EXPECT_TRUE(array->Contains(JSONNodePtr(t23)));
    EXPECT_FALSE(array->Contains(JSONNodePtr(true)));  // a bool equals no other node

    for (int members : {3, 40}) {
        std::string object = "{";
        for (int i = 0; i < members; ++i)
            object += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
        object += "\"k1\":\"again\",\"k0\":{\"x\":1}}";
        JSONNodePtr parsed = JSON::Parse(object);
        EXPECT_EQ(parsed.Count(), members) << members;
        EXPECT_EQ(parsed[0].ToString(), R"({"x":1})") << members;
        EXPECT_EQ(parsed[1].Value(), "again") << members;
        EXPECT_EQ(parsed["k" + std::to_string(members - 1)].AsInt(), members - 1) << members;
    }
}

TEST(JSONParse, RaisesTheTwoBracketAndQuoteErrors) {
    auto message = [](std::string_view text) {
        try {
            JSON::Parse(text);
        } catch (const Platform::Exception& e) {
            return std::string(e.what());
        }
        return std::string("<no error>");
    };
    EXPECT_EQ(message("{}}"), "JSON Parse: Too many closing brackets");
    EXPECT_EQ(message("]"), "JSON Parse: Too many closing brackets");
    EXPECT_EQ(message(R"({"a":"b})"), "JSON Parse: Quotation marks seems to be messed up.");
    EXPECT_EQ(message(R"(["a)"), "JSON Parse: Quotation marks seems to be messed up.");
}

TEST(JSONParse, FailsOnBrokenEscapesAndValuesOutsideContainers) {
    EXPECT_THROW(JSON::Parse("\""), Platform::ArgumentOutOfRangeException);
    EXPECT_THROW(JSON::Parse(R"(["\u12)"), Platform::ArgumentOutOfRangeException);
    EXPECT_THROW(JSON::Parse(R"(["\u12G4"])"), Platform::FormatException);
    EXPECT_THROW(JSON::Parse("[\"\\"), Platform::IndexOutOfRangeException);
    EXPECT_THROW(JSON::Parse("1,"), Platform::NullReferenceException);
}

TEST(JSONParse, LaterContainersAtTheTopLevelAreTheResult) {
    // After the first root closes, the next one is added to it and becomes the result.
    JSONNodePtr second = JSON::Parse("[1][2]");
    EXPECT_EQ(second.ToString(), "[2]");
    JSONNodePtr inner = JSON::Parse(R"({"a":{"b":1)");  // left open: the innermost open container
    EXPECT_EQ(inner.ToString(), "{}");
}

TEST(JSONParse, HostileDepthNeitherRecursesNorCrashes) {
    const size_t depth = 1000000;
    std::string text(depth, '[');
    text += "1";
    text.append(depth, ']');
    JSONNodePtr root = JSON::Parse(text);
    ASSERT_TRUE(root->IsArray());
    std::string written = root.ToString();
    EXPECT_EQ(written, text);
    std::string indented;
    root.WriteToStringBuilder(indented, 0, 0, JSON_TEXTMODE::Indent);
    EXPECT_GT(indented.size(), text.size());
    root = nullptr;  // freeing the million levels must not recurse either

    std::string objects;
    for (size_t i = 0; i < depth; ++i) objects += "{\"a\":";
    objects += "1";
    objects.append(depth, '}');
    JSONNodePtr nested = JSON::Parse(objects);
    EXPECT_EQ(nested.ToString(), objects);
    EXPECT_THROW(JSON::Parse(objects + "}"), Platform::Exception);
}

}  // namespace
