/*
 * Registers a small family of C++ types with the reflection library, then checks lookup by name,
 * type relations, member listing, access through tagged values, errors and attributes. The REFLECT
 * blocks at file scope describe the types by hand: names, bases, members, access levels and
 * attributes. The tests start from TypeOf or a Registry lookup, ask the Type for a field, property
 * or method, and hand it the target object and arguments as Value. Types are compared by address,
 * so lookups must return the same Type object. Member lists are compared in order, so the order of
 * registration matters.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/reflection/Reflect.h"

using namespace Platform;
using namespace Platform::Reflection;

namespace ReflectTest {

// Its registration does not call attributeUsage, so it is inherited by default and shows on
// subclasses.
struct MarkerAttribute : Attribute {
    explicit MarkerAttribute(std::string tag = {}) : tag(std::move(tag)) {}
    std::string tag;
};
struct LocalAttribute : Attribute {};  // not inherited by subclasses

struct INamed {
    virtual ~INamed() = default;
    virtual std::string Label() const = 0;
};
// The virtual destructor is required: a test owns a Derived through a unique_ptr to IRunner and
// destroys it that way.
struct IRunner {
    virtual ~IRunner() = default;
    virtual int32_t Run(int32_t times) = 0;
};

class Base {
    // The registration below takes pointers to private and protected members, which compiles only
    // if the class itself grants that access.
    REFLECTION_ACCESS;

public:
    virtual ~Base() = default;
    int32_t shared = 1;
    static int32_t created;
    std::string Greet(const std::string& who) const { return "hi " + who; }
    virtual int32_t Score() const { return 1; }
    int32_t Hidden() const { return hidden; }

protected:
    float guarded = 0.5f;

private:
    int32_t hidden = 7;
};
int32_t Base::created = 0;

// On the usual object layouts Base comes first and the two interfaces lie further inside, so a
// pointer to one of them is not the object's own address and casts must adjust it.
class Derived : public Base, public INamed, public IRunner {
    REFLECTION_ACCESS;

public:
    int32_t own = 2;
    std::string Label() const override { return label; }
    void SetLabel(std::string value) { label = std::move(value); }
    // Keeps a running total and returns it: calls with 3 and then 2 give 3 and 5, which shows
    // whether they reached the same object.
    int32_t Run(int32_t times) override { return runs += times; }
    int32_t Score() const override { return 2; }
    void Fail() { throw std::logic_error("failed inside"); }
    static int32_t Twice(int32_t x) { return 2 * x; }

private:
    std::string label = "d";
    int32_t runs = 0;
    double secret = 1.5;
};

struct Outer {
    struct Inner {
        int32_t v = 0;
    };
};

// The gap matters: Hard is the second member but has value 2, so a mix-up of index and value would
// show.
enum class Mode : int32_t { Easy = 0, Hard = 2 };

struct Unrelated {
    int32_t x = 0;
};

}  // namespace ReflectTest

REFLECT_TYPE(ReflectTest::MarkerAttribute, "ReflectTest.MarkerAttribute", Platform::Reflection::Attribute) {
    field("tag", &Self::tag);
}
REFLECT_TYPE(ReflectTest::LocalAttribute, "ReflectTest.LocalAttribute", Platform::Reflection::Attribute) {
    attributeUsage(false);
}
REFLECT_INTERFACE(ReflectTest::INamed, "ReflectTest.INamed") {
    property("Label", &Self::Label);
}
REFLECT_INTERFACE(ReflectTest::IRunner, "ReflectTest.IRunner") {
    method("Run", &Self::Run);
}
// With no base after the name BaseType is null, and with no assembly call the type belongs to
// Duel.
REFLECT_TYPE(ReflectTest::Base, "ReflectTest.Base") {
    attribute(ReflectTest::MarkerAttribute("base"));
    attribute(ReflectTest::LocalAttribute{});
    field("shared", &Self::shared);
    // A member pointer carries no access level, so it must be stated here and kept in step with
    // the class; left out, the member counts as public.
    field("guarded", &Self::guarded).access(Protected);
    field("hidden", &Self::hidden).access(Private);
    staticField("created", &ReflectTest::Base::created);
    method("Greet", &Self::Greet);
    // Chained on a member, attribute marks that member; called on its own, as above, it marks the
    // type.
    method("Score", &Self::Score).attribute(ReflectTest::MarkerAttribute("score"));
}
REFLECT_TYPE(ReflectTest::Derived, "ReflectTest.Derived", ReflectTest::Base, ReflectTest::INamed,
             ReflectTest::IRunner) {
    assembly("ReflectTests");
    field("own", &Self::own);
    field("secret", &Self::secret).access(Private);
    property("Label", &Self::Label, &Self::SetLabel).attribute(ReflectTest::MarkerAttribute("label"));
    method("Run", &Self::Run);
    // Registered again without an attribute, so the marker found on this override has to come from
    // Base's method.
    method("Score", &Self::Score);
    method("Fail", &Self::Fail);
    staticMethod("Twice", &ReflectTest::Derived::Twice);
}
REFLECT_TYPE(ReflectTest::Outer, "ReflectTest.Outer") {}
// The plus sign parts the nested type from its outer one; Name yields the piece after it.
REFLECT_STRUCT(ReflectTest::Outer::Inner, "ReflectTest.Outer+Inner") {
    field("v", &Self::v);
}
REFLECT_ENUM(ReflectTest::Mode, "ReflectTest.Mode") {
    value("Easy", ReflectTest::Mode::Easy);
    value("Hard", ReflectTest::Mode::Hard);
}
REFLECT_TYPE(ReflectTest::Unrelated, "ReflectTest.Unrelated") {
    field("x", &Self::x);
}

namespace {

using ReflectTest::Base;
using ReflectTest::Derived;

// Keeps the order given, so comparing the result also checks the order of listing.
template <class Info>
std::vector<std::string> Names(const std::vector<const Info*>& members) {
    std::vector<std::string> out;
    out.reserve(members.size());

    for (const Info* m : members) out.push_back(m->Name());
    return out;
}

// Leaves out Static and DeclaredOnly, so a search with it covers inherited members but no static
// ones.
constexpr BindingFlags AllInstance = BindingFlags::Instance | BindingFlags::Public | BindingFlags::NonPublic;

TEST(Reflection, LooksUpTypesByEachNameForm) {
    const Type& derived = TypeOf<Derived>();
    EXPECT_EQ(derived.Name(), "Derived");
    EXPECT_EQ(derived.Namespace(), "ReflectTest");
    EXPECT_EQ(derived.FullName(), "ReflectTest.Derived");
    EXPECT_EQ(derived.AssemblyQualifiedName(), "ReflectTest.Derived, ReflectTests");
    EXPECT_EQ(TypeOf<Base>().AssemblyQualifiedName(), "ReflectTest.Base, Duel");

    // The registration gave no version, culture or key token, yet a name that carries them, as in
    // the second lookup, still finds the type.
    EXPECT_EQ(Registry::FindByAssemblyQualifiedName("ReflectTest.Derived, ReflectTests"), &derived);
    EXPECT_EQ(Registry::FindByAssemblyQualifiedName(
                  "ReflectTest.Derived, ReflectTests, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null"),
              &derived);
    EXPECT_EQ(Registry::FindByAssemblyQualifiedName("ReflectTest.Derived, Duel"), nullptr)
        << "wrong assembly";
    EXPECT_EQ(Registry::FindByFullName("ReflectTest.Derived"), &derived);
    EXPECT_EQ(Registry::FindByShortName("Derived"), &derived);
    for (const char* form : {"ReflectTest.Derived, ReflectTests", "ReflectTest.Derived", "Derived"})
        EXPECT_EQ(Registry::Find(form), &derived) << form;
    EXPECT_EQ(Registry::Find("ReflectTest.Nothing"), nullptr);
    EXPECT_EQ(Registry::Find(""), nullptr);

    // The platform's own lookup takes assembly-qualified names, and full names of core types only.
    EXPECT_EQ(Registry::GetType("System.Int32"), &TypeOf<int32_t>());
    EXPECT_EQ(Registry::GetType("ReflectTest.Base"), nullptr);
    EXPECT_EQ(Registry::GetType("ReflectTest.Base, Duel"), &TypeOf<Base>());

    const Type& inner = TypeOf<ReflectTest::Outer::Inner>();
    EXPECT_EQ(inner.Name(), "Inner");
    // The outer class is left out of the namespace, while the full name keeps it before the plus
    // sign.
    EXPECT_EQ(inner.Namespace(), "ReflectTest");
    EXPECT_EQ(inner.FullName(), "ReflectTest.Outer+Inner");
    EXPECT_EQ(Registry::FindByFullName("ReflectTest.Outer+Inner"), &inner);

    bool found = false;
    for (const Assembly* a : Registry::GetAssemblies())
        if (a->Name() == "ReflectTests") found = a->GetType("ReflectTest.Derived") == &derived;
    EXPECT_TRUE(found);
    auto all = Registry::GetAllTypes();
    EXPECT_NE(std::find(all.begin(), all.end(), &derived), all.end());
}

TEST(Reflection, BuiltinTypesCarryPlatformNames) {
    struct Case {
        const Type& type;
        const char* name;
    };
    // int64_t and long long may be different C++ types, depending on the platform, but both must
    // lead to the one System.Int64 object, as the address check in the loop demands.
    const Case cases[] = {
        {TypeOf<bool>(), "System.Boolean"},       {TypeOf<int8_t>(), "System.SByte"},
        {TypeOf<uint8_t>(), "System.Byte"},       {TypeOf<int16_t>(), "System.Int16"},
        {TypeOf<uint16_t>(), "System.UInt16"},    {TypeOf<int32_t>(), "System.Int32"},
        {TypeOf<uint32_t>(), "System.UInt32"},    {TypeOf<int64_t>(), "System.Int64"},
        {TypeOf<uint64_t>(), "System.UInt64"},    {TypeOf<long long>(), "System.Int64"},
        {TypeOf<float>(), "System.Single"},       {TypeOf<double>(), "System.Double"},
        {TypeOf<std::string>(), "System.String"}, {TypeOf<Value>(), "System.Object"},
        {TypeOf<void>(), "System.Void"},          {TypeOf<Vector2>(), "Engine.Vector2"},
        {TypeOf<Vector3>(), "Engine.Vector3"},    {TypeOf<Color>(), "Engine.Color"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.type.FullName(), c.name);
        EXPECT_EQ(Registry::FindByFullName(c.name), &c.type) << c.name;
    }
    EXPECT_EQ(TypeOf<int32_t>().AssemblyQualifiedName(), "System.Int32, mscorlib");
    EXPECT_TRUE(TypeOf<float>().IsPrimitive());
    EXPECT_TRUE(TypeOf<Vector2>().IsValueType());
    EXPECT_FALSE(TypeOf<std::string>().IsValueType());
}

TEST(Reflection, KindFlagsBasesInterfacesAndFactories) {
    const Type& derived = TypeOf<Derived>();
    const Type& runner = TypeOf<ReflectTest::IRunner>();
    EXPECT_EQ(derived.BaseType(), &TypeOf<Base>());
    EXPECT_EQ(TypeOf<Base>().BaseType(), nullptr);
    EXPECT_EQ(derived.GetInterfaces(), (std::vector<const Type*>{&TypeOf<ReflectTest::INamed>(), &runner}));
    EXPECT_TRUE(runner.IsInterface());
    EXPECT_TRUE(runner.IsAbstract());
    EXPECT_FALSE(runner.HasFactory());
    EXPECT_TRUE(derived.IsClass());
    EXPECT_FALSE(derived.IsAbstract());
    EXPECT_TRUE(derived.HasFactory());
    // Reads as: an IRunner variable can hold a Derived. The reverse fails, since an IRunner need
    // not be a Derived.
    EXPECT_TRUE(runner.IsAssignableFrom(derived));
    EXPECT_FALSE(derived.IsAssignableFrom(runner));
    EXPECT_TRUE(derived.IsSubclassOf(TypeOf<Base>()));
    EXPECT_FALSE(derived.IsSubclassOf(runner)) << "interfaces are not base classes";
    EXPECT_FALSE(derived.IsSubclassOf(derived));
    EXPECT_TRUE(TypeOf<ReflectTest::Outer::Inner>().IsValueType());

    const Type& mode = TypeOf<ReflectTest::Mode>();
    EXPECT_TRUE(mode.IsEnum());
    ASSERT_EQ(mode.EnumMembers().size(), 2u);
    // Looks up by value, so 2 finds Hard at index 1. The unlisted 5 gives an empty optional.
    EXPECT_EQ(mode.EnumName(2), "Hard");
    EXPECT_EQ(mode.EnumValue("Easy"), 0);
    EXPECT_FALSE(mode.EnumName(5).has_value());

    // The factory's object comes back as an interface sitting at an offset inside it.
    std::unique_ptr<ReflectTest::IRunner> made = derived.Create<ReflectTest::IRunner>();
    ASSERT_TRUE(made);
    EXPECT_EQ(made->Run(3), 3);
    EXPECT_EQ(made->Run(2), 5);
    // A factory whose object does not fit the requested type gives null, while a type without a
    // factory throws.
    EXPECT_EQ(TypeOf<Base>().Create<Derived>(), nullptr) << "a Base is no Derived";
    EXPECT_THROW(runner.CreateInstance(), MissingMethodException);
    // The Value holds a pointer to the new object, yet the type it reports is the object's, not
    // that of a pointer.
    Value instance = derived.CreateInstance();
    EXPECT_EQ(instance.GetType(), &derived);
    EXPECT_EQ(instance.As<Derived*>()->own, 2);
}

TEST(Reflection, ListsOwnMembersThenInheritedNonPrivateOnes) {
    const Type& derived = TypeOf<Derived>();
    const Type& base = TypeOf<Base>();
    // Own fields come first in registration order, then the base's. NonPublic lets the protected
    // guarded through, but hidden is private to Base and stays out.
    EXPECT_EQ(Names(derived.GetFields(AllInstance)),
              (std::vector<std::string>{"own", "secret", "shared", "guarded"}))
        << "the base's private field is not listed in the derived type";
    EXPECT_EQ(Names(base.GetFields(AllInstance)), (std::vector<std::string>{"shared", "guarded", "hidden"}));
    EXPECT_EQ(Names(derived.GetFields(BindingFlags::Instance | BindingFlags::Public)),
              (std::vector<std::string>{"own", "shared"}));
    EXPECT_EQ(Names(derived.GetFields(AllInstance | BindingFlags::DeclaredOnly)),
              (std::vector<std::string>{"own", "secret"}));
    // Without flags this search takes public instance members.
    EXPECT_EQ(Names(derived.GetFields()), (std::vector<std::string>{"own", "shared"}));

    const BindingFlags publicStatic = BindingFlags::Static | BindingFlags::Public;
    EXPECT_TRUE(derived.GetFields(publicStatic).empty()) << "inherited statics need FlattenHierarchy";
    EXPECT_EQ(Names(derived.GetFields(publicStatic | BindingFlags::FlattenHierarchy)),
              (std::vector<std::string>{"created"}));
    EXPECT_EQ(Names(base.GetFields(publicStatic)), (std::vector<std::string>{"created"}));
    // Passing Default explicitly is different from passing nothing: it selects no group and so
    // finds nothing.
    EXPECT_TRUE(derived.GetFields(BindingFlags::Default).empty());

    // The override hides the base method of the same name: listed once.
    EXPECT_EQ(Names(derived.GetMethods(BindingFlags::Instance | BindingFlags::Public)),
              (std::vector<std::string>{"Run", "Score", "Fail", "Greet"}));
    EXPECT_EQ(Names(derived.GetMethods(publicStatic)), (std::vector<std::string>{"Twice"}));
    EXPECT_EQ(derived.GetField("hidden", AllInstance), nullptr);
    ASSERT_NE(base.GetField("hidden", AllInstance), nullptr);
    EXPECT_EQ(&base.GetField("hidden", AllInstance)->DeclaringType(), &base);
    EXPECT_EQ(&derived.GetField("shared")->DeclaringType(), &base);
    EXPECT_EQ(derived.GetField("secret", AllInstance)->GetVisibility(), Visibility::Private);
    EXPECT_EQ(&derived.GetProperty("Label")->ValueType(), &TypeOf<std::string>());
    EXPECT_EQ(&derived.GetMethod("Fail")->ReturnType(), &TypeOf<void>());
}

TEST(Reflection, GetsSetsAndInvokesThroughTheTaggedValue) {
    Derived d;
    // Refers to d and does not copy it, so values set through reflection show up in d.
    const Value target = Value::Ref(d);
    const Type& type = TypeOf<Derived>();

    const FieldInfo* own = type.GetField("own");
    EXPECT_EQ(own->GetValue(target).As<int32_t>(), 2);
    own->SetValue(target, Value::From(int32_t{5}));
    EXPECT_EQ(d.own, 5);
    own->SetValue(target, Value::From(int16_t{6}));  // widening, as the platform's binder allows
    EXPECT_EQ(d.own, 6);

    type.GetField("shared")->SetValue(target, Value::From(int32_t{9}));
    EXPECT_EQ(d.shared, 9);
    EXPECT_EQ(type.GetField("secret", AllInstance)->GetValue(target).As<double>(), 1.5);
    // Derived does not list this field, so it is reached through Base's Type, with the Derived
    // object as target.
    TypeOf<Base>().GetField("hidden", AllInstance)->SetValue(target, Value::From(int32_t{70}));
    EXPECT_EQ(d.Hidden(), 70);

    const PropertyInfo* label = type.GetProperty("Label");
    EXPECT_TRUE(label->CanWrite());
    label->SetValue(target, Value::From("renamed"));
    EXPECT_EQ(d.Label(), "renamed");
    EXPECT_EQ(label->GetValue(target).As<std::string>(), "renamed");

    const MethodInfo* run = type.GetMethod("Run");
    // The total becomes 3 here and 3 + 4 = 7 in the next call, so both routes ran on the same
    // object.
    EXPECT_EQ(run->Invoke(target, {Value::From(int32_t{3})}).As<int32_t>(), 3);
    // Through the interface's own member: the target is cast to the interface inside the object.
    EXPECT_EQ(TypeOf<ReflectTest::IRunner>()
                  .GetMethod("Run")
                  ->Invoke(target, {Value::From(int32_t{4})})
                  .As<int32_t>(),
              7);
    EXPECT_EQ(type.GetMethod("Greet")->Invoke(target, {Value::From("bob")}).As<std::string>(), "hi bob");
    EXPECT_EQ(type.GetMethod("Score")->Invoke(target).As<int32_t>(), 2);
    EXPECT_TRUE(type.GetMethod("Fail")->GetParameters().empty());

    const MethodInfo* twice = type.GetMethod("Twice", BindingFlags::Static | BindingFlags::Public);
    ASSERT_NE(twice, nullptr);
    EXPECT_TRUE(twice->IsStatic());
    // A static member has no target, so an empty Value takes its place.
    EXPECT_EQ(twice->Invoke(Value(), {Value::From(int32_t{4})}).As<int32_t>(), 8);
    const FieldInfo* created =
        TypeOf<Base>().GetField("created", BindingFlags::Static | BindingFlags::Public);
    // Writes a real static variable: it stays 3 after this test, so other tests must not count on
    // 0.
    created->SetValue(Value(), Value::From(int32_t{3}));
    EXPECT_EQ(Base::created, 3);
    EXPECT_EQ(created->GetValue(Value()).As<int32_t>(), 3);

    // A target given as an interface reference still reaches the whole object.
    ReflectTest::INamed& named = d;
    EXPECT_EQ(own->GetValue(Value::Ref(named)).As<int32_t>(), 6);
}

TEST(Reflection, MemberFailuresAreThePlatformsErrors) {
    Derived d;
    ReflectTest::Unrelated other;
    const Value target = Value::Ref(d);
    const Type& type = TypeOf<Derived>();
    EXPECT_THROW(type.GetField("own")->SetValue(target, Value::From("text")), ArgumentException);
    // Refused by type and not by value: 1 would fit in an int32_t.
    EXPECT_THROW(type.GetField("own")->SetValue(target, Value::From(int64_t{1})), ArgumentException)
        << "narrowing is not a binding conversion";
    EXPECT_THROW(type.GetMethod("Run")->Invoke(target, {}), TargetParameterCountException);
    EXPECT_THROW(type.GetMethod("Run")->Invoke(target, {Value::From(true)}), ArgumentException);
    // An empty target and one of the wrong class are the same kind of error.
    EXPECT_THROW(type.GetField("own")->GetValue(Value()), TargetException);
    EXPECT_THROW(type.GetField("own")->GetValue(Value::Ref(other)), TargetException);
    // The member used decides: INamed registered no setter, although Derived's own Label has one.
    EXPECT_THROW(TypeOf<ReflectTest::INamed>().GetProperty("Label")->SetValue(target, Value::From("x")),
                 ArgumentException);
    EXPECT_THROW(type.GetMethod("Fail")->Invoke(target), std::logic_error)
        << "the member's own error, unchanged";
    // The refused writes left the field at its first value, so checks come before any change.
    EXPECT_EQ(d.own, 2);
}

TEST(Reflection, AttributesAreTypedAndInheritedAsTheirTypeSays) {
    const Type& base = TypeOf<Base>();
    const Type& derived = TypeOf<Derived>();
    ASSERT_NE(base.GetCustomAttribute<ReflectTest::MarkerAttribute>(), nullptr);
    EXPECT_EQ(base.GetCustomAttribute<ReflectTest::MarkerAttribute>()->tag, "base");
    EXPECT_NE(base.GetCustomAttribute<ReflectTest::LocalAttribute>(), nullptr);

    // Passing true extends the search to base classes; Derived has no marker of its own, so this
    // is Base's.
    ASSERT_NE(derived.GetCustomAttribute<ReflectTest::MarkerAttribute>(true), nullptr);
    EXPECT_EQ(derived.GetCustomAttribute<ReflectTest::MarkerAttribute>(true)->tag, "base");
    EXPECT_EQ(derived.GetCustomAttribute<ReflectTest::MarkerAttribute>(false), nullptr);
    EXPECT_EQ(derived.GetCustomAttribute<ReflectTest::LocalAttribute>(true), nullptr)
        << "an attribute type that is not inherited stays on its class";
    EXPECT_TRUE(derived.IsDefined(TypeOf<ReflectTest::MarkerAttribute>()));
    // Asking for the base type Attribute matches its subclasses too. Derived gets 1, the inherited
    // marker, and Base 2, as LocalAttribute is not passed on.
    EXPECT_EQ(derived.GetCustomAttributes(TypeOf<Attribute>()).size(), 1u);
    EXPECT_EQ(base.GetCustomAttributes().size(), 2u);

    const PropertyInfo* label = derived.GetProperty("Label");
    ASSERT_NE(label->GetCustomAttribute<ReflectTest::MarkerAttribute>(), nullptr);
    EXPECT_EQ(label->GetCustomAttribute<ReflectTest::MarkerAttribute>()->tag, "label");
    // The override carries the attribute of the base method it overrides.
    const MethodInfo* score = derived.GetMethod("Score");
    EXPECT_EQ(&score->DeclaringType(), &derived);
    ASSERT_NE(score->GetCustomAttribute<ReflectTest::MarkerAttribute>(), nullptr);
    // Found by following the override to Base's Score; with false the search stays on Derived's
    // own registration and finds nothing.
    EXPECT_EQ(score->GetCustomAttribute<ReflectTest::MarkerAttribute>()->tag, "score");
    EXPECT_EQ(score->GetCustomAttribute<ReflectTest::MarkerAttribute>(false), nullptr);
}

}  // namespace
