// The exposure markers' discovery: the marked classes, the member records with their favourite
// keys, and the instances of each class.
#include <gtest/gtest.h>

#include <algorithm>

#include "devtools/editor/InGameEditor.h"
#include "engine/log/Debug.h"
#include "foundation/extensions/ExposeAttributes.h"
#include "platform/reflection/Reflect.h"
#include "tests/devtools/editor/EditorFixture.h"

namespace {
using namespace Pelnor::InGame::Editor;
using Platform::Reflection::TypeOf;

// Turns the types into their registered full names, in the same order, so the tests can look for a
// class by its string.
std::vector<std::string> Names(const std::vector<const Platform::Reflection::Type*>& types) {
    std::vector<std::string> out;
    out.reserve(types.size());

    for (auto* t : types) out.push_back(t->FullName());
    return out;
}

// Looks for single names and does not compare the whole list, because other marked classes of the
// program may be in it too.
TEST(ExposedMembers, ClassListHoldsTheMarkedClassesOnly) {
    const auto names = Names(InGameEditor::FindExposedClasses());
    for (const char* expected :
         {"Pelnor.InGame.Editor.Utility.UtilityFunctions", "EditorTest.Probe", "EditorTest.ProbeSettings"})
        EXPECT_NE(std::find(names.begin(), names.end(), expected), names.end()) << expected;
    EXPECT_EQ(std::find(names.begin(), names.end(), "EditorTest.Unmarked"), names.end());
}

TEST(ExposedMembers, StaticMembersPropertiesAndMethodsOfAMarkedComponent) {
    const auto& probe = TypeOf<EditorTest::Probe>();
    const auto fields = InGameEditor::FindExposedFields(probe);
    // Finds the record by name, so this check does not depend on where `shared` stands among the
    // fields.
    auto shared = std::find_if(fields.begin(), fields.end(),
                               [](const auto& r) { return r->field->Name() == "shared"; });
    ASSERT_NE(shared, fields.end());
    EXPECT_TRUE((*shared)->isStatic);
    // `shared` is the one member registered with staticField; a second static one in the Probe
    // block would change this count.
    EXPECT_EQ(std::count_if(fields.begin(), fields.end(), [](const auto& r) { return r->isStatic; }), 1);
    // `calls` carries no marker.
    EXPECT_EQ(
        std::find_if(fields.begin(), fields.end(), [](const auto& r) { return r->field->Name() == "calls"; }),
        fields.end());

    const auto properties = InGameEditor::FindExposedProperties(probe);
    ASSERT_EQ(properties.size(), 1u);
    // The key is "favorite-", the class's full name, a dot and the member's name, so equal member
    // names in different classes do not collide.
    EXPECT_EQ(properties[0]->GetFavoriteKey(), "favorite-EditorTest.Probe.Doubled");
    // Methods with parameters stay in the scan; the tree refuses their rows.
    const auto methods = InGameEditor::FindExposedMethods(probe);
    ASSERT_EQ(methods.size(), 2u);
    // The order is that of the registration block, where Poke stands before Add.
    EXPECT_EQ(methods[0]->method->Name(), "Poke");
    EXPECT_EQ(methods[1]->method->Name(), "Add");
    // A method's record has no editable marker, so code that handles records of all kinds has to
    // reckon with null here.
    EXPECT_EQ(methods[0]->editableExposeAttribute(), nullptr);
}

TEST(ExposedMembers, ASubclassOfAMarkedClassIsMarkedAndKeepsTheInheritedMembers) {
    const auto names = Names(InGameEditor::FindExposedClasses());
    // The DerivedProbe block sets no class marker of its own; it gets in through the base named in
    // its REFLECT_TYPE.
    EXPECT_NE(std::find(names.begin(), names.end(), "EditorTest.DerivedProbe"), names.end());
    const auto fields = InGameEditor::FindExposedFields(TypeOf<EditorTest::DerivedProbe>());
    ASSERT_FALSE(fields.empty());
    EXPECT_EQ(fields.front()->field->Name(), "extra");  // own members first
    // `count` is declared in Probe alone, so finding it here shows that the scan climbs to the
    // base class.
    auto count =
        std::find_if(fields.begin(), fields.end(), [](const auto& r) { return r->field->Name() == "count"; });
    ASSERT_NE(count, fields.end());
    // The record names the scanned class, not the declaring one.
    EXPECT_EQ((*count)->type, &TypeOf<EditorTest::DerivedProbe>());
    // The same member scanned through Probe would have the key "favorite-EditorTest.Probe.count".
    // Making it a favourite in one class therefore leaves the other class alone.
    EXPECT_EQ((*count)->GetFavoriteKey(), "favorite-EditorTest.DerivedProbe.count");
}

TEST(ExposedMembers, InstancesAreSceneComponentsOrLoadedAssetsAndOtherClassesAreNotSupported) {
    EditorTest::Editor e;
    // The two components are created in the order in which the result is expected below, because
    // whole vectors are compared, order included.
    auto& active = e.host.Spawn("Active").AddComponent<EditorTest::Probe>();
    auto& off = e.host.Spawn("Off");
    auto& inactive = off.AddComponent<EditorTest::DerivedProbe>();
    // Switched off after the component was added, to show that the search does not stop at active
    // objects.
    off.SetActive(false);
    // Exists in memory only, without a file, and still counts as a loaded asset.
    auto* asset = Engine::Resources::CreateInstance<EditorTest::ProbeSettings>();
    InGameEditorUI& panel = *e.panel();

    const auto probes = panel.GetInstancesOfType(TypeOf<EditorTest::Probe>());
    EXPECT_EQ(probes,
              (std::vector<Engine::Object*>{&active, &inactive}));  // subclasses and inactive objects too
    EXPECT_EQ(panel.GetInstancesOfType(TypeOf<EditorTest::ProbeSettings>()),
              (std::vector<Engine::Object*>{asset}));

    std::vector<std::string> lines;
    // The listener writes into `lines` by reference, so it must be removed before that vector goes
    // out of scope. It is attached for the one call under test, which keeps other log lines out.
    auto listener = Engine::LogCallbacks::Listener(
        [&](const std::string& m, const std::string&, Engine::EngineLogType) { lines.push_back(m); });
    Engine::LogCallbacks::AddListener(listener);
    // An unsupported class gives an empty result and a log line, not a failure. The line uses the
    // short name 'Plain', without the "EditorTest." of its registration.
    EXPECT_TRUE(panel.GetInstancesOfType(TypeOf<EditorTest::Plain>()).empty());
    Engine::LogCallbacks::RemoveListener(listener);
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "Could not find instances of 'Plain': This type is not supported yet!"),
              lines.end());
    // The caches keep one record per member for the life of the panel.
    EXPECT_EQ(panel.GetExposedFields(TypeOf<EditorTest::Probe>()).data(),
              panel.GetExposedFields(TypeOf<EditorTest::Probe>()).data());
    // Compares addresses: equal contents would not do, since a list built afresh for each call
    // would pass that too.
    EXPECT_EQ(&panel.GetExposedTypes(), &panel.GetExposedTypes());
}

}  // namespace
namespace {
using Pelnor::InGame::Editor::ExposeClassAttribute;
using Pelnor::InGame::Editor::ExposeFieldAttribute;
using Pelnor::InGame::Editor::ExposeMethodAttribute;
using Pelnor::InGame::Editor::ExposePropertyAttribute;
// The marker is filled in here so that it can be passed as a single expression in the registration
// chain below.
ExposeFieldAttribute ReadOnlyField() {
    ExposeFieldAttribute a;
    a.ReadOnly = true;
    return a;
}
}  // namespace

// The second entry stands at position 1 but has the value 2. Code that took the position for the
// value would write a number that is no Mode.
REFLECT_ENUM(EditorTest::Mode, "EditorTest.Mode") {
    value("A", EditorTest::Mode::A);
    value("B", EditorTest::Mode::B);
}

// The tests above rely on this block: one static field, one property, and Poke before Add. A new
// marked member of these kinds means adjusting their counts.
REFLECT_TYPE(EditorTest::Probe, "EditorTest.Probe", Engine::Behaviour) {
    attribute(ExposeClassAttribute{});
    field("count", &Self::count).attribute(ExposeFieldAttribute{});
    field("speed", &Self::speed).attribute(ExposeFieldAttribute{});
    field("flag", &Self::flag).attribute(ExposeFieldAttribute{});
    field("mode", &Self::mode).attribute(ExposeFieldAttribute{});
    field("label", &Self::label).attribute(ExposeFieldAttribute{});
    field("offset", &Self::offset).attribute(ExposeFieldAttribute{});
    field("place", &Self::place).attribute(ExposeFieldAttribute{});
    field("list", &Self::list).attribute(ExposeFieldAttribute{});
    field("locked", &Self::locked).attribute(ReadOnlyField());
    staticField("shared", &EditorTest::Probe::shared).attribute(ExposeFieldAttribute{});
    // Registered with a getter alone, which makes it a property that can be shown but not set.
    property("Doubled", &Self::Doubled).attribute(ExposePropertyAttribute{});
    method("Poke", &Self::Poke).attribute(ExposeMethodAttribute{});
    method("Add", &Self::Add).attribute(ExposeMethodAttribute{});
    // Known to reflection but without a marker, which lets a test prove that the scan goes by
    // markers and not by registration.
    field("calls", &Self::calls);
}

// Naming Probe as the base passes on both its class marker and its members, so just the new field
// is listed here.
REFLECT_TYPE(EditorTest::DerivedProbe, "EditorTest.DerivedProbe", EditorTest::Probe) {
    field("extra", &Self::extra).attribute(ExposeFieldAttribute{});
}

REFLECT_TYPE(EditorTest::ForcedProbe, "EditorTest.ForcedProbe", Engine::Behaviour) {
    attribute(ExposeClassAttribute{});
    ExposeFieldAttribute forced;
    forced.ForceFavorite = true;
    field("pinned", &Self::pinned).attribute(forced);
}

REFLECT_TYPE(EditorTest::AutoProbe, "EditorTest.AutoProbe", Engine::Behaviour) {
    attribute(ExposeClassAttribute{});
    ExposeFieldAttribute everyTenFrames;
    everyTenFrames.AutoUpdateFrames = 10;
    field("ticks", &Self::ticks).attribute(everyTenFrames);
}

// The interval is in seconds of real time: 0.5 gives two refreshes a second, where AutoProbe
// counts frames.
REFLECT_TYPE(EditorTest::RealTimeProbe, "EditorTest.RealTimeProbe", Engine::Behaviour) {
    attribute(ExposeClassAttribute{});
    ExposeFieldAttribute twiceASecond;
    twiceASecond.AutoUpdateRealTime = 0.5f;
    field("seconds", &Self::seconds).attribute(twiceASecond);
}

REFLECT_TYPE(EditorTest::ProbeSettings, "EditorTest.ProbeSettings", Engine::Asset) {
    attribute(ExposeClassAttribute{});
    field("level", &Self::level).attribute(ExposeFieldAttribute{});
}

// No base class is given, so this type is neither a component nor an asset, yet it carries the
// class marker. That combination leads to the "not supported yet" line.
REFLECT_TYPE(EditorTest::Plain, "EditorTest.Plain") {
    attribute(ExposeClassAttribute{});
    field("value", &Self::value).attribute(ExposeFieldAttribute{});
}
