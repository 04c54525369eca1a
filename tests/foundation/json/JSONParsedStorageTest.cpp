// Parsed trees keep number lists as plain numbers and their containers in blocks of the document's
// own: every read and change must see the same values as on a tree built by hand, and nodes must
// stay valid however long they outlive the rest of their document.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "foundation/json/JSON.h"
#include "platform/core/Exceptions.h"

namespace {

using namespace Pelnor::Libs::JSON;

// Each list is parsed as a member of an object, changed through its own handle, then written both
// alone and from the root. The second text shows that the change reached the list in the tree and
// not a detached copy.
TEST(JSONParsedStorage, NumberListsReadAndChangeLikeAnyArray) {
    struct Case {
        const char* name;
        const char* text;
        // Receives the handle of the list itself. Checks made inside it report under the case name
        // set by the trace.
        std::function<void(JSONNodePtr&)> change;
        const char* written;
    } cases[] = {
        {"read", "[1,2.5,-3]", [](JSONNodePtr& a) { EXPECT_EQ(a[1].AsDouble(), 2.5); }, "[1,2.5,-3]"},
        {"read beyond", "[1,2]", [](JSONNodePtr& a) { EXPECT_TRUE(a[5] == nullptr); }, "[1,2]"},
        {"add to a short list", "[1,2]", [](JSONNodePtr& a) { a.Add("x"); }, R"([1,2,"x"])"},
        {"add to a full list", "[1,2,3,4]", [](JSONNodePtr& a) { a.Add(5); }, "[1,2,3,4,5]"},
        {"add to a long list", "[1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18]",
         [](JSONNodePtr& a) { a.Add(true); }, "[1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,true]"},
        {"add to a list in room", "[1,2,3,4,5,6]", [](JSONNodePtr& a) { a.Add(7); }, "[1,2,3,4,5,6,7]"},
        {"replace", "[1,2,3]", [](JSONNodePtr& a) { a[1] = "two"; }, R"([1,"two",3])"},
        {"replace in room", "[1,2,3,4,5,6,7,8,9]", [](JSONNodePtr& a) { a[8] = false; },
         "[1,2,3,4,5,6,7,8,false]"},
        {"write past the end", "[1]", [](JSONNodePtr& a) { a[7] = 2; }, "[1,2]"},
        {"remove", "[1,2,3,4,5]", [](JSONNodePtr& a) { EXPECT_EQ(a.Remove(0).AsInt(), 1); }, "[2,3,4,5]"},
        {"remove the last", "[9]", [](JSONNodePtr& a) { EXPECT_EQ(a.Remove(0).AsInt(), 9); }, "[]"},
        {"a boxed item is kept", "[1,2,3]",
         [](JSONNodePtr& a) {
             // Holding the first node during the second read keeps its address taken, so equal
             // pointers mean the same node and not a new one at a freed address.
             JSONNodePtr first = a[0];
             EXPECT_EQ(first.get(), JSONNodePtr(a[0]).get());
         },
         "[1,2,3]"},
        {"enumerate", "[4,5,6,7,8]",
         [](JSONNodePtr& a) {
             // The sum is 4 + 5 + 6 + 7 + 8 = 30, exact in a double, so a skipped or repeated item
             // shows.
             double sum = 0;
             for (JSONNodePtr item : a.Children()) sum += item.AsDouble();
             EXPECT_EQ(sum, 30);
         },
         "[4,5,6,7,8]"},
        {"contains", "[1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17]",
         [](JSONNodePtr& a) {
             // The nodes searched for are made here, so a match must go by value. 17 is the last
             // item, which makes the search cover the whole list, and the text "1" must not equal
             // the number 1.
             EXPECT_TRUE(a.AsArray()->Contains(JSONNodePtr(17)));
             EXPECT_FALSE(a.AsArray()->Contains(JSONNodePtr(18)));
             EXPECT_FALSE(a.AsArray()->Contains(JSONNodePtr("1")));
         },
         "[1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17]"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        JSONNodePtr root = JSON::Parse(std::string("{\"list\":") + c.text + "}");
        JSONNodePtr list = root["list"];
        // A failure here ends the whole test, later cases included, since the changes below need a
        // list.
        ASSERT_TRUE(list.IsArray());
        c.change(list);
        EXPECT_EQ(list.ToString(), c.written);
        EXPECT_EQ(root.ToString(), std::string("{\"list\":") + c.written + "}");
    }
}

TEST(JSONParsedStorage, NumberListsAreWrittenInBothModes) {
    JSONNodePtr root = JSON::Parse(R"({"a":[1,-0.5,1e21,3],"b":[[1,2],[3,4,5,6,7,8]]})");
    EXPECT_EQ(root.ToString(), R"({"a":[1,-0.5,1E+21,3],"b":[[1,2],[3,4,5,6,7,8]]})");
    std::string indented;
    root.WriteToStringBuilder(indented, 0, 2, JSON_TEXTMODE::Indent);
    // Indentation may add only blanks, so reading the indented text back must give the same
    // compact text.
    EXPECT_EQ(JSON::Parse(indented).ToString(), root.ToString());
    // With a step of 2, the inner list sits two levels down: its items get three steps, 6 spaces,
    // and its closing bracket two, 4 spaces.
    EXPECT_NE(indented.find("[\n      1,\n      2\n    ]"), std::string::npos) << indented;

    // A list longer than the writer's run of numbers.
    std::string longList = "[";
    // The values run from 0.25 to 2093.25. Quarters are exact in binary and short in decimal, so
    // the written text can be compared with the input itself.
    for (int i = 0; i < 300; ++i) longList += (i ? "," : "") + std::to_string(i * 7) + ".25";
    longList += "]";
    EXPECT_EQ(JSON::Parse(longList).ToString(), longList);
}

// An object and a number list are taken from distant places in a large document. Once the root is
// gone they must still read, change and grow.
TEST(JSONParsedStorage, ParsedNodesOutliveTheirDocument) {
    std::string text = "[";
    for (int i = 0; i < 5000; ++i)
        text += (i ? "," : "") + std::string(R"({"id":)") + std::to_string(i) + R"(,"p":[1,2,3]})";
    text += "]";
    JSONNodePtr kept;
    JSONNodePtr keptList;
    {
        JSONNodePtr root = JSON::Parse(text);
        kept = root[4321];
        keptList = root[17]["p"];
    }
    EXPECT_EQ(kept["id"].AsInt(), 4321);
    // An existing key keeps its place when its value is replaced, while the new key below goes to
    // the end.
    kept["id"] = 1;
    kept.Add("more", JSONNodePtr("x"));
    EXPECT_EQ(kept.ToString(), R"({"id":1,"p":[1,2,3],"more":"x"})");
    // The list has to grow here after its document's root was released.
    keptList.Add(4);
    EXPECT_EQ(keptList.ToString(), "[1,2,3,4]");
}

TEST(JSONParsedStorage, NodesOfOneDocumentMayBeReleasedOnSeveralThreads) {
    std::string text = "[";
    for (int i = 0; i < 2000; ++i) text += (i ? "," : "") + std::string("[") + std::to_string(i) + ",1,2]";
    text += "]";
    // Repeated because each round lets the two threads interleave differently.
    for (int round = 0; round < 20; ++round) {
        JSONNodePtr root = JSON::Parse(text);
        std::vector<JSONNodePtr> halves[2];
        // Even items go to one half and odd items to the other, so neighbours from the document
        // are released by different threads.
        for (int i = 0; i < 2000; ++i) halves[i % 2].emplace_back(root[i]);
        // Dropped before the threads start, so that the vectors hold the last handles and the
        // releases happen in the threads.
        root = nullptr;
        // Each thread clears only its own vector. What the two can contend for is whatever the
        // nodes share underneath.
        std::thread a([&] { halves[0].clear(); });
        std::thread b([&] { halves[1].clear(); });
        // Both threads must end before the vectors they refer to go out of scope at the end of the
        // round.
        a.join();
        b.join();
    }
    SUCCEED();  // the sanitizer builds report any block released twice or left behind
}

TEST(JSONParsedStorage, AFailedParseReleasesWhatItMade) {
    // The error comes after containers were made; the sanitizer builds report anything left.
    EXPECT_THROW(JSON::Parse(R"([{"a":[1,2,3]},{"b":[4]}]]]")), Platform::Exception);
    EXPECT_THROW(JSON::Parse(R"({"a":[1,2,3],"b":"open)"),
                 Platform::Exception);
    // The same in a text long enough for its containers to be made in blocks.
    std::string longText = "[";
    // The outer array stays open after the 500 objects. In the first text below, one bracket
    // closes it and the next raises the error; in the second, the quote that never closes does.
    for (int i = 0; i < 500; ++i) longText += R"({"a":[1,2,3],"b":"text"},)";
    EXPECT_THROW(JSON::Parse(longText + "]]]"), Platform::Exception);
    EXPECT_THROW(JSON::Parse(longText + R"("open)"), Platform::Exception);
    // And the thread's next parse starts clean.
    EXPECT_EQ(JSON::Parse("[1,[2,3]]").ToString(), "[1,[2,3]]");
}

}  // namespace
