/*
 * Splits the inside of an angle-bracket tag into name, value and attributes, and decides which
 * names count as tags. ReadRichText in the header drives it: it passes the characters between "<"
 * and ">" to ParseRichTextTag, treats them as text when that returns false, and uses
 * FindNoParseEnd to skip a literal stretch. The parsed pieces are views into the caller's string,
 * so that string must outlive them.
 */
#include "engine/ui/RichText.h"

#include <array>
#include <cctype>

namespace engine::ui {

namespace {

bool SameLetters(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // The cast matters: tolower on a negative char, as bytes above 127 can be, is undefined.
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

std::string_view Unquote(std::string_view v) {
    // Needs two characters, so a lone quote mark is not taken as both its opening and its closing
    // one.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) return v.substr(1, v.size() - 2);
    return v;
}

std::string_view Trim(std::string_view v) {
    while (!v.empty() && std::isspace(static_cast<unsigned char>(v.front()))) v.remove_prefix(1);
    while (!v.empty() && std::isspace(static_cast<unsigned char>(v.back()))) v.remove_suffix(1);
    return v;
}

constexpr std::array<std::string_view, 13> kTags = {"b",    "i",    "color", "size", "sprite", "voffset", "cspace",
                                                    "space", "material", "quad", "font", "br",     "noparse"};

}  // namespace

std::string EscapeRichText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // "a<b" becomes "a<noparse><</noparse>b". A ">" needs no such care, since a tag can start
        // only at "<".
        if (c == '<') out += "<noparse><</noparse>";
        else out += c;
    }
    return out;
}

bool IsRichTextTag(std::string_view name) {
    for (auto t : kTags)
        if (SameLetters(t, name)) return true;
    return false;
}

namespace detail {

bool IsNoParse(std::string_view name) { return SameLetters(name, "noparse"); }

std::size_t FindNoParseEnd(std::string_view text, std::size_t from) {
    constexpr std::string_view kEnd = "</noparse>";
    for (std::size_t i = from; i + kEnd.size() <= text.size(); ++i)
        if (text[i] == '<' && SameLetters(text.substr(i, kEnd.size()), kEnd)) return i;
    return std::string_view::npos;
}

bool ParseRichTextTag(std::string_view inside, RichTextToken& out) {
    // The token is overwritten even when the parse fails, so callers must go by the return value.
    out = {};
    out.kind = RichTextToken::Kind::Tag;
    if (!inside.empty() && inside.front() == '/') {
        out.closing = true;
        inside.remove_prefix(1);
    }
    std::size_t end = 0;
    while (end < inside.size() && std::isalpha(static_cast<unsigned char>(inside[end]))) ++end;
    out.name = inside.substr(0, end);
    // The name is the whole run of letters: "bold" is looked up as such and rejected, not read as
    // "b" with a rest.
    if (!IsRichTextTag(out.name)) return false;
    std::string_view rest = inside.substr(end);
    if (out.closing) return Trim(rest).empty();
    if (!rest.empty() && rest.front() == '=') {
        std::string_view v = rest.substr(1);
        // The value runs to the first blank unless quoted.
        std::size_t stop = v.size();
        // For font="My Font" material=x the value is My Font and the attributes are material=x. A
        // quote left open runs to the end and keeps its opening mark.
        if (!v.empty() && (v.front() == '"' || v.front() == '\'')) {
            std::size_t q = v.find(v.front(), 1);
            stop = q == std::string_view::npos ? v.size() : q + 1;
        } else {
            for (std::size_t k = 0; k < v.size(); ++k)
                if (std::isspace(static_cast<unsigned char>(v[k]))) {
                    stop = k;
                    break;
                }
        }
        out.value = Unquote(v.substr(0, stop));
        out.attributes = Trim(v.substr(stop));
        return true;
    }
    // A name must be followed by a blank, "=" or the end, so "b2" and "br/" stay text.
    if (!rest.empty() && !std::isspace(static_cast<unsigned char>(rest.front()))) return false;
    out.attributes = Trim(rest);
    return true;
}

}  // namespace detail

std::optional<std::string_view> RichTextAttribute(std::string_view attributes, std::string_view key) {
    std::size_t i = 0;
    while (i < attributes.size()) {
        while (i < attributes.size() && std::isspace(static_cast<unsigned char>(attributes[i]))) ++i;
        std::size_t nameStart = i;
        while (i < attributes.size() && attributes[i] != '=' && !std::isspace(static_cast<unsigned char>(attributes[i]))) ++i;
        std::string_view name = attributes.substr(nameStart, i - nameStart);
        // A word without "=" directly after it is passed over. In "tint = 1" the blanks split the
        // pair, so looking up "tint" finds nothing.
        if (i >= attributes.size() || attributes[i] != '=') {
            if (name.empty()) ++i;
            continue;
        }
        ++i;
        std::size_t valueStart = i;
        // A quoted value is stepped over whole, so blanks or "=" inside it do not start a new
        // pair.
        if (i < attributes.size() && (attributes[i] == '"' || attributes[i] == '\'')) {
            char q = attributes[i];
            std::size_t close = attributes.find(q, i + 1);
            i = close == std::string_view::npos ? attributes.size() : close + 1;
        } else {
            while (i < attributes.size() && !std::isspace(static_cast<unsigned char>(attributes[i]))) ++i;
        }
        // The first match wins when a key is repeated.
        if (SameLetters(name, key)) return Unquote(attributes.substr(valueStart, i - valueStart));
    }
    return std::nullopt;
}

}  // namespace engine::ui
