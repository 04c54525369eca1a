/*
 * Exercises the small collection, enum, random and template helpers, mostly by comparing results
 * with literal values. Random helpers run on seeded or scripted generators where a test needs a
 * repeatable draw, and on the engine's generator, which needs a TestHost, where none is passed.
 * The template file test also needs a host, for its temporary folder, and sets a static output
 * folder that it clears at the end.
 */
#include <gtest/gtest.h>

#include <map>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "foundation/extensions/CollectionExtensions.h"
#include "foundation/extensions/RandomPickers.h"
#include "foundation/extensions/TemplateString.h"
#include "foundation/extensions/ValueClasses.h"
#include "platform/core/Value.h"
#include "tests/support/engine/TestHost.h"

namespace PE = Pelnor::Tools::Extensions;
using Pelnor::Tools::Class::ObservableProperty;

namespace {

// Declared out of numeric order on purpose of the value test: sorted by number the members are
// Spades, Clubs, Hearts.
enum class Suit { Hearts = 2, Spades = 0, Clubs = 1 };
}  // namespace
PLATFORM_ENUM_VALUES(Suit, Suit::Hearts, Suit::Spades, Suit::Clubs);

namespace {

TEST(ListExtension, IndexingForms) {
    std::vector<char> abc{'a', 'b', 'c'};
    std::string pingPong;
    for (int i = 0; i < 8; ++i) pingPong += PE::ListExtension::PingPongElement(abc, i);
    // Both ends are repeated when the direction turns, so the cycle for three items is six long:
    // indexes 0 to 5 give "abccba" and index 6 starts again at 'a'.
    EXPECT_EQ(pingPong, "abccbaab");
    // Index 4 wraps to 4 % 3 = 1. Wrapping works upwards only; a negative index throws, whereas
    // ClampElement accepts one and gives the first item.
    EXPECT_EQ(PE::ListExtension::LoopElement(abc, 4), 'b');
    EXPECT_EQ(PE::ListExtension::ClampElement(abc, 9), 'c');
    EXPECT_EQ(PE::ListExtension::ClampElement(abc, -3), 'a');
    EXPECT_THROW(PE::ListExtension::LoopElement(std::vector<char>{}, 0),
                 Platform::ArgumentOutOfRangeException);
    EXPECT_THROW(PE::ListExtension::LoopElement(abc, -1), Platform::ArgumentOutOfRangeException);
    EXPECT_EQ(PE::ListExtension::GetFirstXItem(abc, 2), (std::vector<char>{'a', 'b'}));
    // Asking for more items than there are returns the whole list and does not throw.
    EXPECT_EQ(PE::ListExtension::GetFirstXItem(abc, 5), abc);
}

TEST(ArrayExtension, TextFormsAndLookups) {
    std::vector<int> a{1, 2};
    EXPECT_EQ(PE::ArrayExtension::GetString(&a), "[2]:\n\t1,\n\t2");
    EXPECT_EQ(PE::ArrayExtension::GetString<int>(nullptr), "");
    EXPECT_EQ(PE::ArrayExtension::IndexOf(a, 2), 1);
    EXPECT_EQ(PE::ArrayExtension::IndexOf(a, 5), -1);
    // An empty array gives the type's default, so a returned 0 does not prove that an element
    // exists.
    EXPECT_EQ(PE::ArrayExtension::Last(std::vector<int>{}), 0);
}

TEST(IEnumerableExtensions, FiltersWalkFromTheEnd) {
    std::vector<int> list{1, 2, 1};
    PE::IEnumerableExtensions::ReplaceFilter<int>(list, 9, [](const int& v) { return v == 1; });
    // Matches are not replaced in place: both 1s are removed and a 9 is appended for each, which
    // leaves the 2 in front.
    EXPECT_EQ(list, (std::vector<int>{2, 9, 9}));
    std::vector<int> other{3, 4, 3, 5};
    PE::IEnumerableExtensions::RemoveFilter<int>(other, [](const int& v) { return v == 3; });
    EXPECT_EQ(other, (std::vector<int>{4, 5}));
}

TEST(DictionnaryExtensions, AddFuseAndText) {
    Platform::Dictionary<std::string, int> a{{"a", 1}};
    Platform::Dictionary<std::string, int> b{{"a", 2}, {"b", 3}};
    auto fused = PE::DictionnaryExtensions::Fuse<std::string, int>({a, b});
    EXPECT_EQ(fused.Keys(), (std::vector<std::string>{"a", "b"}));
    // On a duplicate key Fuse keeps the value from the earlier dictionary, as Add does when its
    // last argument is false.
    EXPECT_EQ(fused.at("a"), 1);
    // Works on a copy, so that a still has its single entry when its text is checked at the end.
    auto kept = a;
    PE::DictionnaryExtensions::Add(kept, b, false);
    EXPECT_EQ(kept.at("a"), 1);
    EXPECT_EQ(kept.at("b"), 3);
    PE::DictionnaryExtensions::Add(kept, b, true);
    EXPECT_EQ(kept.at("a"), 2);
    EXPECT_EQ(PE::DictionnaryExtensions::GetString(&a),
              "Directory<System.String, System.Int32> :\nKey : a - Value : 1");
}

template <class K, class V>
std::string MapHeader() {
    // An empty dictionary prints just the header line, which isolates the type names from any
    // entries.
    Platform::Dictionary<K, V> empty;
    return PE::DictionnaryExtensions::GetString(&empty);
}

TEST(DictionnaryExtensions, GetStringNamesTheKeyAndValueTypes) {
    const std::pair<std::string, std::string> cases[] = {
        {MapHeader<int32_t, float>(), "Directory<System.Int32, System.Single> :"},
        {MapHeader<uint32_t, double>(), "Directory<System.UInt32, System.Double> :"},
        {MapHeader<int16_t, uint64_t>(), "Directory<System.Int16, System.UInt64> :"},
        {MapHeader<std::string, bool>(), "Directory<System.String, System.Boolean> :"},
        {MapHeader<int64_t, Platform::Color>(), "Directory<System.Int64, Engine.Color> :"},
        {MapHeader<int32_t, Platform::Vector3>(), "Directory<System.Int32, Engine.Vector3> :"},
        {MapHeader<std::string, Platform::Vector2>(), "Directory<System.String, Engine.Vector2> :"},
        {MapHeader<std::string, Engine::SceneObject*>(), "Directory<System.String, Engine.SceneObject> :"},
        {MapHeader<std::string, std::shared_ptr<Engine::Transform>>(),
         "Directory<System.String, Engine.Transform> :"},
        {MapHeader<std::string, Platform::Value>(), "Directory<System.String, System.Object> :"},
    };
    // Raw and shared pointers are named after the type they point to, and Value appears as
    // System.Object.
    for (const auto& [got, want] : cases) EXPECT_EQ(got, want);
}

TEST(EnumUtils, ValuesInNumericOrderAndFlags) {
    EXPECT_EQ(PE::EnumUtils::GetValues<Suit>(), (std::vector<Suit>{Suit::Spades, Suit::Clubs, Suit::Hearts}));
    // Index 4 wraps to 4 % 3 = 1 in numeric order, which is Clubs.
    EXPECT_EQ(PE::EnumUtils::LoopElement<Suit>(4), Suit::Clubs);
    EXPECT_TRUE(PE::EnumUtils::HasFlag(6, 2));
    // All bits of the flag must be set: 6 is 110 in binary and 3 is 011, so the lowest bit is
    // missing. A flag of 0 has no bits to miss and is always contained.
    EXPECT_FALSE(PE::EnumUtils::HasFlag(6, 3));
    EXPECT_TRUE(PE::EnumUtils::HasFlag(6, 0));
}

TEST(WeightedRandomizer, OddsFollowWeightsAndZeroWeightNeverWins) {
    // The fixed seed makes the measured share the same on each run.
    auto rng = Platform::SystemRandom(7);
    PE::WeightedRandomizer<char> picker;
    picker.Add(1, 'a');
    picker.Add(3, 'b');
    int b = 0;
    const int draws = 20000;
    for (int i = 0; i < draws; ++i) b += picker.RandomElement(&rng) == 'b';
    // Weight 3 of a total of 4 gives 0.75. The standard deviation over 20000 draws is about 0.003,
    // so 0.02 leaves a wide margin.
    EXPECT_NEAR(static_cast<double>(b) / draws, 0.75, 0.02);

    TestHost host;  // the engine generator
    PE::WeightedRandomizer<char> zero;
    zero.Add(0, 'x');
    zero.Add(2, 'y');
    for (int i = 0; i < 2000; ++i) ASSERT_EQ(zero.RandomDice(), 'y');
    EXPECT_THROW(PE::WeightedRandomizer<int>().RandomElement(), Platform::InvalidOperationException);
}

TEST(WeightedRandomizer, DiceAtTheVeryTopOfTheRangeStaysInThePool) {
    struct Top : Platform::SystemRandom {
        double NextDouble() override { return 1.0; }  // a generator whose draw reaches the total
    } top;
    PE::WeightedRandomizer<char> picker;
    picker.Add(1, 'a');
    picker.Add(1, 'b');
    picker.Add(0, 'z');
    // The weights add up to 2 and the draw lands exactly on 2, past the end of the last range. The
    // answer must still be an item with a positive weight, so 'b' and not the trailing 'z'.
    EXPECT_EQ(picker.RandomDice(&top), 'b');
}

TEST(Shuffler, NoRepeatAcrossCyclesAndDefaultValuedItemsTakePart) {
    PE::Shuffler<int> bag({0, 1, 2}, std::make_shared<Platform::SystemRandom>(3));
    // Elements of a braced list are evaluated left to right, so back() below really is the last
    // item drawn.
    std::vector<int> first{bag.GetNext(), bag.GetNext(), bag.GetNext()};
    EXPECT_EQ(std::multiset<int>(first.begin(), first.end()), (std::multiset<int>{0, 1, 2}))
        << "0 equals the type's default and must still be drawn in the first cycle";
    int ended = first.back();
    // The item that ended the first cycle sits out the second, so two draws are enough to empty
    // the pool of three items.
    int a = bag.GetNext(), b = bag.GetNext();
    EXPECT_NE(a, ended);
    EXPECT_NE(b, ended);
    EXPECT_NE(a, b);
    EXPECT_TRUE(bag.IsPoolEmpty());
    int c = bag.GetNext();
    EXPECT_NE(c, b) << "the item that ended the second cycle sits out the third";

    PE::Shuffler<std::string> one({"only"});
    // With a single item the rule against repeats has to give way, or nothing could be drawn.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(one.GetNext(), "only");
    PE::Shuffler<int> empty;
    EXPECT_THROW(empty.PopRandomElement(), Platform::ArgumentException);
}

TEST(ObservableProperty, EveryWriteNotifies) {
    ObservableProperty<int> p(5);
    std::vector<std::pair<int, int>> seen;
    p.OnValueChanged = [&](const int& a, const int& b) { seen.emplace_back(a, b); };
    p.SetValue(5);
    p.SetValue(6);
    // The callback receives the old value and then the new one. Writing 5 over 5 still notifies,
    // so a listener that wants real changes must compare the two.
    EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{5, 5}, {5, 6}}));
    EXPECT_EQ(static_cast<const int&>(p), 6);
}

TEST(TemplateString, ReplacesLiterally) {
    using Kernix::Tools::Class::TemplateString;
    EXPECT_EQ(TemplateString::replace("Hi {{name}}", {{"name", "Bob"}}), "Hi Bob");
    // The dollar signs must survive as plain text and not be read as references to match groups.
    EXPECT_EQ(TemplateString::replace("Pay {{p}} now", {{"p", "$0 and $1"}}), "Pay $0 and $1 now");
    // The bare "a.b" stays because only the braced form is a token. A key without a value is
    // replaced by nothing, which leaves the trailing space.
    EXPECT_EQ(TemplateString::replace("a.b {{a.b}} {{ab}}", {{"a.b", "X"}, {"ab", std::nullopt}}), "a.b X ");
    EXPECT_EQ(
        TemplateString::replace("<k>", {{"k", "v"}}, [](const std::string& k) { return "<" + k + ">"; }),
        "v");
}

}  // namespace

#include <filesystem>
#include <fstream>

#include "foundation/extensions/TemplateFile.h"

namespace {

TEST(TemplateFile, FillsAResourceAndWritesOnlyInsideTheOutputFolder) {
    using Kernix::Tools::Class::TemplateFile;
    TestHost host;
    std::ofstream(host.TempDir() / "resources" / "greeting.txt") << "Hi {{name}}";
    // The test does not create this folder or its "sub" child; writing the file has to do so.
    auto out = host.TempDir() / "out";
    TemplateFile::SetOutputFolder(out);
    EXPECT_EQ(TemplateFile::replace("greeting", "sub/hello.txt", {{"name", "Bob"}}), "Hi Bob");
    std::ifstream written(out / "sub" / "hello.txt");
    std::string text((std::istreambuf_iterator<char>(written)), {});
    EXPECT_EQ(text, "Hi Bob");
    // The paths cover a parent step, an absolute path, a parent step hidden behind a folder and an
    // empty name. The first and third would both resolve to escape.txt beside the output folder,
    // which is the place checked afterwards.
    for (const char* bad : {"../escape.txt", "/tmp/escape.txt", "a/../../escape.txt", ""})
        EXPECT_THROW(TemplateFile::replace("greeting", bad, {}), Platform::ArgumentException) << bad;
    EXPECT_FALSE(std::filesystem::exists(host.TempDir() / "escape.txt"));
    // The setting is static and would otherwise keep pointing into this host's temporary folder
    // for later tests.
    TemplateFile::SetOutputFolder({});
}

}  // namespace
