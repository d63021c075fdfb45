/*
 * Exercises reflective access on a small registered class hierarchy, from the cached accessors and
 * their errors to mark filtering and type-checked reads. The fixture looks up the registered type
 * before each test and hands out its member and method entries, whose addresses serve as cache
 * keys. The last tests replace the field accessor factory and share one cache between threads, to
 * check nested lookups, failed builds and concurrent use.
 */
#include "framework/Utility/ReflectionUtility.h"

#include <gtest/gtest.h>

#include <thread>

namespace ZelkorGames {
namespace {

using engine::reflect::Instance;
using engine::reflect::TypeRegistry;
using engine::reflect::Value;
using engine::reflect::ValueKind;

// The derivation matters to the filter test: a search for Mark must also find SpecialMark, while
// OtherMark must stay out of it.
class Mark : public engine::reflect::Attribute {};
class SpecialMark : public Mark {};
class OtherMark : public engine::reflect::Attribute {};

// Stands first among Meter's bases and has data of its own, so the Gauge part normally lies at an
// offset inside Meter. Reaching level from a Meter pointer then needs a real base conversion, not
// a mere reinterpretation of the address.
struct Pad {
    virtual ~Pad() = default;
    int pad = 0;
};
struct Gauge {
    virtual ~Gauge() = default;
    float level = 0.5f;
};
struct Meter : Pad, Gauge {
    int count = 3;
    std::string label = "meter";
    float written = 0.f;
    // Raised by Add and Poke, so a test can tell whether a method body really ran.
    int calls = 0;
    // Static values outlive the fixture's meter, so SetUp puts them back before each test.
    static inline int total = 10;
    static inline int staticCalls = 0;
};

void RegisterTypes() {
    auto& r = TypeRegistry::Global();
    r.Register<Gauge>("rtest::Gauge").Field("level", &Gauge::level);
    // Each mark belongs to the member registered just before it: SpecialMark to count, OtherMark
    // to label and Mark to doubled. The property doubled has no setter and sink has an empty
    // getter, which the error tests rely on.
    r.Register<Meter>("rtest::Meter")
        .Base<Gauge>()
        .Field("count", &Meter::count)
        .With(std::make_shared<SpecialMark>())
        .Field("label", &Meter::label)
        .With(std::make_shared<OtherMark>())
        .StaticField("total", &Meter::total)
        .Property<int>("doubled", [](Meter& m) { return m.count * 2; })
        .With(std::make_shared<Mark>())
        .Property<float>("sink", {}, [](Meter& m, float v) { m.written = v; })
        .Property<std::string>(
            "name", [](Meter& m) { return m.label; }, [](Meter& m, std::string v) { m.label = std::move(v); })
        .StaticProperty<int>("Total", [] { return Meter::total; }, [](int v) { Meter::total = v; })
        .Function<int>("Add", {ValueKind::Int, ValueKind::Float},
                       [](Meter& m, const std::vector<Value>& a) {
                           // Counted before the arguments are unpacked, so a count still at 0
                           // shows that a rejected call never entered the body.
                           ++m.calls;
                           return m.count + std::get<int>(a[0]) + static_cast<int>(std::get<float>(a[1]));
                       })
        .Method("Poke", {}, [](Meter& m, const std::vector<Value>&) { ++m.calls; })
        .StaticMethod("Reset", {}, [](const std::vector<Value>&) { ++Meter::staticCalls; })
        .EventWithParameters("changed", 1);
}

class ReflectionUtilityTest : public ::testing::Test {
protected:
    void SetUp() override {
        // SetUp runs for each test while the registry is global, so the registration is guarded to
        // happen once.
        ENGINE_REFLECT_ONCE(RegisterTypes);
        type = TypeRegistry::Global().Find("rtest::Meter");
        ASSERT_NE(type, nullptr);
        Meter::total = 10;
        Meter::staticCalls = 0;
    }
    // Returns the registered entry itself, not a copy, because the caches tell members apart by
    // address. Names are compared exactly, so the field total and the property Total are different
    // members.
    const engine::reflect::MemberInfo& Member(std::string_view name) const {
        for (const auto& m : type->members())
            if (m.name == name) return m;
        throw std::logic_error("no member");
    }
    // The name must be one that RegisterTypes registered, since the result is dereferenced
    // directly.
    const engine::reflect::MethodInfo& Method(std::string_view name) { return *type->FindMethod(&meter, name).first; }
    Instance Of(Meter& m) const { return {&m, type}; }

    const engine::reflect::TypeInfo* type = nullptr;
    Meter meter;
};

TEST_F(ReflectionUtilityTest, CachedAccessorsReadWriteAndCall) {
    auto cache = ReflectorCaches::PropertyAccessorCache();
    EXPECT_EQ(cache->Get(&Member("name")), cache->Get(&Member("name")));  // built once
    EXPECT_NE(cache->Get(&Member("name")), cache->Get(&Member("doubled")));

    // Goes through the property's setter, which stores into label; the next check therefore looks
    // at the field behind it.
    ReflectionUtility::FastSetValue(Member("name"), Of(meter), Value(std::string("m2")));
    EXPECT_EQ(meter.label, "m2");
    // The getter computes 3 * 2 = 6 from count; passing false for the cache flag changes nothing.
    EXPECT_EQ(ReflectionUtility::FastGetValue(Member("doubled"), Of(meter), false), Value(6));
    EXPECT_EQ(ReflectionUtility::FastGetValue(Member("count"), Of(meter)), Value(3));
    ReflectionUtility::FastSetValue(Member("count"), Of(meter), Value(7));
    EXPECT_EQ(meter.count, 7);
    // A member of a base reached through the instance's own type.
    auto& level = type->base()->members().front();
    // The member is declared by Gauge while the instance is described as a Meter, so the accessor
    // has to convert to the base. The value 0.25 is exact in binary, which makes the equality
    // check reliable.
    ReflectionUtility::FastSetValue(level, Of(meter), Value(0.25f));
    EXPECT_EQ(ReflectionUtility::FastGetValue(level, Of(meter)), Value(0.25f));

    // count was set to 7 above, so the result is 7 + 1 + 2 = 10.
    EXPECT_EQ(ReflectionUtility::FastInvoke(Method("Add"), Of(meter), {Value(1), Value(2.f)}), Value(10));
    EXPECT_EQ(ReflectionUtility::FastInvoke(Method("Poke"), Of(meter), {}), Value());  // returns nothing
    // One call from Add and one from Poke.
    EXPECT_EQ(meter.calls, 2);
    EXPECT_EQ(ReflectorCaches::MethodInvokerCache()->Get(&Method("Add")),
              ReflectorCaches::MethodInvokerCache()->Get(&Method("Add")));
}

TEST_F(ReflectionUtilityTest, StaticMembersNeedNoInstance) {
    // An empty Instance is enough here because a static member has no object to resolve.
    EXPECT_EQ(ReflectionUtility::FastGetValue(Member("total"), Instance{}), Value(10));
    // The property Total and the field total share one variable, so the write shows up in
    // Meter::total.
    ReflectionUtility::FastSetValue(Member("Total"), Instance{}, Value(12));
    EXPECT_EQ(Meter::total, 12);
    EXPECT_EQ(ReflectionUtility::FastGetValue(Member("Total"), Of(meter)), Value(12));
    ReflectionUtility::FastInvoke(Method("Reset"), Instance{}, {});
    // An instance given to a static method is accepted as well, which brings the count to 2.
    ReflectionUtility::FastInvoke(Method("Reset"), Of(meter), {});
    EXPECT_EQ(Meter::staticCalls, 2);
}

TEST_F(ReflectionUtilityTest, AccessorErrors) {
    // Accessors are built directly here, so the checks depend on neither the global caches nor
    // their factories.
    PropertyAccessor readOnly(Member("doubled"));
    PropertyAccessor writeOnly(Member("sink"));
    // Turns a NotSupportedError into its text. Other exception types are not caught and would fail
    // the test, so a match proves both type and message.
    auto message = [](auto&& call) {
        try {
            call();
        } catch (const NotSupportedError& e) {
            return std::string(e.what());
        }
        return std::string("no error");
    };
    EXPECT_EQ(message([&] { readOnly.SetValue(Of(meter), Value(1)); }), "Set method is not defined for this property.");
    EXPECT_EQ(message([&] { writeOnly.GetValue(Of(meter)); }), "Get method is not defined for this property.");
    writeOnly.SetValue(Of(meter), Value(2));  // an int widens to the float parameter
    EXPECT_EQ(meter.written, 2.f);

    MethodInvoker add(Method("Add"));
    // Add takes two arguments; with only one the call ends in out_of_range.
    EXPECT_THROW(add.Invoke(Of(meter), {Value(1)}), std::out_of_range);
    EXPECT_THROW(add.Invoke(Of(meter), {Value(std::string("1")), Value(2.f)}), InvalidCastError);
    EXPECT_THROW(FieldAccessor(Member("count")).SetValue(Of(meter), Value(std::string("x"))), InvalidCastError);
    // Unlike a static member, this one needs an object, so an empty Instance is refused.
    EXPECT_THROW(readOnly.GetValue(Instance{}), std::invalid_argument);
    // A plain Gauge is a base object and not a Meter, so a property declared by Meter must refuse
    // it.
    Gauge gauge;
    EXPECT_THROW(readOnly.GetValue(Instance{&gauge, type->base()}), InvalidCastError);  // not a Meter
    // Covers the two refused Add calls: neither got as far as the method body.
    EXPECT_EQ(meter.calls, 0);
}

TEST_F(ReflectionUtilityTest, MemberTypesAndMarks) {
    EXPECT_EQ(ReflectionUtility::GetMemberInfoType(&Member("label")), ValueKind::String);
    EXPECT_EQ(ReflectionUtility::GetMemberInfoType(&Member("doubled")), ValueKind::Int);
    EXPECT_THROW(ReflectionUtility::GetMemberInfoType(&Method("Poke")), NotImplementedError);
    EXPECT_THROW(ReflectionUtility::GetMemberInfoType(&type->events().front()), NotImplementedError);

    std::vector<const engine::reflect::MemberInfo*> members;
    for (const auto& m : type->members()) members.push_back(&m);
    auto marked = ReflectionUtility::FilterWithAttribute<Mark>(members);  // derived marks count
    // ASSERT stops the test here on a wrong size, before the elements are indexed.
    ASSERT_EQ(marked.size(), 2u);
    EXPECT_EQ(marked[0]->name, "count");
    EXPECT_EQ(marked[1]->name, "doubled");
    // Only count carries a SpecialMark; the plain Mark on doubled is of the base type and does not
    // match.
    EXPECT_EQ(ReflectionUtility::FilterWithAttribute<SpecialMark>(members).size(), 1u);
    std::vector<AnyMember> any{&Member("label"), &Method("Poke")};
    // The variants compare by alternative and pointer, so this also checks that the result refers
    // to the same registered entry.
    EXPECT_EQ(ReflectionUtility::FilterWithAttribute<OtherMark>(any), std::vector<AnyMember>{&Member("label")});
}

TEST_F(ReflectionUtilityTest, ValuesWithATypeCheck) {
    GetValueResult r = ReflectionUtility::TryGetValue<std::string>(&Member("label"), Of(meter));
    EXPECT_TRUE(r.hasValue);
    EXPECT_EQ(r.value, Value(std::string("meter")));
    // The read itself succeeds, but an int is not converted to a string, so the result has no
    // value and stays none.
    r = ReflectionUtility::TryGetValue<std::string>(&Member("count"), Of(meter));
    EXPECT_FALSE(r.hasValue);
    EXPECT_EQ(r.value, Value());
    int count = 0;
    // T is deduced as int from the output argument.
    EXPECT_TRUE(ReflectionUtility::TryGetValue(&Member("doubled"), Of(meter), count));
    EXPECT_EQ(count, 6);
    EXPECT_EQ(ReflectionUtility::GetValue<int>(&Member("count"), Of(meter)), 3);
    EXPECT_THROW(ReflectionUtility::GetValue<std::string>(&Member("count"), Of(meter)), NotImplementedError);
    // A method is neither field nor property: no value, where it used to report one.
    EXPECT_FALSE(ReflectionUtility::TryGetValue<Value>(&Method("Poke"), Of(meter)).hasValue);
    EXPECT_THROW(ReflectionUtility::GetValue<Value>(&type->events().front(), Of(meter)), NotImplementedError);
    // sink has no getter, so the read fails before its type is even compared.
    EXPECT_FALSE(ReflectionUtility::TryGetValue<float>(&Member("sink"), Of(meter)).hasValue);
}

// A factory that looks up another accessor in the same cache while it builds one.
class NestingFactory : public ICacheFactory<MemberKey, AccessorPtr> {
public:
    explicit NestingFactory(const engine::reflect::MemberInfo* other) : other_(other) {}
    AccessorPtr Create(const MemberKey& key) override {
        // Counted before anything can throw, so failed builds are included.
        ++made;
        // Ends the nesting: building the other member looks nothing up, so the inner call returns
        // without recursing again.
        if (key == other_) return std::make_shared<FieldAccessor>(*key);
        ReflectorCaches::FieldAccessorCache()->Get(other_);
        // Thrown after the nested lookup, so the other accessor is already stored when this build
        // fails.
        if (fail) throw std::runtime_error("cannot build");
        return std::make_shared<FieldAccessor>(*key);
    }
    int made = 0;
    bool fail = false;

private:
    const engine::reflect::MemberInfo* other_;
};

TEST_F(ReflectionUtilityTest, ReplacedFactoryMayReadTheCacheAndFailuresStoreNothing) {
    // Factory and cache are global, so the factory is kept here and put back at the end for the
    // other tests.
    const auto saved = CacheFactories::FieldAccessorFactory();
    // Starts with an empty cache; an accessor left by an earlier test would keep the new factory
    // from being called.
    ReflectorCaches::SetFieldAccessorCache(std::make_shared<FieldAccessorCache>());
    auto factory = std::make_shared<NestingFactory>(&Member("label"));
    CacheFactories::SetFieldAccessorFactory(factory);

    factory->fail = true;
    // The failed try makes two Create calls, one for count and one for the nested label; the retry
    // below adds a third.
    EXPECT_THROW(ReflectorCaches::FieldAccessorCache()->Get(&Member("count")), std::runtime_error);
    factory->fail = false;
    auto count = ReflectorCaches::FieldAccessorCache()->Get(&Member("count"));  // no deadlock
    EXPECT_EQ(count->GetValue(Of(meter)), Value(3));
    EXPECT_EQ(ReflectorCaches::FieldAccessorCache()->Get(&Member("count")), count);
    // "label" was built with the first try and kept; "count" failed once and was built again.
    EXPECT_EQ(factory->made, 3);

    CacheFactories::SetFieldAccessorFactory(saved);
    // Drops the accessors made by the test factory, so later lookups build with the restored one.
    ReflectorCaches::SetFieldAccessorCache(std::make_shared<FieldAccessorCache>());
}

TEST_F(ReflectionUtilityTest, ThreadsShareOneAccessorPerMember) {
    // A private, empty cache lets the threads compete to build the first accessors.
    auto cache = std::make_shared<PropertyAccessorCache>();
    // Each thread writes only its own slot, so the vector needs no lock; it is read after the
    // joins.
    std::vector<AccessorPtr> seen(8);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&, i] {
            // The last round has k = 199, which is odd, so each slot ends with the accessor of
            // "name".
            for (int k = 0; k < 200; ++k) seen[i] = cache->Get(&Member(k % 2 ? "name" : "doubled"));
        });
    for (auto& t : threads) t.join();
    for (const auto& a : seen) EXPECT_EQ(a, cache->Get(&Member("name")));
}

}  // namespace
}  // namespace ZelkorGames
