// Song titles, author names and translations reach texts with their rich-text tags: reading and laying out
// any bytes must never crash, leave the rect's grid unbounded, or loop without end.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/ui/SpriteLibrary.h"
#include "engine/render/ui/TextEngine.h"
#include "engine/render/ui/UiAtlas.h"
#include "engine/ui/RichText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        engine::Log::SetConsoleEnabled(false);
        return true;
    }();
    (void)quiet;
    using namespace engine::render::ui;
    // A small atlas, so that growth and the drop of a full one are reached too.
    static UiAtlas atlas(64, 512, 1);
    static SpriteLibrary sprites;
    static TextEngine text(atlas, sprites);
    if (size < 2) return 0;
    std::string s(reinterpret_cast<const char*>(data) + 2, size - 2);
    std::size_t tokens = 0;
    engine::ui::ReadRichText(s, [&](const engine::ui::RichTextToken&) { ++tokens; });
    if (tokens > s.size()) std::abort();
    TextSettings t;
    t.text = s;
    t.fontSize = 8.f + data[0] % 64;
    t.rect = {-100.f, -50.f, 40.f + data[1], 100.f};
    t.wrap = data[1] & 1;
    t.bestFit = data[1] & 2;
    t.truncate = data[1] & 4;
    t.alignment = static_cast<engine::ui::TextAnchor>(data[0] % 9);
    TextLayout out;
    text.Layout(t, out);
    for (const auto& q : out.quads)
        if (!std::isfinite(q.x0) || !std::isfinite(q.y0) || !std::isfinite(q.x1) || !std::isfinite(q.y1)) std::abort();
    return 0;
}
