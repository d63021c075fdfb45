// Text fields: typing and the edit keys at the caret, whole UTF-8 characters, the character limit, lines,
// focus by tap and the events.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/testing/PointerCanvasTest.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasUpdateRegistry.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/PointerInputModule.h"
#include "engine/ui/Screen.h"

namespace engine::ui {
namespace {

// One thing typed: a piece of text, or an edit key.
struct Typed {
    // A null text means that key counts; otherwise key is ignored.
    const char* text = nullptr;
    EditKey key = EditKey::Backspace;
};
Typed T(const char* text) { return {text, EditKey::Backspace}; }
Typed K(EditKey key) { return {nullptr, key}; }

class InputFieldTest : public testing::PointerCanvasTest {
protected:
    void SetUp() override {
        // The centre of this resolution, 540 by 960, is the default place of a field and the
        // origin for the offsets below.
        Screen::SetResolution(1080, 1920);
        PointerCanvasTest::SetUp();
    }
    // A 600 x 100 field at `centre` with its text and placeholder, as the report form has them.
    InputField* MakeField(const char* name, Vector2 centre = {540.f, 960.f}) {
        GameObject* go = world.CreateGameObject(name, root->transform());
        RectTransform* rt = EnsureRectTransform(*go);
        rt->SetSizeDelta({600.f, 100.f});
        // Centre anchors are assumed in this conversion from screen to anchored position: a field
        // at {540, 1200} gets {0, 240}.
        rt->SetAnchoredPosition(centre - Vector2{540.f, 960.f});
        go->AddComponent<Image>();
        auto child = [&](const char* n) {
            GameObject* c = world.CreateGameObject(n, go->transform());
            RectTransform* crt = EnsureRectTransform(*c);
            // Anchors from 0 to 1 with a zero size delta stretch the child over the whole field.
            crt->SetAnchorMin({0.f, 0.f});
            crt->SetAnchorMax({1.f, 1.f});
            crt->SetSizeDelta({0.f, 0.f});
            auto* t = c->AddComponent<Text>();
            // Keeps the two texts out of the raycast, so that a tap lands on the field's own
            // image.
            t->SetRaycastTarget(false);
            return t;
        };
        Text* text = child("Text");
        Text* hint = child("Placeholder");
        hint->SetText("Type here");
        auto* field = go->AddComponent<InputField>();
        field->textComponent = text;
        field->placeholder = hint;
        return field;
    }
    void Type(const std::vector<Typed>& typed) {
        // Everything is queued first and one frame takes it, so a case also checks the order of
        // events within a frame.
        for (const Typed& t : typed) {
            if (t.text)
                Input::FeedText(t.text);
            else
                Input::FeedEditKey(t.key);
        }
        Frame();
    }
    void Tap(Vector2 at) {
        // Down and up at the same point make a click. The down matters by itself too: a focused
        // field elsewhere ends its edit on a touch that begins outside its rect.
        Touch(PointerPhase::Down, at);
        Touch(PointerPhase::Up, at);
    }
};

TEST_F(InputFieldTest, TypingAndEditKeysWorkAtTheCaretOnWholeCharacters) {
    using E = EditKey;
    // A limit of 0 means none, and caret is the expected place in characters, not bytes. In the
    // case that runs past both ends, three Lefts stop at 0, "0" moves the caret to 1, four Rights
    // stop at 3, and "9" leaves it at 4.
    const struct {
        const char* name;
        const char* start;
        int limit;
        std::vector<Typed> typed;
        const char* want;
        int caret;
    } cases[] = {
        {"typed text goes in at the end", "", 0, {T("ab"), T("c")}, "abc", 3},
        {"the caret moves left and text goes in there", "abc", 0, {K(E::Left), K(E::Left), T("X")}, "aXbc", 2},
        {"home and end", "abc", 0, {K(E::Home), T("<"), K(E::End), T(">")}, "<abc>", 5},
        {"left stops at the start, right at the end", "ab", 0, {K(E::Left), K(E::Left), K(E::Left), T("0"), K(E::Right), K(E::Right), K(E::Right), K(E::Right), T("9")}, "0ab9", 4},
        {"backspace removes one two-byte character", "caf\xC3\xA9", 0, {K(E::Backspace)}, "caf", 3},
        {"backspace removes one three-byte character", "\xE6\x97\xA5\xE6\x9C\xAC", 0, {K(E::Backspace)}, "\xE6\x97\xA5", 1},
        {"backspace removes one four-byte character", "a\xF0\x9F\x8E\xB5", 0, {K(E::Backspace)}, "a", 1},
        {"backspace in the middle of multi-byte text", "\xC3\xA9\xE6\x97\xA5\xF0\x9F\x8E\xB5", 0, {K(E::Left), K(E::Backspace)}, "\xC3\xA9\xF0\x9F\x8E\xB5", 1},
        {"backspace at the start does nothing", "ab", 0, {K(E::Home), K(E::Backspace)}, "ab", 0},
        {"delete removes the character after the caret", "a\xE6\x97\xA5z", 0, {K(E::Home), K(E::Right), K(E::Delete)}, "az", 1},
        {"delete at the end does nothing", "ab", 0, {K(E::Delete)}, "ab", 2},
        {"caret steps over a multi-byte character as one", "\xE6\x97\xA5\xE6\x9C\xAC", 0, {K(E::Left), T("x")}, "\xE6\x97\xA5x\xE6\x9C\xAC", 2},
        {"typing past the limit is cut", "abc", 5, {T("defgh")}, "abcde", 5},
        {"the limit counts characters, not bytes", "", 3, {T("\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x81\xA7")}, "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E", 3},
        {"a full field takes a character again after a backspace", "abc", 3, {T("d"), K(E::Backspace), T("xy")}, "abx", 3},
        {"typed tags stay text", "", 0, {T("<b>hi</b>")}, "<b>hi</b>", 9},
        {"a single line keeps no line break from a paste", "", 0, {T("a\nb")}, "ab", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        InputField* field = MakeField("field");
        // The limit is set before the start text, so that text would be cut as well if it were
        // longer.
        field->SetCharacterLimit(c.limit);
        field->SetText(c.start);
        Frame();
        field->ActivateInputField();
        // Focusing puts the caret at the end, which is where the key sequences in the table start
        // from.
        EXPECT_EQ(field->caretPosition(), field->length());
        Type(c.typed);
        EXPECT_EQ(field->text(), c.want);
        EXPECT_EQ(field->caretPosition(), c.caret);
        // The shown text is the value with the caret's bar at its place, never read as rich text.
        std::string shown = c.want;
        // Finds the caret's byte offset without the field's own code: each round takes a start
        // byte and then its continuation bytes. With "caf" and a two-byte character, caret 4 would
        // give offset 5.
        std::size_t at = 0;
        for (int i = 0; i < c.caret; ++i) {
            ++at;
            while (at < shown.size() && (static_cast<unsigned char>(shown[at]) & 0xC0) == 0x80) ++at;
        }
        shown.insert(at, InputField::kCaret);
        EXPECT_EQ(field->textComponent->text(), shown);
        EXPECT_FALSE(field->textComponent->supportRichText);
        // The cases share one world, so the field goes before the next one is made at the same
        // place.
        world.Destroy(field->gameObject());
        Frame();
    }
}

TEST_F(InputFieldTest, EnterEndsASingleLineAndBreaksAMultiLineField) {
    InputField* single = MakeField("single");
    // Both lists gather the values in the order raised, which shows how often an event came as
    // well as what it carried.
    std::vector<std::string> ended, changed;
    auto c1 = single->onEndEdit.Connect([&](std::string s) { ended.push_back(s); });
    auto c2 = single->onValueChanged.Connect([&](std::string s) { changed.push_back(s); });
    single->ActivateInputField();
    // What follows Enter in the same frame is no longer typed into the field.
    Type({T("ok"), K(EditKey::Enter), T("lost")});
    EXPECT_FALSE(single->isFocused());
    EXPECT_EQ(single->text(), "ok");
    EXPECT_EQ(ended, std::vector<std::string>{"ok"});
    // One change for the typed piece: Enter raises none in a single line, and the text after it is
    // not applied.
    EXPECT_EQ(changed, std::vector<std::string>{"ok"});
    EXPECT_EQ(single->textComponent->text(), "ok");  // no caret once the edit ended

    InputField* multi = MakeField("multi", {540.f, 600.f});
    multi->lineType = InputField::LineType::MultiLineNewline;
    // The first four entries fill the limit with "a", a break, "b" and a break, so the third Enter
    // finds no room and is dropped.
    multi->SetCharacterLimit(4);
    multi->ActivateInputField();
    Type({T("a"), K(EditKey::Enter), T("b"), K(EditKey::Enter), K(EditKey::Enter)});
    EXPECT_TRUE(multi->isFocused());
    EXPECT_EQ(multi->text(), "a\nb\n");  // a line break is a character of the limit
    // Two backspaces remove the last break and the "b", leaving "a" and a break for the "c" to
    // follow.
    Type({K(EditKey::Backspace), K(EditKey::Backspace), T("c")});
    EXPECT_EQ(multi->text(), "a\nc");
}

TEST_F(InputFieldTest, ATapFocusesOneFieldAtATimeAndATapElsewhereEndsTheEdit) {
    // Each field is 100 high, so this one covers y 1150 to 1250 and the next 650 to 750; a tap on
    // one is outside the other.
    InputField* a = MakeField("a", {540.f, 1200.f});
    InputField* b = MakeField("b", {540.f, 700.f});
    std::vector<std::string> endedA;
    auto c = a->onEndEdit.Connect([&](std::string s) { endedA.push_back(s); });
    Frame();
    EXPECT_TRUE(a->placeholder->enabled());  // empty and not focused: the hint shows

    Tap({540.f, 1200.f});
    EXPECT_TRUE(a->isFocused());
    EXPECT_EQ(InputField::focused(), a);
    EXPECT_FALSE(a->placeholder->enabled());
    Type({T("first")});

    Tap({540.f, 700.f});
    EXPECT_FALSE(a->isFocused());
    EXPECT_TRUE(b->isFocused());
    // The list has a single entry although both the touch outside and the change of selection can
    // end the edit.
    EXPECT_EQ(endedA, std::vector<std::string>{"first"});
    Type({T("second")});
    EXPECT_EQ(a->text(), "first");
    EXPECT_EQ(b->text(), "second");

    // The fields start at x 240, so this point is outside both.
    Tap({100.f, 100.f});  // on nothing at all
    EXPECT_FALSE(b->isFocused());
    EXPECT_EQ(InputField::focused(), nullptr);
    // With no field focused, typed text changes neither value.
    Type({T("nobody")});
    EXPECT_EQ(a->text(), "first");
    EXPECT_EQ(b->text(), "second");

    // A field that can't be used takes no focus, and loses it when it stops being usable.
    b->SetInteractable(false);
    Tap({540.f, 700.f});
    EXPECT_FALSE(b->isFocused());
    Tap({540.f, 1200.f});
    ASSERT_TRUE(a->isFocused());
    a->SetInteractable(false);
    // Update checks whether the field is usable before it reads the typed text, so the "x" is
    // dropped along with the focus.
    Type({T("x")});
    EXPECT_FALSE(a->isFocused());
    EXPECT_EQ(a->text(), "first");
}

TEST_F(InputFieldTest, SetTextCutsToTheLimitAndRaisesAChangeOnlyWhenAsked) {
    InputField* field = MakeField("field");
    std::vector<std::string> changed;
    auto c = field->onValueChanged.Connect([&](std::string s) { changed.push_back(s); });
    field->SetCharacterLimit(4);
    // The four characters kept take six bytes, since each accented letter has two; a cut by bytes
    // would end sooner.
    field->SetText("\xC3\xA9t\xC3\xA9 long");
    EXPECT_EQ(field->text(), "\xC3\xA9t\xC3\xA9 ");
    field->SetText("\xC3\xA9t\xC3\xA9 ");  // the same: no change
    // The stray byte is dropped, and the change from the longer text to "ab" stays out of the list
    // below.
    field->SetTextWithoutNotify("ab\xFF");
    EXPECT_EQ(field->text(), "ab");
    // Cutting through the limit notifies like SetText, which gives the second entry, "a".
    field->SetCharacterLimit(1);  // a lower limit cuts what is there
    EXPECT_EQ(field->text(), "a");
    EXPECT_EQ(changed, (std::vector<std::string>{"\xC3\xA9t\xC3\xA9 ", "a"}));
    EXPECT_EQ(field->textComponent->text(), "a");
    EXPECT_FALSE(field->placeholder->enabled());
    // The field was never focused, so an empty value is enough to bring the placeholder back.
    field->SetText("");
    EXPECT_TRUE(field->placeholder->enabled());
}

}  // namespace
}  // namespace engine::ui
