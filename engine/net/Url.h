#pragma once
// Escaping of texts for use inside a URL: UTF-8 bytes, unreserved characters kept, everything else
// (including "/") percent-encoded with upper-case hex digits.
#include <optional>
#include <string>
#include <string_view>

namespace engine {

std::string EscapeURL(std::string_view text);
// The inverse; none when a "%" is not followed by two hex digits.
std::optional<std::string> UnescapeURL(std::string_view text);

}  // namespace engine
