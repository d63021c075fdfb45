#pragma once
// The rich-text tags of texts: <b>, <i>, <color=...>, <size=...>, <sprite=...>, <voffset=...>, <cspace=...>,
// <space=...>, <material=...>, <font=...>, <quad ...>, <br> (a line break) and their ends. Anything else between
// angle brackets stays text, and so does everything between <noparse> and </noparse> (the tags themselves are
// read and dropped).
// One reader serves the plain-text view of the model and the renderer's layout.
#include <optional>
#include <string>
#include <string_view>

namespace engine::ui {

struct RichTextToken {
    enum class Kind { Text, Tag };
    Kind kind = Kind::Text;
    std::string_view text;   // Text: the characters
    std::string_view name;   // Tag: the tag's name as written ("color", "sprite")
    std::string_view value;  // Tag: what follows "=" right after the name, quotes removed ("#FF0000", "50%")
    std::string_view attributes;  // Tag: everything after the name ("name=\"coin\" tint=1")
    bool closing = false;    // Tag: "</name>"
};

// Calls `visit` with the tokens of `text` in order.
template <class F>
void ReadRichText(std::string_view text, F&& visit);

// The value of `key=...` among a tag's attributes, quotes removed; nullopt when absent.
std::optional<std::string_view> RichTextAttribute(std::string_view attributes, std::string_view key);

// `text` to be shown as it stands inside rich text: every "<" is kept from starting a tag.
std::string EscapeRichText(std::string_view text);

// Whether `name` is one of the tags above (letter case ignored).
bool IsRichTextTag(std::string_view name);

namespace detail {
bool ParseRichTextTag(std::string_view inside, RichTextToken& out);
bool IsNoParse(std::string_view name);
// Where "</noparse>" (any letter case) starts at or after `from`; npos when nowhere.
std::size_t FindNoParseEnd(std::string_view text, std::size_t from);
}

template <class F>
void ReadRichText(std::string_view text, F&& visit) {
    std::size_t start = 0, i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            std::size_t close = text.find('>', i + 1);
            RichTextToken tag;
            if (close != std::string_view::npos && detail::ParseRichTextTag(text.substr(i + 1, close - i - 1), tag)) {
                if (i > start) visit(RichTextToken{RichTextToken::Kind::Text, text.substr(start, i - start), {}, {}, {}, false});
                visit(tag);
                i = start = close + 1;
                if (!tag.closing && detail::IsNoParse(tag.name)) {
                    // Plain text up to the closing tag (or the end).
                    std::size_t end = detail::FindNoParseEnd(text, i);
                    std::size_t stop = end == std::string_view::npos ? text.size() : end;
                    if (stop > i) visit(RichTextToken{RichTextToken::Kind::Text, text.substr(i, stop - i), {}, {}, {}, false});
                    i = start = stop;
                }
                continue;
            }
        }
        ++i;
    }
    if (start < text.size()) visit(RichTextToken{RichTextToken::Kind::Text, text.substr(start), {}, {}, {}, false});
}

}  // namespace engine::ui
