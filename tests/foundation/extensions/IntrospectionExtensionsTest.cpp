/*
 * Exercises lookup by name over the reflection registry: types from strings, then listing, reading
 * and writing members of an object. A small base and derived pair is registered first, and the
 * expected lists depend on the order and access given there. Listings and single lookups climb
 * from the object's type to its base, whereas SetFieldValue does not. Names that are not found
 * give null, false or a default value, while values that cannot be converted throw.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/extensions/IntrospectionExtensions.h"
#include "platform/reflection/Reflect.h"
#include "tests/foundation/logging/LogCapture.h"

namespace IntrospectionTest {
class Base {
    // Lets the registration below take the address of the private field.
    REFLECTION_ACCESS;

public:
    virtual ~Base() = default;
    int32_t x = 1;
    int32_t Level() const { return 10; }
    int32_t Twice(int32_t v) const { return 2 * v; }

private:
    int32_t hidden = 7;
};

class Derived : public Base {
public:
    int32_t own = 2;
    std::string label = "d";
    int32_t Score() const { return score; }
    void SetScore(int32_t v) { score = v; }
    // A getter that throws, placed between two working ones to show that a listing carries on
    // after it.
    int32_t Broken() const { throw Platform::InvalidOperationException("broken getter"); }
    std::string Title() const { return "t"; }

private:
    // Not registered as a field, so it can be reached through the Score property but appears in no
    // field listing.
    int32_t score = 3;
};

// Starts out unregistered, so that a lookup can miss it first.
struct Late {};
}  // namespace IntrospectionTest

REFLECT_TYPE(IntrospectionTest::Base, "IntrospectionTest.Base") {
    field("x", &Self::x);
    // Registered as private: found when the flags include NonPublic.
    field("hidden", &Self::hidden).access(Private);
    property("Level", &Self::Level);
    method("Twice", &Self::Twice);
}
// The third argument names the base type, which gives lookups a chain to climb.
REFLECT_TYPE(IntrospectionTest::Derived, "IntrospectionTest.Derived", IntrospectionTest::Base) {
    field("own", &Self::own);
    field("label", &Self::label);
    // Has a getter and a setter; the other properties here have just a getter.
    property("Score", &Self::Score, &Self::SetScore);
    property("Broken", &Self::Broken);
    property("Title", &Self::Title);
}
// Registered by a test, after a lookup has already missed it.
template <>
void Platform::Reflection::TypeDescriber<IntrospectionTest::Late>::Describe() {}

namespace Introspection = Pelnor::Tools::Extensions::IntrospectionExtensions;
using IntrospectionTest::Derived;
using Pelnor::Tools::Extensions::ClassFieldsData;
using Platform::Value;
using Platform::Reflection::BindingFlags;
using Platform::Reflection::TypeOf;

namespace {
constexpr BindingFlags PublicInstance = BindingFlags::Instance | BindingFlags::Public;
constexpr BindingFlags AllInstance = BindingFlags::Instance | BindingFlags::Public | BindingFlags::NonPublic;

// Turns each cell into "type name = value" text, so a failed comparison prints something readable.
std::vector<std::string> Described(const std::vector<ClassFieldsData>& cells) {
    std::vector<std::string> out;
    out.reserve(cells.size());

    for (const auto& c : cells) out.push_back(c.ToString());
    return out;
}
}  // namespace

TEST(IntrospectionExtensions, TypeNamesResolveInEveryFormAndMissesStayCached) {
    EXPECT_EQ(Introspection::GetTypeFromString(""), nullptr);
    // The part after the comma, an assembly name, does not stop the type from being found; the
    // bare name gives the same type.
    EXPECT_EQ(Introspection::GetTypeFromString("IntrospectionTest.Derived, Duel"), &TypeOf<Derived>());
    EXPECT_EQ(Introspection::GetTypeFromString("IntrospectionTest.Derived"), &TypeOf<Derived>());
    EXPECT_EQ(Introspection::GetTypeFromString("System.Int32"), &TypeOf<int32_t>());
    EXPECT_EQ(Introspection::GetTypeFromString(
                  "System.Collections.Generic.List`1[[System.Int32, mscorlib]], mscorlib"),
              &TypeOf<std::vector<int32_t>>());

    // This miss must come before the registration, since it is what fills the cache.
    EXPECT_EQ(Introspection::GetTypeFromString("IntrospectionTest.Late"), nullptr);
    Platform::Reflection::Detail::RegisterType<IntrospectionTest::Late>(
        "IntrospectionTest.Late", Platform::Reflection::TypeFlags::None);
    // Proves that the registry now knows the type, so the null that follows can come just from the
    // remembered miss.
    ASSERT_NE(Platform::Reflection::Registry::FindByFullName("IntrospectionTest.Late"), nullptr);
    EXPECT_EQ(Introspection::GetTypeFromString("IntrospectionTest.Late"), nullptr)
        << "the miss is remembered";
    // The longer spelling was not asked for before, so it has no remembered miss and reaches the
    // registry.
    EXPECT_EQ(Introspection::GetTypeFromString("IntrospectionTest.Late, Duel"),
              &TypeOf<IntrospectionTest::Late>());
}

TEST(IntrospectionExtensions, FieldListingsGoLevelByLevelUpTheBaseChain) {
    Derived d;
    // Refers to d without copying it, so a later write through obj changes d itself.
    Value obj = Value::Ref(d);
    // Own fields in declaration order, then the inherited public one; then the base level again.
    EXPECT_EQ(Described(Introspection::GetAllFields(obj, PublicInstance)),
              (std::vector<std::string>{"Int32 own = 2", "String label = d", "Int32 x = 1", "Int32 x = 1"}));
    // The last argument lists names to leave out; "x" vanishes from both the derived and the base
    // level.
    EXPECT_EQ(Described(Introspection::GetPublicFields(obj, PublicInstance, {"x"})),
              (std::vector<std::string>{"Int32 own = 2", "String label = d"}));
    // A private base field shows only at its own level.
    EXPECT_EQ(Described(Introspection::GetAllFields(obj, AllInstance, {"own", "label"})),
              (std::vector<std::string>{"Int32 x = 1", "Int32 x = 1", "Int32 hidden = 7"}));
    // An empty value gives an empty list here, while the single-field lookup further down throws
    // for it.
    EXPECT_TRUE(Introspection::GetAllFields(Value(), PublicInstance).empty());
}

TEST(IntrospectionExtensions, AThrowingPropertyIsLoggedAndSkipped) {
    Derived d;
    LogCapture log;
    // Broken would stand between Score and Title; it is left out and the rest still follows. Level
    // appears twice, once for each level of the chain.
    EXPECT_EQ(Described(Introspection::GetAllProperties(Value::Ref(d), PublicInstance)),
              (std::vector<std::string>{"Int32 Score = 3", "String Title = t", "Int32 Level = 10",
                                        "Int32 Level = 10"}));
    auto lines = log.Take();
    ASSERT_EQ(lines.size(), 1u);
    // The logged text is the getter's own message, without a wrapper around it.
    EXPECT_EQ(lines[0], (LogCapture::Line{"broken getter", Engine::EngineLogType::Error}));

    auto methods = Introspection::GetAllMethods(Value::Ref(d), PublicInstance);
    // Twice is the one registered method, seen from Derived and again from Base; property
    // accessors are not counted as methods.
    ASSERT_EQ(methods.size(), 2u) << "once for each level";
    EXPECT_EQ(methods[0]->Name(), "Twice");
}

TEST(IntrospectionExtensions, LookupsWalkTheBaseChainButSettersStayOnTheOwnType) {
    Derived d;
    Value obj = Value::Ref(d);
    const auto* hidden = Introspection::GetSpecificField(obj, "hidden", AllInstance);
    ASSERT_NE(hidden, nullptr);
    // The field found through a Derived object still reports Base as the type that declares it.
    EXPECT_EQ(&hidden->DeclaringType(), &TypeOf<IntrospectionTest::Base>());
    EXPECT_EQ(Introspection::GetFieldValue<int32_t>(obj, "hidden", AllInstance), 7);
    // Reading "hidden" climbs to Base, but the setter looks at Derived alone: it returns false and
    // the value stays 7.
    EXPECT_FALSE(Introspection::SetFieldValue(obj, "hidden", int32_t{9}, AllInstance));
    EXPECT_EQ(Introspection::GetFieldValue<int32_t>(obj, "hidden", AllInstance), 7);

    EXPECT_TRUE(Introspection::SetFieldValue(obj, "own", int32_t{5}, PublicInstance));
    EXPECT_EQ(d.own, 5);
    // A missing member yields the default of the requested type, 0 or an empty string, so a caller
    // cannot tell it from a real 0.
    EXPECT_EQ(Introspection::GetFieldValue<int32_t>(obj, "missing", PublicInstance), 0);
    EXPECT_EQ(Introspection::GetPropertyValue<std::string>(obj, "missing", PublicInstance), "");
    // Unlike a missing name, an existing field read as another type throws: getters do not
    // convert.
    EXPECT_THROW(Introspection::GetFieldValue<std::string>(obj, "own", PublicInstance),
                 Platform::InvalidCastException);

    EXPECT_NE(Introspection::GetMethod(obj, "Twice", PublicInstance), nullptr);
    // This variant takes the type itself instead of an object, and a miss gives null.
    EXPECT_EQ(Introspection::GetSpecificMethod(TypeOf<Derived>(), "Nope", PublicInstance), nullptr);
    EXPECT_THROW(Introspection::GetSpecificField(Value(), "x", PublicInstance),
                 Platform::NullReferenceException);
}

TEST(IntrospectionExtensions, PropertySettersConvertTheValue) {
    Derived d;
    Value obj = Value::Ref(d);
    // The property is an Int32, so the text "42" is converted before the setter is called.
    EXPECT_TRUE(Introspection::SetPropertyValue(obj, "Score", std::string("42"), PublicInstance));
    EXPECT_EQ(d.Score(), 42);
    // Half to even turns 7.5 into 8, while 6.5 would become 6.
    EXPECT_TRUE(Introspection::SetPropertyValue(obj, "Score", 7.5, PublicInstance));
    EXPECT_EQ(d.Score(), 8) << "rounded half to even";
    EXPECT_FALSE(Introspection::SetPropertyValue(obj, "Missing", 1, PublicInstance));
    // Text that is no number throws instead of returning false; the setter is not reached, so
    // Score is still 8 below.
    EXPECT_THROW(Introspection::SetPropertyValue(obj, "Score", std::string("many"), PublicInstance),
                 Platform::FormatException);
    EXPECT_EQ(Introspection::GetPropertyValue<int32_t>(obj, "Score", PublicInstance), 8);
}
