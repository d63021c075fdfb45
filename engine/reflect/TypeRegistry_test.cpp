/*
 * Exercises the type registry from registration to lookup and use, and checks the texts that
 * values are stored as. The fixture's tests share one set of types in the global registry, find
 * members by name and then act through the pointer returned with the member. The builder test
 * registers a type of its own and reads members by index, so registration order matters there. The
 * remaining tests call the number, vector and colour functions directly and need no registered
 * types.
 */
#include "engine/reflect/TypeRegistry.h"

#include <clocale>
#include <gtest/gtest.h>

namespace engine::reflect {
namespace {

enum class Mode { Off = 0, On = 1 };
enum class Bits { A = 1, B = 2, C = 4 };

struct Base {
    virtual ~Base() = default;
    float speed = 1.f;
};
struct Other {
    virtual ~Other() = default;
    int pad = 7;
};
// Other comes first, so on common ABIs the Base part sits at a non-zero offset inside a Thing. A
// pointer handed on without the proper cast would read pad where speed is expected, and the checks
// on speed and link would fail.
struct Thing : Other, Base {
    std::string label = "x";
    Mode mode = Mode::Off;
    Color tint = Color::White();
    int clicks = 0;
    std::function<void()> clicked;
    Base* link = nullptr;
};

void RegisterTestTypes() {
    auto& r = TypeRegistry::Global();
    r.RegisterEnum<Mode>("test::Mode", {{"Off", 0}, {"On", 1}});
    // The trailing true is what the later check on enumInfo()->flags reads back.
    r.RegisterEnum<Bits>("test::Bits", {{"A", 1}, {"B", 2}, {"C", 4}}, true);
    r.Register<Base>("test::Base").Field("speed", &Base::speed);
    r.Register<Thing>("test::Thing")
        .Base<Base>()
        .Factory()
        .Field("label", &Thing::label)
        .Field("mode", &Thing::mode)
        .Field("link", &Thing::link)
        .Property<Color>("tint", [](Thing& t) { return t.tint; }, [](Thing& t, Color c) { t.tint = c; })
        .Event("clicked",
               [](Thing& t, std::function<void()> f) -> Unsubscribe {
                   // There is a single handler slot, so a second subscription replaces the first.
                   // The returned function holds t by reference and must be called while that
                   // Thing is still alive.
                   t.clicked = std::move(f);
                   return [&t] { t.clicked = nullptr; };
               })
        .Method("Click", {}, [](Thing& t, const std::vector<Value>&) { ++t.clicks; });
}

class ReflectTest : public ::testing::Test {
protected:
    void SetUp() override { ENGINE_REFLECT_ONCE(RegisterTestTypes); }
};

TEST_F(ReflectTest, MembersOfBaseReachedThroughUpCast) {
    Thing thing;
    auto& r = TypeRegistry::Global();
    // The static type here is Other, which is not registered. Getting test::Thing back shows that
    // the lookup follows the object's dynamic type.
    Instance inst = r.Of(static_cast<Other*>(&thing));
    ASSERT_TRUE(inst);
    EXPECT_EQ(inst.type->fullName(), "test::Thing");
    // speed is declared in Base, so the setter needs the address that comes back with the field,
    // not inst.ptr, which stands for the whole Thing.
    auto [speed, at] = inst.type->FindField(inst.ptr, "speed");
    ASSERT_NE(speed, nullptr);
    EXPECT_TRUE(speed->set(at, Value(4)));  // int widens to float
    EXPECT_FLOAT_EQ(thing.speed, 4.f);
    auto [mode, mp] = inst.type->FindField(inst.ptr, "mode");
    EXPECT_TRUE(mode->set(mp, Value(EnumValue{"test::Mode", 1})));
    EXPECT_EQ(thing.mode, Mode::On);
    // A string is refused even when it spells one of the enum's names.
    EXPECT_FALSE(mode->set(mp, Value(std::string("On"))));
    EXPECT_EQ(inst.type->FindField(inst.ptr, "tint").first, nullptr);  // a property, not a field
    auto [tint, tp] = inst.type->FindProperty(inst.ptr, "tint");
    EXPECT_TRUE(tint->set(tp, Value(Color{1, 0, 0, 0.5f})));
    EXPECT_EQ(thing.tint, (Color{1, 0, 0, 0.5f}));
}

TEST_F(ReflectTest, ObjectReferencesEventsAndMethods) {
    Thing thing, target;
    const TypeInfo* t = TypeRegistry::Global().Find("test::Thing");
    auto [link, lp] = t->FindField(&thing, "link");
    // The value is made from a Thing* but the field is a Base*, so the stored pointer has to be
    // shifted to target's Base part.
    EXPECT_TRUE(link->set(lp, ValueTraits<Thing*>::To(&target)));
    EXPECT_EQ(thing.link, static_cast<Base*>(&target));
    EXPECT_TRUE(link->set(lp, Value(ObjectRef{})));
    EXPECT_EQ(thing.link, nullptr);

    auto [ev, ep] = t->FindEvent(&thing, "clicked");
    int fired = 0;
    Unsubscribe off = ev->subscribe(ep, [&] { ++fired; });
    thing.clicked();
    EXPECT_EQ(fired, 1);
    off();
    EXPECT_FALSE(thing.clicked);

    auto [m, mp] = t->FindMethod(&thing, "click");  // names ignore letter case
    ASSERT_NE(m, nullptr);
    m->invoke(mp, {});
    EXPECT_EQ(thing.clicks, 1);
    auto made = t->Create();
    EXPECT_EQ(static_cast<Thing*>(made.get())->label, "x");
    EXPECT_TRUE(TypeRegistry::Global().Find("test::Bits")->enumInfo()->flags);
    // Enum names are matched with their letter case, unlike member names: "on" does not find "On".
    EXPECT_EQ(TypeRegistry::Global().Find("test::Mode")->enumInfo()->ValueOf("on"), std::nullopt);
}

struct Marked : Attribute {};

struct Counter {
    int value = 2;
    static inline int made = 0;
};

TEST(TypeBuilderTest, ResultsStaticMembersAccessorsAndMarks) {
    auto& r = TypeRegistry::Global();
    ENGINE_REFLECT_ONCE([] {
        TypeRegistry::Global()
            .Register<Counter>("test::Counter")
            .Marked(std::make_shared<Marked>())
            .Property<int>("twice", [](Counter& c) { return c.value * 2; })
            .With(std::make_shared<Marked>())
            .Property<int>("sink", {}, [](Counter& c, int v) { c.value = v; })
            .StaticProperty<int>("made", [] { return Counter::made; })
            .Function<int>("Plus", {ValueKind::Int}, [](Counter& c, const std::vector<Value>& a) { return c.value + std::get<int>(a[0]); })
            .StaticMethod("Make", {}, [](const std::vector<Value>&) { ++Counter::made; });
    });
    const TypeInfo* t = r.Find("test::Counter");
    ASSERT_NE(t, nullptr);
    Counter c;
    const auto& members = t->members();
    // Members keep their registration order: 0 is twice with only a getter, 1 is sink with only a
    // setter, 2 is the static made.
    EXPECT_TRUE(members[0].canRead);
    EXPECT_FALSE(members[0].canWrite);
    EXPECT_FALSE(members[0].set(&c, Value(1)));
    EXPECT_FALSE(members[1].canRead);
    EXPECT_EQ(members[1].get(&c), Value());  // write-only: reads as none
    EXPECT_TRUE(members[1].set(&c, Value(5)));
    EXPECT_EQ(c.value, 5);
    EXPECT_TRUE(members[2].isStatic);
    EXPECT_EQ(members[2].declaringType, t);

    auto [plus, at] = t->FindMethod(&c, "plus");
    EXPECT_EQ(plus->returnKind, ValueKind::Int);
    // sink stored 5 in value above, so Plus with 1 gives 6.
    EXPECT_EQ(plus->call(at, {Value(1)}), Value(6));
    auto [make, mp] = t->FindMethod(&c, "Make");
    EXPECT_TRUE(make->isStatic);
    EXPECT_EQ(make->call(nullptr, {}), Value());
    // call and invoke each run Make once, which takes made from 0 to 2. A static method needs no
    // instance, hence the null pointers.
    make->invoke(nullptr, {});
    EXPECT_EQ(Counter::made, 2);

    // Marks land on the type and on the member registered before them.
    EXPECT_EQ(t->attributes().size(), 1u);
    EXPECT_EQ(members[0].attributes.size(), 1u);
    EXPECT_TRUE(members[1].attributes.empty());
}

TEST(ValueTextTest, VectorAndNumberTextsIgnoreLocale) {
    // A locale with a decimal comma must not change stored texts.
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    // Copied because a later setlocale call may overwrite the string that the returned pointer
    // refers to.
    std::string saved = old ? old : "C";
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    EXPECT_EQ(Vector3ToString({1.f, -2.5f, 0.f}), "(1.000, -2.500, 0.000)");
    EXPECT_EQ(Vector2ToString({0.5f, 1.f}), "(0.500, 1.000, 0.000)");
    EXPECT_EQ(FormatFloat(0.25f), "0.25");
    EXPECT_EQ(ParseFloat(" 1.5 "), 1.5f);
    // The locale belongs to the whole process, so it is put back before other tests run.
    std::setlocale(LC_NUMERIC, saved.c_str());

    // A 2-vector uses the first two parts and ignores the third, so its own three-part text reads
    // back.
    EXPECT_EQ(StringToVector2("(10.000, 20.000, 0.000)"), (Vector2{10, 20}));
    EXPECT_EQ(StringToVector2("10,20"), (Vector2{10, 20}));
    EXPECT_EQ(StringToVector3("(1, 2)"), std::nullopt);
    EXPECT_EQ(ParseBool("  TRUE "), true);
    EXPECT_EQ(ParseInt("12x"), std::nullopt);
}

TEST(ValueTextTest, Colours) {
    // 0.5 * 255 is 127.5, which rounds to 128, or 80 in hex. Reading that text back therefore
    // gives 128/255 and not exactly 0.5.
    EXPECT_EQ(ColorToHex({1.f, 0.f, 0.f, 0.5f}), "FF000080");
    struct Case {
        const char* text;
        std::optional<Color> want;
    } cases[] = {
        {"#FF000080", Color{1, 0, 0, 128 / 255.f}},
        {"#F00", Color{1, 0, 0, 1}},
        {"#00FF00", Color{0, 1, 0, 1}},
        {"#0F08", Color{0, 1, 0, 136 / 255.f}},
        {"red", Color{1, 0, 0, 1}},
        {"#GG0000", std::nullopt},
        {"#12345", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseHtmlColor(c.text), c.want) << c.text;
}

}  // namespace
}  // namespace engine::reflect
