// What the player types reaches a text field as the window reports it: any bytes and any run of edit keys must
// leave the value well-formed UTF-8 within its limit, with the caret on a character inside it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Utf8.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static engine::World* world = [] {
        engine::Log::SetConsoleEnabled(false);
        return new engine::World();
    }();
    static engine::ui::InputField* field = [] {
        engine::GameObject* go = world->CreateGameObject("field");
        auto* f = go->AddComponent<engine::ui::InputField>();
        f->textComponent = world->CreateGameObject("text", go->transform())->AddComponent<engine::ui::Text>();
        return f;
    }();
    if (size < 2) return 0;
    using engine::ui::InputField;
    field->lineType = (data[0] & 1) ? InputField::LineType::MultiLineNewline : InputField::LineType::SingleLine;
    field->SetCharacterLimit(data[0] >> 1);  // 0 (none) to 127
    field->SetTextWithoutNotify("");
    field->ActivateInputField();
    // A byte below 7 is an edit key; otherwise a piece of text as long as the byte says, through the input's
    // own cleaning or straight into the field.
    for (std::size_t i = 1; i < size;) {
        const std::uint8_t op = data[i++];
        if (op < 7) {
            field->Apply({engine::TextInputEvent::Kind::Key, {}, static_cast<engine::EditKey>(op)});
            if (!field->isFocused()) field->ActivateInputField();
            continue;
        }
        const std::size_t n = std::min<std::size_t>(op % 16, size - i);
        std::string piece(reinterpret_cast<const char*>(data) + i, n);
        i += n;
        if (op & 0x80) {
            engine::Input::FeedText(piece);
            engine::Input::BeginFrame();
            for (const auto& e : engine::Input::textInput()) {
                if (!engine::IsUtf8(e.text)) std::abort();
                field->Apply(e);
            }
        } else {
            field->Apply({engine::TextInputEvent::Kind::Text, piece, engine::EditKey::Backspace});
        }
        const std::string& v = field->text();
        if (!engine::IsUtf8(v)) std::abort();
        if (field->characterLimit() > 0 && field->length() > field->characterLimit()) std::abort();
        if (field->caretPosition() < 0 || field->caretPosition() > field->length()) std::abort();
        if (field->textComponent->text().size() != v.size() + (field->isFocused() ? InputField::kCaret.size() : 0)) std::abort();
    }
    engine::Input::BeginFrame();
    return 0;
}
