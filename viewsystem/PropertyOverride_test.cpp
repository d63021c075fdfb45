/*
 * Checks both directions of the stored value format with tables of cases: text decoded by tag,
 * then values stored through SetValue and read back with GetValue. Two small enums, one plain and
 * one of flags, are registered in the global type registry first, as enum decoding looks types up
 * by name.
 */
#include "viewsystem/PropertyOverride.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"

namespace ZelkorGames::ViewSystem {
namespace {

using engine::reflect::EnumValue;
using engine::reflect::Value;
using S = PropertyOverride::S_Type;

enum class Style { Plain = 0, Bold = 1 };
// Left and Right occupy separate bits, so 5 means both together and has no member name of its own.
enum class Edge { None = 0, Left = 1, Right = 4 };

void RegisterEnums() {
    auto& r = engine::reflect::TypeRegistry::Global();
    r.RegisterEnum<Style>("vstest::Style", {{"Plain", 0}, {"Bold", 1}});
    // The final true marks the enum as flags, which makes SetValue choose _enumFlag and store a
    // number.
    r.RegisterEnum<Edge>("vstest::Edge", {{"None", 0}, {"Left", 1}, {"Right", 4}}, true);
}

TEST(PropertyOverrideTest, StoredTextsDecodeByType) {
    // Each test asks for the registration itself, so either can run alone or in any order.
    ENGINE_REFLECT_ONCE(RegisterEnums);
    engine::LogCapture log;
    struct Case {
        S type;
        const char* text;
        Value want;
    } cases[] = {
        {S::_bool, " true ", true},
        {S::_bool, "False", false},
        {S::_float, "0.5", 0.5f},
        {S::_int, "-12", -12},
        {S::_color, "FF000080", engine::Color{1, 0, 0, 128 / 255.f}},
        {S::_color, "not a colour", engine::Color{0, 0, 0, 1}},
        {S::_string, "abc", std::string("abc")},
        {S::_vector2, "(10.000, 20.000, 0.000)", engine::Vector2{10, 20}},
        {S::_vector2, "10,20", engine::Vector2{10, 20}},
        {S::_vector3, "(1.000, -2.500, 0.000)", engine::Vector3{1, -2.5f, 0}},
        {S::_enum, "vstest::Style,Bold", EnumValue{"vstest::Style", 1}},
        {S::_enumFlag, "vstest::Edge,5", EnumValue{"vstest::Edge", 5}},
        {S::_enumFlag, "vstest::Edge,x", EnumValue{"vstest::Edge", 0}},
        {S::_float, "1,5", Value{}},  // unreadable: none, and an error
        {S::_enum, "vstest::Style,bold", Value{}},
    };
    for (const auto& c : cases) EXPECT_EQ(PropertyOverride::ConvertFromStringValue(c.type, c.text), c.want) << c.text;
    // The two errors come from "1,5", where a comma is no decimal point, and from "bold", which
    // differs from the member Bold in case. The bad colour and the bad flag number fall back to
    // defaults without logging.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2);
}

TEST(PropertyOverrideTest, SetValuePicksTypeAndText) {
    ENGINE_REFLECT_ONCE(RegisterEnums);
    struct Case {
        Value value;
        S type;
        const char* text;
    } cases[] = {
        {Value{}, S::_objcetReferenct, ""},
        {7, S::_int, "7"},
        {0.25f, S::_float, "0.25"},
        {true, S::_bool, "True"},
        {std::string("hi"), S::_string, "hi"},
        {engine::Color{1, 0, 0, 1}, S::_color, "FF0000FF"},
        {engine::Vector2{0.5f, 1}, S::_vector2, "(0.500, 1.000, 0.000)"},
        {engine::Vector3{1, 2, 3}, S::_vector3, "(1.000, 2.000, 3.000)"},
        {EnumValue{"vstest::Style", 1}, S::_enum, "vstest::Style,Bold"},
        {EnumValue{"vstest::Edge", 5}, S::_enumFlag, "vstest::Edge,5"},
    };
    for (const auto& c : cases) {
        PropertyOverride p;
        p.SetValue(c.value);
        EXPECT_EQ(p.s_Type, c.type) << c.text;
        EXPECT_EQ(p.StringValue, c.text);
        // None is left out of the round trip because it comes back as an empty object reference.
        if (c.type != S::_objcetReferenct) {
            EXPECT_EQ(p.GetValue(), c.value) << c.text;  // round trip
        }
    }
}

}  // namespace
}  // namespace ZelkorGames::ViewSystem
