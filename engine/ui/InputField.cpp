/*
 * Edits a UTF-8 value at a caret and keeps the shown text and the placeholder in step with it.
 * Whole values come in through Assign and typed pieces through Insert; both clean the input and
 * cut it to the character limit, while the edit keys change the text in Apply. The caret is stored
 * in bytes and has to stay on a character boundary, so callers' character positions are converted
 * on the way in and out. One static reference holds the focused field, and Update feeds that field
 * the frame's input until its edit ends.
 */
#include "engine/ui/InputField.h"

#include <algorithm>

#include "engine/core/Utf8.h"

namespace engine::ui {

namespace {

// Well-formed characters of `value` only; line breaks kept only where the field has lines.
std::string Clean(std::string_view value, bool multiLine) {
    std::string out;
    out.reserve(value.size());
    for (std::size_t i = 0; i < value.size();) {
        const std::size_t len = Utf8SequenceLength(value, i);
        // A length of 0 means no character starts here: one byte is skipped and reading resumes at
        // the next, so "ab" followed by a stray 0xFF gives "ab".
        if (len == 0) {
            ++i;
            continue;
        }
        const auto c = static_cast<unsigned char>(value[i]);
        // Tabs and carriage returns count as control characters, so a pasted "a\r\nb" becomes
        // "a\nb" in a multi-line field and "ab" in a single line.
        const bool control = len == 1 && (c < 0x20 || c == 0x7F) && !(multiLine && c == '\n');
        if (!control) out.append(value.substr(i, len));
        i += len;
    }
    return out;
}

// Counts the bytes that start a character; continuation bytes have the form 10xxxxxx and are
// passed over.
int CountCharacters(std::string_view s) {
    int n = 0;
    for (std::size_t i = 0; i < s.size(); ++i)
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) ++n;
    return n;
}

// The byte offset of character `index` (the end when past it).
std::size_t OffsetOf(std::string_view s, int index) {
    if (index <= 0) return 0;
    int n = 0;
    for (std::size_t i = 0; i < s.size(); ++i)
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80 && n++ == index) return i;
    return s.size();
}

}  // namespace

// The events are not copied and focused_ stays false, so the copy of a field in the middle of an
// edit is not being edited itself.
InputField::InputField(const InputField& o)
    : Cloneable<InputField, Selectable>(o),
      textComponent(o.textComponent),
      placeholder(o.placeholder),
      lineType(o.lineType),
      text_(o.text_),
      caret_(o.caret_),
      characterLimit_(o.characterLimit_) {}

InputField::~InputField() {
    // Only the focused field clears the shared reference; destroying another one leaves the
    // current edit alone.
    if (focused_ref_.get() == this) focused_ref_ = {};
}

void InputField::SetCharacterLimit(int limit) {
    characterLimit_ = std::max(0, limit);
    Assign(text_, true);
}

void InputField::SetText(std::string value) { Assign(std::move(value), true); }
void InputField::SetTextWithoutNotify(std::string value) { Assign(std::move(value), false); }

void InputField::Assign(std::string value, bool notify) {
    std::string clean = Clean(value, lineType == LineType::MultiLineNewline);
    if (characterLimit_ > 0) clean.resize(OffsetOf(clean, characterLimit_));
    const bool changed = clean != text_;
    // Taken in characters while the old text is still there: its byte offset could fall inside a
    // character of the new text.
    const int caret = caretPosition();
    text_ = std::move(clean);
    caret_ = OffsetOf(text_, caret);
    Refresh();
    // Raised last, so a listener that reads the field finds the new value, caret and shown text.
    if (changed && notify) onValueChanged.Invoke(text_);
}

int InputField::caretPosition() const { return CountCharacters(std::string_view(text_).substr(0, caret_)); }
void InputField::SetCaretPosition(int characters) {
    caret_ = OffsetOf(text_, characters);
    Refresh();
}
int InputField::length() const { return CountCharacters(text_); }

std::size_t InputField::PreviousBoundary(std::size_t at) const {
    if (at == 0) return 0;
    // After "a" and a three-byte character, offset 4 steps back over two continuation bytes and
    // gives 1.
    std::size_t i = at - 1;
    while (i > 0 && (static_cast<unsigned char>(text_[i]) & 0xC0) == 0x80) --i;
    return i;
}

std::size_t InputField::NextBoundary(std::size_t at) const {
    if (at >= text_.size()) return text_.size();
    std::size_t i = at + 1;
    while (i < text_.size() && (static_cast<unsigned char>(text_[i]) & 0xC0) == 0x80) ++i;
    return i;
}

void InputField::ActivateInputField() {
    if (focused_ || !isActiveAndEnabled() || !IsInteractable()) return;
    // The other field ends first: its onEndEdit runs, and it clears the shared reference before
    // this field takes it.
    if (InputField* other = focused_ref_.get(); other && other != this) other->DeactivateInputField();
    focused_ = true;
    focused_ref_ = Ref<InputField>(this);
    caret_ = text_.size();
    if (EventSystem* es = EventSystem::current(); es && es->currentSelectedGameObject() != gameObject()) Select();
    Refresh();
}

void InputField::DeactivateInputField() {
    // Enter, a tap elsewhere and a deselection can all reach this for the same edit; the early
    // return keeps onEndEdit to one call.
    if (!focused_) return;
    focused_ = false;
    if (focused_ref_.get() == this) focused_ref_ = {};
    Refresh();
    onEndEdit.Invoke(text_);
}

void InputField::Insert(std::string_view typed) {
    std::string piece = Clean(typed, lineType == LineType::MultiLineNewline);
    if (characterLimit_ > 0) {
        // With a limit of 5 and "abc" in the field there is room for 2, so typing "defgh" inserts
        // "de".
        const int room = characterLimit_ - length();
        if (room <= 0) return;
        piece.resize(OffsetOf(piece, room));
    }
    if (piece.empty()) return;
    text_.insert(caret_, piece);
    caret_ += piece.size();
    Changed();
}

void InputField::Changed() {
    Refresh();
    onValueChanged.Invoke(text_);
}

void InputField::Apply(const TextInputEvent& e) {
    if (e.kind == TextInputEvent::Kind::Text) {
        Insert(e.text);
        return;
    }
    switch (e.key) {
        case EditKey::Backspace:
            if (caret_ == 0) return;
            {
                const std::size_t from = PreviousBoundary(caret_);
                text_.erase(from, caret_ - from);
                caret_ = from;
            }
            Changed();
            return;
        case EditKey::Delete:
            if (caret_ >= text_.size()) return;
            // The caret stays put, as the text after the removed character moves up to its offset.
            text_.erase(caret_, NextBoundary(caret_) - caret_);
            Changed();
            return;
        case EditKey::Enter:
            // The line break goes through Insert, so a field at its limit ignores it.
            if (lineType == LineType::MultiLineNewline)
                Insert("\n");
            else
                DeactivateInputField();
            return;
        case EditKey::Left: caret_ = PreviousBoundary(caret_); break;
        case EditKey::Right: caret_ = NextBoundary(caret_); break;
        case EditKey::Home: caret_ = 0; break;
        case EditKey::End: caret_ = text_.size(); break;
    }
    Refresh();
}

void InputField::OnPointerClick(const PointerEventData&) { ActivateInputField(); }

void InputField::OnDeselect() {
    Selectable::OnDeselect();
    DeactivateInputField();
}

void InputField::OnEnable() {
    Selectable::OnEnable();
    Refresh();
}

void InputField::OnDisable() {
    DeactivateInputField();
    Selectable::OnDisable();
}

void InputField::Update() {
    Selectable::Update();
    if (!focused_) return;
    if (!IsInteractable()) {
        DeactivateInputField();
        return;
    }
    // A touch that goes down anywhere else ends the edit.
    auto* rect = dynamic_cast<RectTransform*>(transform());
    for (int i = 0; i < Input::touchCount(); ++i) {
        const Touch t = Input::GetTouch(i);
        if (t.phase == TouchPhase::Began && (!rect || !rect->worldRect().Contains(t.position))) {
            DeactivateInputField();
            return;
        }
    }
    for (const TextInputEvent& e : Input::textInput()) {
        if (!focused_) break;  // Enter ended the edit
        Apply(e);
    }
}

void InputField::Refresh() {
    if (Text* t = textComponent.get()) {
        t->supportRichText = false;
        std::string shown = text_;
        // The bar goes into a copy, so the value and the events carry none of it.
        if (focused_) shown.insert(caret_, kCaret);
        if (shown != t->text()) t->SetText(std::move(shown));
    }
    if (Graphic* p = placeholder.get()) {
        const bool show = text_.empty() && !focused_;
        if (p->enabled() != show) p->SetEnabled(show);
    }
}

}  // namespace engine::ui
