/*
 * Declares small class hierarchies, registers them with the reflection registry under names that
 * start with "TypesGetterTest.", and checks what the type searches return for them. The
 * registrations repeat the C++ base lists, and the searches are judged by them, so a class and its
 * registration have to change together. Search results pass through one filter that keeps this
 * prefix, so types registered elsewhere can't disturb the expected lists. Comparisons are
 * sensitive to order and to duplicates.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "foundation/extensions/TypesGetter.h"
#include "platform/reflection/Reflect.h"

namespace TypesGetterTest {
struct Thing {};
struct Outer {
    struct Inner {};
};

class IShape {
public:
    virtual ~IShape() = default;
    virtual std::string Kind() const = 0;
};
// Leaves Kind() pure, so it stays abstract: the searches for concrete types have to pass over it
// while still reaching Circle through it.
class AShape : public IShape {};
class Circle : public AShape {
public:
    std::string Kind() const override { return "circle"; }
};
// Implements the interface directly, where Circle gets it from its base class; the interface
// search has to find both.
class Square : public IShape {
public:
    std::string Kind() const override { return "square"; }
};

class IMade {
public:
    virtual ~IMade() = default;
};
// The declared constructor suppresses the implicit default one, so the type can be found but not
// created without an argument.
class NeedsArgument : public IMade {
public:
    explicit NeedsArgument(int) {}
};

// Generic definitions, as the registry marks them.
class GenericBase {
public:
    virtual ~GenericBase() = default;
};
class IGeneric {
public:
    virtual ~IGeneric() = default;
};
class IOtherA {
public:
    virtual ~IOtherA() = default;
};
class IOtherB {
public:
    virtual ~IOtherB() = default;
};
class ChildOfGeneric : public GenericBase {};
// Its direct base carries no generic mark, so only a walk up the whole chain reaches GenericBase.
class GrandChild : public ChildOfGeneric {};
class UsesGenericInterface : public IGeneric {};
class GenericWithTwoInterfaces : public GenericBase, public IOtherA, public IOtherB {};
}  // namespace TypesGetterTest

using namespace TypesGetterTest;
namespace Reflection = Platform::Reflection;

// Works only inside a registration body, because it relies on the name Self being defined there as
// the type under registration.
#define MARK_GENERIC_DEFINITION() \
    Reflection::Detail::TypeEditor::MarkGenericDefinition(Reflection::Detail::ShellOf(typeid(Self)))

REFLECT_TYPE(TypesGetterTest::Thing, "TypesGetterTest.a.b.Thing") {}
REFLECT_TYPE(TypesGetterTest::Outer, "TypesGetterTest.a.b.Outer") {}
// The plus sign separates a nested type from its outer type. The simple name drops the outer part
// for the type itself but keeps it inside a list's angle brackets.
REFLECT_TYPE(TypesGetterTest::Outer::Inner, "TypesGetterTest.a.b.Outer+Inner") {}
REFLECT_INTERFACE(TypesGetterTest::IShape, "TypesGetterTest.IShape") {}
REFLECT_TYPE(TypesGetterTest::AShape, "TypesGetterTest.AShape", TypesGetterTest::IShape) {}
REFLECT_TYPE(TypesGetterTest::Circle, "TypesGetterTest.Circle", TypesGetterTest::AShape) {}
REFLECT_TYPE(TypesGetterTest::Square, "TypesGetterTest.Square", TypesGetterTest::IShape) {}
REFLECT_INTERFACE(TypesGetterTest::IMade, "TypesGetterTest.IMade") {}
REFLECT_TYPE(TypesGetterTest::NeedsArgument, "TypesGetterTest.NeedsArgument", TypesGetterTest::IMade) {}
// The C++ class is no template. The mark set in the body is what makes the registry treat it as a
// generic definition; the suffix follows the .NET way of writing one type parameter.
REFLECT_TYPE(TypesGetterTest::GenericBase, "TypesGetterTest.GenericBase`1") {
    MARK_GENERIC_DEFINITION();
}
REFLECT_INTERFACE(TypesGetterTest::IGeneric, "TypesGetterTest.IGeneric`1") {
    MARK_GENERIC_DEFINITION();
}
REFLECT_INTERFACE(TypesGetterTest::IOtherA, "TypesGetterTest.IOtherA") {}
REFLECT_INTERFACE(TypesGetterTest::IOtherB, "TypesGetterTest.IOtherB") {}
REFLECT_TYPE(TypesGetterTest::ChildOfGeneric, "TypesGetterTest.ChildOfGeneric",
             TypesGetterTest::GenericBase) {}
REFLECT_TYPE(TypesGetterTest::GrandChild, "TypesGetterTest.GrandChild", TypesGetterTest::ChildOfGeneric) {}
REFLECT_TYPE(TypesGetterTest::UsesGenericInterface, "TypesGetterTest.UsesGenericInterface",
             TypesGetterTest::IGeneric) {}
REFLECT_TYPE(TypesGetterTest::GenericWithTwoInterfaces, "TypesGetterTest.GenericWithTwoInterfaces",
             TypesGetterTest::GenericBase, TypesGetterTest::IOtherA, TypesGetterTest::IOtherB) {}

namespace TypesGetter = Pelnor::Tools::Runtime::PostProcess::TypesGetter;
using Reflection::Type;
using Reflection::TypeOf;

namespace {
// The names of the listed types of this file, in order.
std::vector<std::string> OwnNames(const std::vector<const Type*>& types) {
    std::vector<std::string> out;
    for (const Type* t : types)
        if (t->FullName().rfind("TypesGetterTest.", 0) == 0) out.push_back(t->Name());
    return out;
}
}  // namespace

TEST(TypesGetter, SimpleNamesOfPlainNestedListAndCoreTypes) {
    struct Case {
        const Type& type;
        std::string expected;
    } cases[] = {
        {TypeOf<Thing>(), "Thing"},
        {TypeOf<Outer::Inner>(), "Inner"},
        {TypeOf<std::vector<Thing>>(), "List<Thing>"},
        {TypeOf<std::vector<Outer::Inner>>(), "List<Outer+Inner>"},
        {TypeOf<int32_t>(), "Int32"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TypesGetter::GetSimpleName(c.type), c.expected) << c.type.FullName();
}

TEST(TypesGetter, ConcreteImplementersOnlyAndOneInstanceOfEach) {
    // Circle counts although its own registration names only AShape: the interface is inherited.
    // AShape is abstract and is left out.
    EXPECT_EQ(OwnNames(TypesGetter::GetTypesThatImplementsInterface<IShape>()),
              (std::vector<std::string>{"Circle", "Square"}));
    // The base class asked for is not part of its own result here.
    EXPECT_EQ(OwnNames(TypesGetter::GetTypesThatInheritFrom<AShape>()), (std::vector<std::string>{"Circle"}));

    // The instances come in the same order as the types above, so index 0 is the Circle.
    auto shapes = TypesGetter::GetClassesThatImplementsInterface<IShape>();
    ASSERT_EQ(shapes.size(), 2u);
    EXPECT_EQ(shapes[0]->Kind(), "circle");
    EXPECT_EQ(shapes[1]->Kind(), "square");

    // A matching type without a default constructor makes the whole call throw; it is not skipped.
    EXPECT_THROW(TypesGetter::GetClassesThatImplementsInterface<IMade>(), Reflection::MissingMethodException);
}

TEST(TypesGetter, GenericSearchesFollowDirectBasesAndInterfaces) {
    // Only the direct base counts: the grandchild's base is not itself generic.
    EXPECT_EQ(OwnNames(TypesGetter::GetTypesThatImplementsGenericClass<GenericBase>()),
              (std::vector<std::string>{"ChildOfGeneric", "GenericWithTwoInterfaces"}));
    // Once per matching (type, interface) pair: no interfaces, no entry; a matching base, one per interface.
    EXPECT_EQ(OwnNames(TypesGetter::GetAllTypesImplementingOpenGenericInterface(TypeOf<GenericBase>())),
              (std::vector<std::string>{"GenericWithTwoInterfaces", "GenericWithTwoInterfaces"}));
    // Here the interface itself matches: one type with one interface makes one pair, hence one
    // entry.
    EXPECT_EQ(OwnNames(TypesGetter::GetAllTypesImplementingOpenGenericInterface(TypeOf<IGeneric>())),
              (std::vector<std::string>{"UsesGenericInterface"}));
}

TEST(TypesGetter, RawGenericSubclassWalksTheWholeBaseChain) {
    // Two steps up: GrandChild, ChildOfGeneric, GenericBase.
    EXPECT_TRUE(TypesGetter::IsSubclassOfRawGeneric(TypeOf<GrandChild>(), TypeOf<GenericBase>()));
    // The walk starts at the type itself, so a generic definition counts as its own subclass.
    EXPECT_TRUE(TypesGetter::IsSubclassOfRawGeneric(TypeOf<GenericBase>(), TypeOf<GenericBase>()));
    EXPECT_FALSE(TypesGetter::IsSubclassOfRawGeneric(TypeOf<Circle>(), TypeOf<GenericBase>()));
    // The element types differ, yet both are lists: the comparison is between generic definitions,
    // not between closed types.
    EXPECT_TRUE(
        TypesGetter::IsSubclassOfRawGeneric(TypeOf<std::vector<Thing>>(), TypeOf<std::vector<int32_t>>()));
    EXPECT_FALSE(TypesGetter::IsSubclassOfRawGeneric(TypeOf<Thing>(), TypeOf<std::vector<int32_t>>()));
}
