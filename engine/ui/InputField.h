#pragma once
// A text the player types into. A tap focuses it (one field at a time); while focused, the frame's typed text
// goes in at the caret and the edit keys edit it: Backspace and Delete remove one whole character, Left, Right,
// Home and End move the caret, Enter ends the edit of a single line and breaks the line of a multi-line field.
// A tap elsewhere, or another control taking the selection, ends the edit too.
//
// The text component shows the value as typed (its rich text is switched off, so a typed tag stays text) with
// the caret drawn as a bar at its place; the placeholder shows while the field is empty and not focused.
// Positions (caret, limit) count characters, i.e. Unicode code points; the value is always well-formed UTF-8.
#include <cstddef>
#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/input/Input.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

class InputField : public Cloneable<InputField, Selectable>, public IPointerClickHandler {
public:
    enum class LineType { SingleLine = 0, MultiLineNewline = 1 };
    // What marks the caret inside the shown text.
    static constexpr std::string_view kCaret = "|";

    InputField() = default;
    InputField(const InputField& o);
    ~InputField() override;

    Ref<Text> textComponent;
    Ref<Graphic> placeholder;
    LineType lineType = LineType::SingleLine;
    // The most characters the value holds; 0 for no limit. Typing past it is dropped, a longer value is cut.
    int characterLimit() const { return characterLimit_; }
    void SetCharacterLimit(int limit);

    const std::string& text() const { return text_; }
    // Replaces the value (cut to the limit, ill-formed bytes dropped); the caret stays where it was, or at the
    // end when the value got shorter than that. Raises onValueChanged when the value changed.
    void SetText(std::string value);
    void SetTextWithoutNotify(std::string value);

    // The caret as a character index, 0 to the value's length.
    int caretPosition() const;
    void SetCaretPosition(int characters);
    int length() const;

    bool isFocused() const { return focused_; }
    // Focuses the field (ends the edit of any other) with the caret at the end.
    void ActivateInputField();
    // Ends the edit: raises onEndEdit with the value.
    void DeactivateInputField();

    // One piece of typed text or one edit key, as the focused field applies it (Update feeds this frame's).
    void Apply(const TextInputEvent& e);

    Event<std::string> onValueChanged;
    Event<std::string> onEndEdit;

    void OnPointerClick(const PointerEventData&) override;
    void OnDeselect() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // The focused field, or null.
    static InputField* focused() { return focused_ref_.get(); }

private:
    void Assign(std::string value, bool notify);
    void Insert(std::string_view typed);
    void Changed();
    void Refresh();
    // Byte offsets of the characters before and after one at `at`.
    std::size_t PreviousBoundary(std::size_t at) const;
    std::size_t NextBoundary(std::size_t at) const;

    std::string text_;
    std::size_t caret_ = 0;  // bytes, always at a character boundary
    int characterLimit_ = 0;
    bool focused_ = false;
    static inline Ref<InputField> focused_ref_;
};

}  // namespace engine::ui
