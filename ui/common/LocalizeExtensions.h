#pragma once
// Computed texts through a localised text: the term "Param" translates to nothing but its parameter, so the
// component shows the given text (with its prefix and suffix) and shows it again after a language change.
#include <string>

namespace platform {
class Localize;
}

struct LocalizeExtensions {
    static void SetText(platform::Localize* localize, const std::string& text);
};
