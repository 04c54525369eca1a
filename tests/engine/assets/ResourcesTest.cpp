/*
 * Tests how Resources turns JSON, text and binary files into objects, and how it lists, unloads
 * and locates them. The small types in AssetsTest are registered with reflection, and the
 * registered names are the keys and "$type" values that the JSON uses, while "$asset" names
 * another file by its path. A test first creates a TestHost, then writes its files under
 * Resources::Root(), and only then loads them. Loaded assets stay cached by path, so later loads
 * in a test can be compared by pointer. Errors collects the logged error lines, so the tests can
 * tell a silent null from a reported one.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/log/Debug.h"
#include "platform/reflection/Reflect.h"
#include "tests/support/engine/TestHost.h"

namespace AssetsTest {

// The values skip 1, so reading "Gold" must give the registered value 2 and not its position in
// the list.
enum class Tier : int32_t { Bronze = 0, Gold = 2 };

struct TagSwitch {
    int32_t source = 0;
    bool enabled = false;
};

// Most defaults differ from zero or empty, so a test can tell a kept default from a field that was
// merely cleared.
struct Timings : Engine::Asset {
    float readyTime = 1.5f;
    int32_t rounds = 3;
    std::string title = "duel";
    Tier tier = Tier::Bronze;
    Engine::Vector2 offset{1, 1};
    Engine::Color tint = Engine::Color::white();
    std::vector<std::string> names;
    std::vector<TagSwitch> switches;
};

struct ProviderConfig : Engine::Asset {
    std::string name;
    bool useForUA = false;
};
// The constructor sets an inherited field. A load that leaves "name" out must therefore end with
// "Adjust", which shows that the object was built as the derived type before its fields were read.
struct AdjustConfig : ProviderConfig {
    AdjustConfig() { name = "Adjust"; }
    std::string token;
};

// Not an Engine::Asset, so it is held by shared_ptr and not listed with the assets. The virtual
// destructor also makes the type polymorphic, which the dynamic_cast to Square needs.
struct Shape {
    virtual ~Shape() = default;
    int32_t sides = 0;
};
struct Square : Shape {
    float side = 1;
};

// Has one field for each way to refer to an object: a plain asset pointer, a Ref, a list of
// polymorphic assets, an owned plain object, and a pointer to its own type that lets two files
// form a loop.
struct Catalogue : Engine::Asset {
    Timings* timings = nullptr;
    Engine::Ref<Timings> weak;
    std::vector<ProviderConfig*> providers;
    std::shared_ptr<Shape> shape;
    Catalogue* next = nullptr;
};

struct Spinner : Engine::Behaviour {};

}  // namespace AssetsTest

REFLECT_ENUM(AssetsTest::Tier, "AssetsTest.Tier") {
    value("Bronze", AssetsTest::Tier::Bronze);
    value("Gold", AssetsTest::Tier::Gold);
}
// The plus sign is how .NET writes the name of a nested type; in C++ the struct stands beside
// Timings, not inside it.
REFLECT_TYPE(AssetsTest::TagSwitch, "AssetsTest.Timings+TagSwitch") {
    field("source", &Self::source);
    field("enabled", &Self::enabled);
}
REFLECT_TYPE(AssetsTest::Timings, "AssetsTest.Timings", Engine::Asset) {
    field("readyTime", &Self::readyTime);
    field("rounds", &Self::rounds);
    field("title", &Self::title);
    field("tier", &Self::tier);
    field("offset", &Self::offset);
    field("tint", &Self::tint);
    field("names", &Self::names);
    field("switches", &Self::switches);
}
REFLECT_TYPE(AssetsTest::ProviderConfig, "AssetsTest.ProviderConfig", Engine::Asset) {
    field("name", &Self::name);
    field("useForUA", &Self::useForUA);
}
// Only the new field is registered here. The inherited ones come through the named base: the
// reference test sets "useForUA" on an AdjustConfig and expects it to arrive.
REFLECT_TYPE(AssetsTest::AdjustConfig, "AssetsTest.AdjustConfig", AssetsTest::ProviderConfig) {
    field("token", &Self::token);
}
REFLECT_TYPE(AssetsTest::Shape, "AssetsTest.Shape") {
    field("sides", &Self::sides);
}
REFLECT_TYPE(AssetsTest::Square, "AssetsTest.Square", AssetsTest::Shape) {
    field("side", &Self::side);
}
REFLECT_TYPE(AssetsTest::Catalogue, "AssetsTest.Catalogue", Engine::Asset) {
    field("timings", &Self::timings);
    field("weak", &Self::weak);
    field("providers", &Self::providers);
    field("shape", &Self::shape);
    field("next", &Self::next);
}
REFLECT_TYPE(AssetsTest::Spinner, "AssetsTest.Spinner", Engine::Behaviour) {}

namespace {

using namespace AssetsTest;
using Engine::Resources;

// An ofstream does not create folders, so they are made first. Binary mode keeps newlines and raw
// bytes as given, and the temporary stream closes at the end of its statement, so the file is
// complete when Write returns.
void Write(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}
void WriteResource(const std::string& relative, const std::string& text) {
    Write(Resources::Root() / relative, text);
}

// Error lines of the engine log while it lives.
struct Errors {
    Errors() {
        Engine::LogCallbacks::AddThreadedListener(Engine::LogCallbacks::Listener(
            [this](const std::string& m, const std::string&, Engine::EngineLogType t) {
                // Containing takes the same lock, so a line logged on another thread cannot change
                // the vector while it is searched.
                std::lock_guard guard(lock);
                if (t == Engine::EngineLogType::Error) lines.push_back(m);
            }));
    }
    size_t Containing(const std::string& part) {
        std::lock_guard guard(lock);
        size_t n = 0;
        // Adds 1 or 0 for each line, so a line that holds the text twice still counts once.
        for (const auto& l : lines) n += l.find(part) != std::string::npos;
        return n;
    }
    std::mutex lock;
    std::vector<std::string> lines;
};

// Leaves out "rounds" and "title", adds an unknown key with nested content, gives a vector as an
// array and a colour as an object with one component, and omits "source" from the second switch.
const char* timingsJson = R"({
    "readyTime": 2.25, "tier": "Gold", "bogus": {"deep": [1, 2]},
    "offset": [3, 4], "tint": {"r": 0.5},
    "names": ["a", "b"],
    "switches": [{"source": 3, "enabled": true}, {"enabled": true}]
})";

TEST(Resources, LoadsFieldsKeepingDefaultsForMissingKeysAndIgnoringUnknownOnes) {
    TestHost host;
    Errors errors;
    WriteResource("Settings/Timings.json", timingsJson);

    Timings* t = Resources::Load<Timings>("Settings/Timings");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->readyTime, 2.25f);
    EXPECT_EQ(t->rounds, 3) << "missing key keeps the default";
    EXPECT_EQ(t->title, "duel");
    EXPECT_EQ(t->tier, Tier::Gold);
    EXPECT_EQ(t->offset, (Engine::Vector2{3, 4}));
    EXPECT_EQ(t->tint, (Engine::Color{0.5f, 1, 1, 1})) << "missing components keep theirs";
    EXPECT_EQ(t->names, (std::vector<std::string>{"a", "b"}));
    ASSERT_EQ(t->switches.size(), 2u);
    EXPECT_EQ(t->switches[0].source, 3);
    EXPECT_TRUE(t->switches[0].enabled);
    // The second element starts from the defaults of TagSwitch and does not inherit the 3 of the
    // element before it.
    EXPECT_EQ(t->switches[1].source, 0);
    EXPECT_EQ(t->name(), "Timings");
    EXPECT_EQ(t->resourcePath(), "Settings/Timings");
    // The streamed message is evaluated only when the check fails, and then the list has a first
    // line, so front() is never called on an empty vector.
    EXPECT_TRUE(errors.lines.empty()) << errors.lines.front();

    EXPECT_EQ(Resources::Load<Timings>("Settings/Timings"), t) << "a loaded asset is kept";
    // A cached asset is returned for its own type or a base of it; a request for an unrelated type
    // gives null and logs nothing.
    EXPECT_EQ(Resources::Load<Engine::Asset>("Settings/Timings"), t);
    EXPECT_EQ(Resources::Load<Catalogue>("Settings/Timings"), nullptr) << "it is no Catalogue";
    EXPECT_EQ(Resources::Load<Timings>("Settings/Missing"), nullptr);
    EXPECT_TRUE(errors.lines.empty()) << "a missing asset is no error";
}

TEST(Resources, InvalidFilesLogAnErrorAndLoadNothing) {
    TestHost host;
    Errors errors;
    WriteResource("Broken.json", R"({"rounds": 4, )");
    WriteResource("List.json", "[1, 2]");
    WriteResource("Untyped.json", R"({"rounds": 4})");
    WriteResource("Unknown.json", R"({"$type": "AssetsTest.Nothing"})");
    EXPECT_EQ(Resources::Load<Timings>("Broken"), nullptr);
    EXPECT_EQ(errors.Containing("Broken.json is not valid JSON"), 1u);
    EXPECT_EQ(Resources::Load<Timings>("List"), nullptr);
    EXPECT_EQ(Resources::Load("Untyped"), nullptr) << "the untyped form needs the file's $type";
    // An unknown "$type" fails even though the caller names a type: the requested type does not
    // stand in for it.
    EXPECT_EQ(Resources::Load<Timings>("Unknown"), nullptr);
    // One line for each of the four failed loads: Broken, List, Untyped and Unknown.
    EXPECT_EQ(errors.lines.size(), 4u);
    // A failed load must not leave a half-built object in the list of live assets.
    EXPECT_TRUE(Resources::FindObjectsOfTypeAll<Timings>().empty());
    EXPECT_NE(Resources::Load<Timings>("Untyped"), nullptr) << "a typed load needs no $type";
}

TEST(Resources, FieldValuesThatDoNotFitKeepTheirDefaults) {
    TestHost host;
    Errors errors;
    WriteResource("Odd.json", R"({"rounds": "three", "tier": "Silver", "readyTime": 1, "title": 5,
                                 "names": ["ok", 7], "offset": {"x": "far"}})");
    // A value that does not fit costs only its own field; the asset itself still loads.
    Timings* t = Resources::Load<Timings>("Odd");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->rounds, 3);
    EXPECT_EQ(t->tier, Tier::Bronze);
    EXPECT_EQ(t->readyTime, 1.0f) << "a whole number is a number";
    EXPECT_EQ(t->title, "duel");
    EXPECT_EQ(t->names, (std::vector<std::string>{"ok", ""})) << "a bad item keeps an item's default";
    // The failure lies in "x" but is logged once under the name of the whole field, and both
    // components keep their 1.
    EXPECT_EQ(t->offset, (Engine::Vector2{1, 1}));
    for (const char* field : {"'rounds'", "'tier'", "'title'", "'names[1]'", "'offset'"})
        EXPECT_EQ(errors.Containing(field), 1u) << field;
    // Rounds, tier, title, names[1] and offset make five; the whole number for readyTime converts
    // without a line.
    EXPECT_EQ(errors.lines.size(), 5u);

    WriteResource("Huge.json", R"({"rounds": 99999999999})");
    // The number exceeds 2147483647. Cutting it to its low 32 bits would give the plausible value
    // 1215752191, so a range check is needed before the conversion.
    EXPECT_EQ(Resources::Load<Timings>("Huge")->rounds, 3);
    EXPECT_EQ(errors.Containing("out of the range of System.Int32"), 1u);
}

TEST(Resources, ReferencesOtherAssetsAndPolymorphicObjects) {
    TestHost host;
    Errors errors;
    WriteResource("Settings/Timings.json", timingsJson);
    WriteResource("Analytics/Plain.json", R"({"name": "Plain"})");
    WriteResource("Catalogue.json", R"({
        "timings": {"$asset": "Settings/Timings"},
        "weak": {"$asset": "Settings/Timings"},
        "providers": [{"$type": "AssetsTest.AdjustConfig", "token": "abc", "useForUA": true},
                      {"$asset": "Analytics/Plain"}],
        "shape": {"$type": "AssetsTest.Square", "sides": 4, "side": 2.5}
    })");
    Catalogue* c = Resources::Load<Catalogue>("Catalogue");
    ASSERT_NE(c, nullptr);
    // The catalogue has already loaded this file through its reference, so this call returns the
    // cached object and the pointers below can be equal.
    Timings* t = Resources::Load<Timings>("Settings/Timings");
    EXPECT_EQ(c->timings, t);
    EXPECT_EQ(c->weak.get(), t);
    ASSERT_EQ(c->providers.size(), 2u);
    auto* adjust = dynamic_cast<AdjustConfig*>(c->providers[0]);
    ASSERT_NE(adjust, nullptr);
    EXPECT_EQ(adjust->name, "Adjust") << "the constructor's default stays";
    EXPECT_EQ(adjust->token, "abc");
    EXPECT_TRUE(adjust->useForUA);
    EXPECT_EQ(c->providers[1], Resources::Load<ProviderConfig>("Analytics/Plain"));
    auto* square = dynamic_cast<Square*>(c->shape.get());
    ASSERT_NE(square, nullptr);
    EXPECT_EQ(square->sides, 4);
    EXPECT_EQ(square->side, 2.5f);
    // The search covers derived types: the AdjustConfig written inline and the Plain provider
    // loaded from its own file.
    EXPECT_EQ(Resources::FindObjectsOfTypeAll<ProviderConfig>().size(), 2u) << "the inline asset is listed";
    EXPECT_TRUE(errors.lines.empty()) << errors.lines.front();

    // Assets that refer to each other resolve to the same objects.
    WriteResource("Loop/A.json", R"({"next": {"$asset": "Loop/B"}})");
    WriteResource("Loop/B.json", R"({"next": {"$asset": "Loop/A"}})");
    Catalogue* a = Resources::Load<Catalogue>("Loop/A");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(a->next, nullptr);
    // This works only if A can be found by its path while its own fields are still being read. If
    // B's reference loaded A afresh, the two files would load each other without end.
    EXPECT_EQ(a->next->next, a);

    WriteResource("Bad.json", R"({"providers": [{"$type": "AssetsTest.Square"}, {"$asset": "Nowhere"}],
                                  "shape": {"$type": "AssetsTest.Nothing"}, "timings": {"$asset": "Analytics/Plain"}})");
    Catalogue* bad = Resources::Load<Catalogue>("Bad");
    ASSERT_NE(bad, nullptr);
    // Items that cannot be resolved are dropped, not kept as null entries. This differs from the
    // list of strings above, where a bad item stays with its default.
    EXPECT_TRUE(bad->providers.empty());
    EXPECT_EQ(bad->shape, nullptr);
    EXPECT_EQ(bad->timings, nullptr) << "a Plain provider is no Timings";
    // The four lines are Square as a provider, the missing Nowhere, the unknown shape type, and
    // Plain where Timings is wanted.
    EXPECT_EQ(errors.lines.size(), 4u);
}

TEST(Resources, CreatedAssetsAreListedAndUnloadingDestroysThem) {
    TestHost host;
    WriteResource("Settings/Timings.json", timingsJson);
    Timings* loaded = Resources::Load<Timings>("Settings/Timings");
    Timings* made = Resources::CreateInstance<Timings>();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->rounds, 3);
    EXPECT_EQ(made->resourcePath(), "");
    // Listed in order of creation, whether read from a file or made in code.
    EXPECT_EQ(Resources::FindObjectsOfTypeAll<Timings>(), (std::vector<Timings*>{loaded, made}));
    EXPECT_EQ(Resources::FindObjectsOfTypeAll(Platform::Reflection::TypeOf<Engine::Asset>()).size(), 2u);

    auto& spinner = host.Spawn("spinner").AddComponent<Spinner>();
    const auto& spinnerType = Platform::Reflection::TypeOf<Spinner>();
    EXPECT_TRUE(spinnerType.IsComponent());
    EXPECT_TRUE(Platform::Reflection::TypeOf<Timings>().IsSettingsAsset());
    EXPECT_FALSE(spinnerType.IsSettingsAsset());
    // The search is not limited to assets: a component on a spawned object is found too, by its
    // reflected type or by the template form.
    EXPECT_EQ(Resources::FindObjectsOfTypeAll(spinnerType), (std::vector<Engine::Object*>{&spinner}));
    EXPECT_EQ(Resources::FindObjectsOfTypeAll<Spinner>(), (std::vector<Spinner*>{&spinner}));
    EXPECT_EQ(Resources::CreateInstance(spinnerType), nullptr) << "a component is no asset";

    // A Ref does not keep its target alive; it reads null once the asset is destroyed, whereas the
    // plain pointer made must not be used after the next line.
    Engine::Ref<Timings> ref(made);
    Resources::UnloadAsset(made);
    EXPECT_EQ(ref.get(), nullptr);
    EXPECT_EQ(Resources::FindObjectsOfTypeAll<Timings>(), (std::vector<Timings*>{loaded}));
    // Changes only the object in memory. The file has no "rounds" key, so the load after UnloadAll
    // must give the default 3; a result of 10 would mean the old object was still cached.
    loaded->rounds = 10;
    Resources::UnloadAll();
    EXPECT_TRUE(Resources::LoadedAssets().empty());
    EXPECT_EQ(Resources::Load<Timings>("Settings/Timings")->rounds, 3) << "loaded afresh from the file";
}

TEST(Resources, ReadsTextBinaryAndStreamingFilesByPath) {
    TestHost host;
    Errors errors;
    WriteResource("Data/table.csv", "a,b\n1,2\n");
    // The length is passed because the first byte is zero; without it the string would end there
    // and be empty.
    const std::string raw("\x00\x01\xff", 3);
    WriteResource("Data/raw.bin", raw);
    WriteResource("StreamingAssets/Sounds/clip.txt", "clip");
    // LoadText is given the path without its extension, while LoadBytes and the streaming calls
    // take the full file name.
    EXPECT_EQ(Resources::LoadText("Data/table"), "a,b\n1,2\n");
    EXPECT_EQ(Resources::LoadBytes("Data/raw.bin"), (std::vector<uint8_t>{0, 1, 255}));
    EXPECT_EQ(Resources::LoadText("Data/none"), std::nullopt);
    EXPECT_EQ(Resources::StreamingAssetsPath(), Resources::Root() / "StreamingAssets");
    EXPECT_EQ(Resources::ReadStreamingText("Sounds/clip.txt"), "clip");
    EXPECT_EQ(Resources::ReadStreamingBytes("Sounds/clip.txt"), (std::vector<uint8_t>{'c', 'l', 'i', 'p'}));
    EXPECT_EQ(Resources::ReadStreamingText("Sounds/clip"), std::nullopt)
        << "streaming files are named in full";
    EXPECT_TRUE(errors.lines.empty());

    // Paths stay inside their folder.
    Write(host.TempDir() / "secret.txt", "secret");
    EXPECT_EQ(Resources::LoadText("../secret"), std::nullopt);
    EXPECT_EQ(Resources::LoadText((host.TempDir() / "secret.txt").string()), std::nullopt);
    // Streaming paths start one folder lower, in StreamingAssets, so two steps up are needed to
    // leave the root.
    EXPECT_EQ(Resources::ReadStreamingText("../../secret.txt"), std::nullopt);
    // The path begins with a plain folder and leaves the root only once its parts are resolved, so
    // looking at the first part would not be enough.
    EXPECT_EQ(Resources::Load<Timings>("Data/../../secret"), nullptr);
    // One line for each of the four paths above, the absolute one included.
    EXPECT_EQ(errors.Containing("leaves the resources folder"), 4u);
}

TEST(Resources, FindsItsRootBesideTheExecutableOrAbove) {
    TestHost host;
    const auto base = host.TempDir() / "deep" / "tree";  // out of reach of the test's own resources folder
    const auto bin = base / "build" / "bin";
    std::filesystem::create_directories(bin);
    // The fallback is static state that outlives the test, so the old value is kept here and put
    // back at the end.
    const auto recorded = Resources::FallbackRoot();
    Resources::SetFallbackRoot(host.TempDir() / "fallback");
    // The fallback is already set, but its folder does not exist yet; only existing folders count.
    EXPECT_EQ(Resources::FindDefaultRoot(bin), std::nullopt) << "nothing found";
    std::filesystem::create_directories(host.TempDir() / "fallback");
    // From here on each step creates a folder nearer to the executable and expects it to win over
    // the one found before: first the fallback, then base/resources, then bin/resources.
    EXPECT_EQ(Resources::FindDefaultRoot(bin), host.TempDir() / "fallback")
        << "the fallback after the folders near";
    EXPECT_EQ(Resources::RootCandidates(bin).back(), host.TempDir() / "fallback");
    std::filesystem::create_directories(base / "resources");
    // The executable's folder is base/build/bin, so the search has to climb two levels to find
    // this one.
    EXPECT_EQ(Resources::FindDefaultRoot(bin), base / "resources") << "the source tree above a build folder";
    std::filesystem::create_directories(bin / "resources");
    EXPECT_EQ(Resources::FindDefaultRoot(bin), bin / "resources");

    Resources::SetRoot(base / "resources");
    EXPECT_EQ(Resources::Root(), base / "resources");
    // An empty path drops the root set above, so Root() no longer returns that folder.
    Resources::SetRoot({});
    EXPECT_NE(Resources::Root(), base / "resources");
    Resources::SetFallbackRoot(recorded);
}

}  // namespace
