/*
 * Checks the boxed Value: which type it reports, and what its reads give or throw. The types
 * declared first are registered with the REFLECT macros at global scope, and the tests then reach
 * them through the same TypeOf and GetType descriptors as the built-in ones. As is the strict
 * read, which widens and follows registered bases but refuses a lossy target type, while Convert
 * also parses text, rounds and checks ranges. Null boxes and ownership are covered as well, since
 * a box made from a shared pointer can hand out a shared pointer and one made from a raw pointer
 * cannot.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Culture.h"
#include "platform/core/Value.h"
#include "platform/reflection/Reflect.h"

using namespace Platform;
using namespace Platform::Reflection;

namespace ValueTest {
struct ISound {
    virtual ~ISound() = default;
    virtual std::string Sound() const = 0;
};
struct Animal {
    virtual ~Animal() = default;
    int32_t legs = 4;
};
// Two polymorphic bases: in the usual ABIs the ISound part does not start where the Dog does, so a
// cast to ISound* has to move the pointer, which the address checks below would show.
struct Dog : Animal, ISound {
    std::string Sound() const override { return "woof"; }
};
struct Point {
    int32_t x = 0, y = 0;
};
// Numbers and positions differ (1 and 5, not 0 and 1), so a conversion that went by position would
// fail the tests.
enum class Level : int32_t { Low = 1, High = 5 };
}  // namespace ValueTest

REFLECT_INTERFACE(ValueTest::ISound, "ValueTest.ISound") {}
REFLECT_TYPE(ValueTest::Animal, "ValueTest.Animal") {
    field("legs", &Self::legs);
}
// No fields of its own; legs is registered with Animal, and both bases are named so that casts to
// them can be found.
REFLECT_TYPE(ValueTest::Dog, "ValueTest.Dog", ValueTest::Animal, ValueTest::ISound) {}
REFLECT_STRUCT(ValueTest::Point, "ValueTest.Point") {
    field("x", &Self::x);
    field("y", &Self::y);
}
REFLECT_ENUM(ValueTest::Level, "ValueTest.Level") {
    value("Low", ValueTest::Level::Low);
    value("High", ValueTest::Level::High);
}

namespace {

template <class T>
void ExpectRoundTrip(const T& v, const char* typeName) {
    Value boxed = Value::From(v);
    // ASSERT returns from this helper only, so a null type is not dereferenced below and the
    // calling test goes on with its next value.
    ASSERT_NE(boxed.GetType(), nullptr);
    EXPECT_EQ(boxed.GetType()->FullName(), typeName);
    EXPECT_TRUE(boxed.Is<T>()) << typeName;
    EXPECT_EQ(boxed.As<T>(), v) << typeName;
}

TEST(Value, BuiltinsRoundTripWithTheirPlatformTypes) {
    ExpectRoundTrip(true, "System.Boolean");
    ExpectRoundTrip(int8_t{-8}, "System.SByte");
    // 200, 60000, 4000000000 and 18000000000000000000 all exceed the signed maximum of their
    // width, and -5000000000 needs more than 32 bits.
    ExpectRoundTrip(uint8_t{200}, "System.Byte");
    ExpectRoundTrip(int16_t{-300}, "System.Int16");
    ExpectRoundTrip(uint16_t{60000}, "System.UInt16");
    ExpectRoundTrip(int32_t{-70000}, "System.Int32");
    ExpectRoundTrip(uint32_t{4000000000u}, "System.UInt32");
    ExpectRoundTrip(int64_t{-5000000000}, "System.Int64");
    ExpectRoundTrip(uint64_t{18000000000000000000ull}, "System.UInt64");
    ExpectRoundTrip(0.1f, "System.Single");
    ExpectRoundTrip(0.1, "System.Double");
    ExpectRoundTrip(std::string("text"), "System.String");
    ExpectRoundTrip(Vector2{1, 2}, "Engine.Vector2");
    ExpectRoundTrip(Vector3{1, 2, 3}, "Engine.Vector3");
    ExpectRoundTrip(Color{1, 0, 0, 1}, "Engine.Color");
    ExpectRoundTrip(ValueTest::Level::High, "ValueTest.Level");
    EXPECT_TRUE(Value().IsNull());
    // A null C string boxes to null, not to an empty string.
    EXPECT_TRUE(Value::From(static_cast<const char*>(nullptr)).IsNull());
}

TEST(Value, UnboxingWidensButNeverNarrows) {
    Value i = Value::From(int32_t{5});
    EXPECT_EQ(i.As<int64_t>(), 5);
    EXPECT_EQ(i.As<double>(), 5.0);
    // 0.5 is exact in binary, so the widened float equals the double; 0.1f would not equal 0.1.
    EXPECT_EQ(Value::From(0.5f).As<double>(), 0.5);
    EXPECT_EQ(Value::From(uint8_t{7}).As<uint32_t>(), 7u);
    EXPECT_EQ(Value::From(ValueTest::Level::High).As<int32_t>(), 5);
    EXPECT_EQ(Value::From(int32_t{1}).As<ValueTest::Level>(), ValueTest::Level::Low);
    // The refusal goes by type and not by value: 5 would fit an int32_t and 1.0 a float, yet both
    // throw.
    EXPECT_THROW(Value::From(int64_t{5}).As<int32_t>(), InvalidCastException);
    EXPECT_THROW(Value::From(1.0).As<float>(), InvalidCastException);
    EXPECT_THROW(Value::From(int32_t{-1}).As<uint32_t>(), InvalidCastException);
    EXPECT_THROW(Value::From(true).As<int32_t>(), InvalidCastException);
    EXPECT_THROW(Value::From("5").As<int32_t>(), InvalidCastException);
    EXPECT_THROW(Value().As<int32_t>(), NullReferenceException);
    EXPECT_FALSE(Value::From(2.5).Is<int32_t>());
}

TEST(Value, TextFormsFollowThePlatform) {
    EXPECT_EQ(Value::From(true).ToString(), "True");
    EXPECT_EQ(Value::From(0.1f).ToString(), "0.1");
    EXPECT_EQ(Value::From(1e15).ToString(), "1E+15");
    EXPECT_EQ(Value::From(int64_t{-42}).ToString(), "-42");
    EXPECT_EQ(Value::From(ValueTest::Level::High).ToString(), "High");
    EXPECT_EQ(Value::From(Vector2{1, 2.5f}).ToString(), "(1.00, 2.50)");
    EXPECT_EQ(Value::From(std::vector<int32_t>{1}).ToString(),
              "System.Collections.Generic.List`1[System.Int32]");
    EXPECT_EQ(Value().ToString(), "");
}

TEST(Value, GeneralConversionParsesRoundsAndChecksRanges) {
    EXPECT_EQ(Value::From("42").Convert<int32_t>(), 42);
    EXPECT_EQ(Value::From(" -7 ").Convert<int16_t>(), -7);
    EXPECT_EQ(Value::From("1.5").Convert<float>(), 1.5f);
    // 2.5 goes down to 2 and 3.5 up to 4; rounding half up would give 3 for the first, cutting off
    // would give 3 for the second.
    EXPECT_EQ(Value::From(2.5).Convert<int32_t>(), 2) << "half to even";
    EXPECT_EQ(Value::From(3.5f).Convert<int32_t>(), 4);
    EXPECT_EQ(Value::From(int32_t{42}).Convert<std::string>(), "42");
    EXPECT_EQ(Value::From(int32_t{3}).Convert<double>(), 3.0);
    EXPECT_EQ(Value::From("true").Convert<bool>(), true);
    EXPECT_EQ(Value::From(int32_t{0}).Convert<bool>(), false);
    EXPECT_EQ(Value::From("High").Convert<ValueTest::Level>(), ValueTest::Level::High);
    EXPECT_THROW(Value::From("abc").Convert<int32_t>(), FormatException);
    // Text that is no whole number is a format error, even "1.5", which is not rounded as the
    // double 2.5 is; 99999999999 is well formed but above 2147483647, so it overflows.
    EXPECT_THROW(Value::From("1.5").Convert<int32_t>(), FormatException);
    EXPECT_THROW(Value::From(int32_t{300}).Convert<uint8_t>(), OverflowException);
    EXPECT_THROW(Value::From("99999999999").Convert<int32_t>(), OverflowException);
    EXPECT_THROW(Value::From(1e300).Convert<int64_t>(), OverflowException);
    EXPECT_THROW(Value().Convert<int32_t>(), InvalidCastException);
    EXPECT_THROW(Value::From("maybe").Convert<bool>(), FormatException);
    {
        ScopedCulture german(Culture::Named("de-DE"));
        EXPECT_EQ(Value::From("1,5").Convert<double>(), 1.5);
        EXPECT_EQ(Value::From(1.5).Convert<std::string>(), "1,5");
    }
}

TEST(Value, ListsCarryTheirElementType) {
    Value list = Value::From(std::vector<int32_t>{1, 2, 3});
    const Type& type = *list.GetType();
    EXPECT_TRUE(type.IsList());
    EXPECT_EQ(type.Name(), "List`1");
    // Descriptors are compared by address, so each type must have a single one, however it is
    // reached.
    EXPECT_EQ(type.ElementType(), &TypeOf<int32_t>());
    EXPECT_EQ(type.GenericTypeDefinition(), &Registry::ListDefinition());
    EXPECT_EQ(type.FullName(), "System.Collections.Generic.List`1[[System.Int32, mscorlib]]");
    EXPECT_EQ(Registry::FindByFullName(type.FullName()), &type);
    EXPECT_EQ(list.As<std::vector<int32_t>>(), (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(list.As<std::vector<int64_t>>(), (std::vector<int64_t>{1, 2, 3})) << "items widen one by one";
    EXPECT_THROW(list.As<std::vector<std::string>>(), InvalidCastException);
    EXPECT_EQ(TypeOf<std::vector<ValueTest::Animal*>>().ToString(),
              "System.Collections.Generic.List`1[ValueTest.Animal]");
    EXPECT_EQ(TypeOf<std::vector<ValueTest::Animal*>>().ElementHolding(), Holding::Reference);
}

TEST(Value, ObjectsCastThroughTheirRegisteredBases) {
    auto dog = std::make_shared<ValueTest::Dog>();
    Value shared = Value::From(dog);
    EXPECT_EQ(shared.GetType(), &TypeOf<ValueTest::Dog>());
    EXPECT_EQ(shared.As<std::shared_ptr<ValueTest::Animal>>().get(), dog.get());
    EXPECT_EQ(shared.As<ValueTest::ISound*>(), static_cast<ValueTest::ISound*>(dog.get()));
    EXPECT_EQ(shared.As<ValueTest::ISound*>()->Sound(), "woof");

    // The dynamic type is found from a base pointer.
    ValueTest::ISound* sound = dog.get();
    Value ref = Value::From(sound);
    EXPECT_EQ(ref.GetType(), &TypeOf<ValueTest::Dog>());
    EXPECT_EQ(ref.As<ValueTest::Animal*>()->legs, 4);
    EXPECT_THROW(ref.As<std::shared_ptr<ValueTest::Animal>>(), InvalidCastException)
        << "a reference owns nothing";

    ValueTest::Animal cat;
    // The cast looks at the object itself: cat is a plain Animal, so the step down to Dog is
    // refused.
    EXPECT_THROW(Value::Ref(cat).As<ValueTest::Dog*>(), InvalidCastException);
    EXPECT_EQ(Value::From(static_cast<ValueTest::Animal*>(nullptr)).IsNull(), true);

    Value point = Value::From(ValueTest::Point{3, 4});
    EXPECT_EQ(point.As<ValueTest::Point>().y, 4);
    TypeOf<ValueTest::Point>().GetField("x")->SetValue(point, Value::From(int32_t{9}));
    EXPECT_EQ(point.As<ValueTest::Point>().x, 9) << "members of a boxed struct change the box";

    EXPECT_TRUE(Value::From(std::optional<int32_t>{}).IsNull());
    EXPECT_EQ(Value::From(std::optional<int32_t>{5}).As<std::optional<int32_t>>(), 5);
    // Null reads as an empty optional, where a plain int32_t target throws NullReferenceException.
    EXPECT_EQ(Value().As<std::optional<int32_t>>(), std::nullopt);
}

}  // namespace
