/*
 * Checks ClassFieldsData, a cell that stores one named value together with the text of its type. A
 * value goes into the field that matches its type and also into _otherTypes, and reads use the
 * stored type text to decide where to look. Typed reads succeed for the stored type or a related
 * one, and otherwise log an error and return a default. The reflected enum and struct supply types
 * beyond the built-in ones.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "foundation/extensions/ClassFieldsData.h"
#include "platform/reflection/Reflect.h"
#include "tests/foundation/logging/LogCapture.h"
#include "tests/support/engine/TestHost.h"

namespace ClassFieldsDataTest {
enum class Mode : int32_t { Easy = 0, Hard = 1 };
struct Other {
    int32_t n = 0;
};
}  // namespace ClassFieldsDataTest

REFLECT_ENUM(ClassFieldsDataTest::Mode, "ClassFieldsDataTest.Mode") {
    value("Easy", ClassFieldsDataTest::Mode::Easy);
    value("Hard", ClassFieldsDataTest::Mode::Hard);
}
REFLECT_TYPE(ClassFieldsDataTest::Other, "ClassFieldsDataTest.Other") {
    field("n", &Self::n);
}

using ClassFieldsDataTest::Mode;
using ClassFieldsDataTest::Other;
using Pelnor::Tools::Extensions::ClassFieldsData;
using Platform::Value;
using Platform::Reflection::TypeOf;

TEST(ClassFieldsData, IntCellReadsBackAndAnUnrelatedTypeLogsAndGivesTheDefault) {
    ClassFieldsData cell("count", Value::From(int32_t{5}), TypeOf<int32_t>());
    // The type is kept as text, name first and assembly after the comma. The log message uses the
    // name alone, and ToString shortens it further to "Int32".
    EXPECT_EQ(cell._type, "System.Int32, mscorlib");
    EXPECT_EQ(cell._int, 5);
    EXPECT_EQ(cell.GetValue(), Value::From(int32_t{5}));
    EXPECT_EQ(cell.GetValue<int32_t>(), 5);
    EXPECT_EQ(cell.ToString(), "Int32 count = 5");

    LogCapture log;
    // A mismatched read is soft: it logs one error and returns the default of the requested type,
    // here an empty string. A mismatched write, further down, throws instead.
    EXPECT_EQ(cell.GetValue<std::string>(), "");
    auto lines = log.Take();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(
        lines[0].first,
        "[shop]: Data is of type \"System.Int32\" and the requested type is \"System.String\"... returning default(System.Int32)");
    EXPECT_EQ(lines[0].second, Engine::EngineLogType::Error);

    EXPECT_THROW(cell.SetValue(std::string("five")), Platform::InvalidCastException);
}

TEST(ClassFieldsData, EachTypeUsesItsSlotAndEveryValueAlsoLandsInOtherTypes) {
    TestHost host;
    Engine::SceneObject& object = host.Spawn("Hero");
    struct Case {
        const char* name;
        Value value;
        const Platform::Reflection::Type& type;
        std::string text;
        // Reads the typed field directly, so a value stored only in _otherTypes would not pass for
        // the cases with a field of their own.
        std::function<bool(const ClassFieldsData&)> slot;
    } cases[] = {
        {"f", Value::From(0.5f), TypeOf<float>(), "Single f = 0.5", [](auto& c) { return c._float == 0.5f; }},
        {"d", Value::From(0.25), TypeOf<double>(), "Double d = 0.25",
         [](auto& c) { return c._double == 0.25; }},
        {"l", Value::From(int64_t{1} << 40), TypeOf<int64_t>(), "Int64 l = 1099511627776",
         [](auto& c) { return c._long == (int64_t{1} << 40); }},
        {"u", Value::From(uint32_t{7}), TypeOf<uint32_t>(), "UInt32 u = 7",
         [](auto& c) { return c._uint == 7u; }},
        {"s", Value::From(std::string("hi")), TypeOf<std::string>(), "String s = hi",
         [](auto& c) { return c._string == "hi"; }},
        {"b", Value::From(true), TypeOf<bool>(), "Boolean b = True", [](auto& c) { return c._bool; }},
        {"v2", Value::From(Platform::Vector2{1, 2}), TypeOf<Platform::Vector2>(), "Vector2 v2 = (1.00, 2.00)",
         [](auto& c) {
             return c._vector2 == Platform::Vector2{1, 2};
         }},
        {"v3", Value::From(Platform::Vector3{1, 2, 3}), TypeOf<Platform::Vector3>(),
         "Vector3 v3 = (1.00, 2.00, 3.00)",
         [](auto& c) {
             return c._vector3 == Platform::Vector3{1, 2, 3};
         }},
        {"m", Value::From(Mode::Hard), TypeOf<Mode>(), "Mode m = Hard",
         [](auto& c) { return c._enum == Value::From(Mode::Hard); }},
        {"go", Value::Ref(object), TypeOf<Engine::SceneObject>(), "SceneObject go = Engine.SceneObject",
         [&](auto& c) { return c._engineObject.get() == &object; }},
        {"list", Value::From(std::vector<int32_t>{1, 2}), TypeOf<std::vector<int32_t>>(), "",
         [](auto& c) { return c._otherTypes.Items().size() == 2; }},
        {"other", Value::From(Other{4}), TypeOf<Other>(), "Other other = ClassFieldsDataTest.Other",
         [](auto& c) { return c._otherTypes.template As<Other>().n == 4; }},
    };
    // The list and Other cases have no field of their own, so their predicates look in
    // _otherTypes.
    for (const Case& c : cases) {
        ClassFieldsData cell(c.name, c.value, c.type);
        EXPECT_TRUE(c.slot(cell)) << c.name;
        // The copy in _otherTypes is what keeps a value readable once its type text stops
        // resolving.
        EXPECT_EQ(cell._otherTypes, c.value) << c.name;
        EXPECT_EQ(cell.GetValue(), c.value) << c.name;
        // An empty text marks a case whose printed form is not checked, as for the list.
        if (!c.text.empty()) {
            EXPECT_EQ(cell.ToString(), c.text) << c.name;
        }
    }
}

TEST(ClassFieldsData, RelatedTypesReadThroughAndObjectAcceptsAnything) {
    TestHost host;
    Engine::SceneObject& object = host.Spawn("Hero");
    ClassFieldsData cell("go", Value::Ref(object), TypeOf<Engine::SceneObject>());
    // Reading through a base type returns the same object, not a copy or a default.
    EXPECT_EQ(cell.GetValue<Engine::Object*>(), &object) << "the stored type derives from the asked one";
    ClassFieldsData number("n", Value::From(int32_t{3}), TypeOf<int32_t>());
    // Asking for Value returns the boxed content whatever the stored type is, with no cast
    // involved.
    EXPECT_EQ(number.GetValue<Value>(), Value::From(int32_t{3}));
}

TEST(ClassFieldsData, ATypeThatNoLongerResolvesFallsToOtherTypesAndStillPrints) {
    ClassFieldsData cell("count", Value::From(int32_t{5}), TypeOf<int32_t>());
    // Overwriting the text imitates saved data whose type has been removed or renamed; the values
    // in the cell stay as they were.
    cell._type = "Gone.Namespace.Thing, Duel";
    EXPECT_EQ(cell.type(), nullptr);
    EXPECT_EQ(cell.GetValue(), Value::From(int32_t{5})) << "from _otherTypes";
    // With no type to ask, the short name is cut from the text itself: the part after the last dot
    // and before the comma, "Thing".
    EXPECT_EQ(cell.ToString(), "Thing count = 5");

    LogCapture log;
    // The typed read returns 0 although 5 is still stored, because an unresolved type is related
    // to nothing. The untyped read above does not depend on that relation.
    EXPECT_EQ(cell.GetValue<int32_t>(), 0);
    EXPECT_TRUE(log.Contains("Data is of type \"Gone.Namespace.Thing\"", Engine::EngineLogType::Error));

    ClassFieldsData empty;
    // The empty type, a space, the empty name and " = null" together give the two leading spaces.
    EXPECT_EQ(empty.ToString(), "  = null") << "no type, no name, no value";
}
