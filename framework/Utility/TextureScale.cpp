#include "framework/Utility/TextureScale.h"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <thread>

namespace ZelkorGames {

using engine::Color;

namespace {

// One scaling at a time: the band state above is shared.
std::mutex& ScalingLock() {
    static std::mutex m;
    return m;
}
std::condition_variable& BandsDone() {
    static std::condition_variable cv;
    return cv;
}

Color ColorLerpUnclamped(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace

void TextureScale::Point(engine::ui::Texture2D& tex, int newWidth, int newHeight) {
    ThreadedScale(tex, newWidth, newHeight, false);
}

void TextureScale::Bilinear(engine::ui::Texture2D& tex, int newWidth, int newHeight) {
    ThreadedScale(tex, newWidth, newHeight, true);
}

void TextureScale::ThreadedScale(engine::ui::Texture2D& tex, int newWidth, int newHeight, bool useBilinear) {
    std::lock_guard scaling(ScalingLock());
    newWidth = std::max(0, newWidth);
    newHeight = std::max(0, newHeight);
    texColors = tex.GetPixels();
    newColors.assign(static_cast<std::size_t>(newWidth) * newHeight, Color::Clear());
    w = tex.width();
    h = tex.height();
    w2 = newWidth;
    if (useBilinear) {
        ratioX = 1.f / (static_cast<float>(newWidth) / static_cast<float>(w - 1));
        ratioY = 1.f / (static_cast<float>(newHeight) / static_cast<float>(h - 1));
    } else {
        ratioX = static_cast<float>(w) / static_cast<float>(newWidth);
        ratioY = static_cast<float>(h) / static_cast<float>(newHeight);
    }

    // Nothing to sample from or nothing to make: the result stays transparent black.
    if (!texColors.empty() && !newColors.empty()) {
        const int processors = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
        const int cores = std::min(processors, newHeight);
        const int slice = newHeight / cores;
        finishCount = 0;
        lastBandCount_ = cores;
        auto band = useBilinear ? &BilinearScale : &PointScale;
        std::vector<std::thread> workers;
        workers.reserve(static_cast<std::size_t>(cores - 1));
        for (int i = 0; i < cores - 1; ++i) workers.emplace_back(band, ThreadData{slice * i, slice * (i + 1)});
        band(ThreadData{slice * (cores - 1), newHeight});
        {
            std::unique_lock lock(mutex);
            BandsDone().wait(lock, [cores] { return finishCount >= cores; });
        }
        for (auto& t : workers) t.join();
    }

    tex.Resize(newWidth, newHeight);
    tex.SetPixels(std::move(newColors));
    tex.Apply();
    texColors = {};
    newColors = {};
}

void TextureScale::FinishBand() {
    {
        std::lock_guard lock(mutex);
        ++finishCount;
    }
    BandsDone().notify_all();
}

void TextureScale::PointScale(ThreadData data) {
    const int last = static_cast<int>(texColors.size()) - 1;
    for (int y = data.start; y < data.end; ++y) {
        const int thisY = static_cast<int>(ratioY * static_cast<float>(y)) * w;
        const int yw = y * w2;
        for (int x = 0; x < w2; ++x) {
            // Summed in single precision and cut, as the sampling rule is defined; kept inside the source.
            int index = static_cast<int>(static_cast<float>(thisY) + ratioX * static_cast<float>(x));
            newColors[static_cast<std::size_t>(yw + x)] = texColors[static_cast<std::size_t>(std::clamp(index, 0, last))];
        }
    }
    FinishBand();
}

void TextureScale::BilinearScale(ThreadData data) {
    for (int y = data.start; y < data.end; ++y) {
        const float fyRaw = static_cast<float>(y) * ratioY;
        const int yFloor = static_cast<int>(std::floor(fyRaw));
        const float fy = fyRaw - static_cast<float>(yFloor);
        // The next row and column stay inside the source: a one-pixel-wide source, or a step that rounds onto
        // the last row, lerps with itself there.
        const int y1 = std::min(yFloor, h - 1) * w;
        const int y2 = std::min(yFloor + 1, h - 1) * w;
        const int yw = y * w2;
        for (int x = 0; x < w2; ++x) {
            const float fxRaw = static_cast<float>(x) * ratioX;
            const int xFloor = static_cast<int>(std::floor(fxRaw));
            const float fx = fxRaw - static_cast<float>(xFloor);
            const int x1 = std::min(xFloor, w - 1), x2 = std::min(xFloor + 1, w - 1);
            const Color top = ColorLerpUnclamped(texColors[static_cast<std::size_t>(y1 + x1)],
                                                 texColors[static_cast<std::size_t>(y1 + x2)], fx);
            const Color bottom = ColorLerpUnclamped(texColors[static_cast<std::size_t>(y2 + x1)],
                                                    texColors[static_cast<std::size_t>(y2 + x2)], fx);
            newColors[static_cast<std::size_t>(yw + x)] = ColorLerpUnclamped(top, bottom, fy);
        }
    }
    FinishBand();
}

}  // namespace ZelkorGames
