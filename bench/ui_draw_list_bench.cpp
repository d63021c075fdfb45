// Building the UI's draw list for a busy screen: 200 graphics (panels, sliced buttons, icons, progress bars,
// some in a masked list, a fading group) and 30 texts in English, Japanese and Russian with tags.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/ui/SpriteLibrary.h"
#include "engine/render/ui/UiDrawListBuilder.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Screen.h"
#include "engine/testing/UiBox.h"

namespace {

using namespace engine;
using engine::ui::Image;
using engine::ui::Text;

GameObject* Box(World& world, Transform* parent, float x, float y, float w, float h) {
    return engine::testing::TopLeftBox(world, parent, x, y, w, h);
}

// Owns the world and the builder together. The text pointers refer to components of that world, so
// they are valid as long as the screen is. A benchmark makes one before its loop, which keeps the
// set-up out of the time.
struct BusyScreen {
    World world;
    render::ui::UiDrawListBuilder builder;
    std::vector<Text*> texts;

    BusyScreen() {
        Log::SetConsoleEnabled(false);
        // The boxes below are placed on a page of 1080 × 1920 units, twice this resolution in each
        // direction. Build must be given the same 540 × 960.
        engine::ui::Screen::SetResolution(540, 960);
        GameObject* root = world.CreateGameObject("UIRoot");
        root->AddComponent<engine::ui::Canvas>();
        root->AddComponent<engine::ui::CanvasScaler>();
        auto& sprites = builder.sprites();
        // Indexed by i % 7, so the list must keep seven entries or the modulus change with it. The
        // null stands for a plain image without a sprite.
        const char* shapes[] = {"RoundedRect", "Pill", "Circle", "coin", "star", "heart", nullptr};
        GameObject* page = Box(world, root->transform(), 0, 0, 1080, 1920);
        page->AddComponent<engine::ui::CanvasGroup>()->alpha = 0.9f;
        // The list is a child of the page, so the page's fading group covers the masked part too.
        GameObject* list = Box(world, page->transform(), 40, 900, 1000, 800);
        list->AddComponent<engine::ui::RectMask2D>();
        for (int i = 0; i < 200; ++i) {
            // The list's rows run past its bottom, as a scrolled list's do.
            const bool inList = i >= 120;
            Transform* parent = inList ? list->transform() : page->transform();
            const int n = inList ? i - 120 : i;
            // Eight columns, 130 apart, with rows 70 apart. The list's rows start 100 higher: its
            // first spans −100 to −40, wholly outside the mask, and its second −30 to 30, cut by
            // the edge. Both cases of clipping are thus in the measure.
            float x = static_cast<float>((n % 8) * 130), y = static_cast<float>((n / 8) * 70 - (inList ? 100 : 0));
            auto* image = Box(world, parent, x, y, 120, 60)->AddComponent<Image>();
            image->SetColor({0.2f + (i % 5) * 0.15f, 0.4f, 0.8f, 1.f});
            if (const char* s = shapes[i % 7]) image->SetSprite(sprites.Find(s));
            // Every eleventh image is a progress bar, i = 0, 11 … 198, which makes 19 of the 200.
            image->type = i % 11 == 0 ? Image::Type::Filled : Image::Type::Sliced;
            image->SetFillAmount(0.6f);
        }
        const char* lines[] = {"Play <sprite=0> 300", "<cspace=-3><voffset=13><size=25>Lv </size></voffset></cspace>12",
                               "コインを集めて新しい曲を解放しよう", "Соберите монеты, чтобы открыть новые песни",
                               "<sprite=4>Neon Rush <size=70%><color=#E52400>(Hard)</color></size>"};
        for (int i = 0; i < 30; ++i) {
            const bool inList = i >= 20;
            Transform* parent = inList ? list->transform() : page->transform();
            const int n = inList ? i - 20 : i;
            // Two columns, at x 20 and 540. The page's 20 texts run from y 900 to 1890, the list's
            // ten from 0 to 440 within the list.
            auto* t = Box(world, parent, 20.f + (n % 2) * 520.f, static_cast<float>((n / 2) * 110 + (inList ? 0 : 900)), 500, 100)->AddComponent<Text>();
            t->SetText(lines[i % 5]);
            t->SetFontSize(i % 3 == 0 ? 48 : 36);
            texts.push_back(t);
        }
        // Comes last, when all graphics and texts exist, so this one-time work is not left to the
        // first timed frame.
        Build();  // glyphs rasterised, textures converted
    }
    // The benchmarks keep a pointer to the result and report from it after their loop, so the data
    // has to live as long as the screen.
    const render::ui::UiDrawData& Build() { return builder.Build(world, 540, 960); }
};

// Tells the size of the last list built, to see whether a change in time comes from a change in
// what is drawn.
void Report(benchmark::State& state, const render::ui::UiDrawData& d) {
    state.counters["draws"] = static_cast<double>(d.cmds.size());
    state.counters["vertices"] = static_cast<double>(d.vertices.size());
}

// An unchanged screen: every text comes from the cache.
void BM_UiDrawListUnchanged(benchmark::State& state) {
    BusyScreen screen;
    const render::ui::UiDrawData* d = nullptr;
    for (auto _ : state) {
        d = &screen.Build();
        benchmark::DoNotOptimize(d->vertices.data());
    }
    Report(state, *d);
}
BENCHMARK(BM_UiDrawListUnchanged)->Unit(benchmark::kMicrosecond);

// A score counting up: one text laid out again each frame.
void BM_UiDrawListCountingScore(benchmark::State& state) {
    BusyScreen screen;
    int score = 0;
    const render::ui::UiDrawData* d = nullptr;
    for (auto _ : state) {
        // The number only grows (7, 14, 21 …), so no frame repeats an earlier text and the layout
        // cannot come from the cache. The other 29 texts stay as they are.
        screen.texts[0]->SetText(std::to_string(score += 7));
        d = &screen.Build();
        benchmark::DoNotOptimize(d->vertices.data());
    }
    Report(state, *d);
}
BENCHMARK(BM_UiDrawListCountingScore)->Unit(benchmark::kMicrosecond);

// The worst frame: every text changed (a language switch), glyphs already in the atlas.
void BM_UiDrawListAllTextsChanged(benchmark::State& state) {
    BusyScreen screen;
    bool flip = false;
    const render::ui::UiDrawData* d = nullptr;
    for (auto _ : state) {
        flip = !flip;
        // Sizes swing between two values, 36 to 37 and back, so each text differs from the frame
        // before, yet the sizes do not drift however many frames run.
        for (Text* t : screen.texts) t->SetFontSize(flip ? t->fontSize() + 1 : t->fontSize() - 1);
        d = &screen.Build();
        benchmark::DoNotOptimize(d->vertices.data());
    }
    Report(state, *d);
}
BENCHMARK(BM_UiDrawListAllTextsChanged)->Unit(benchmark::kMicrosecond);

}  // namespace
