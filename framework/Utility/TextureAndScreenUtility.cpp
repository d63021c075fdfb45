/*
 * Scales, watermarks, saves and captures textures on the CPU. A screenshot waits, computes its
 * crop, lets the installed reader fill a texture of that size, flattens it to opaque 8-bit colour,
 * and then optionally goes through the PNG writer before the observer gets it. The drawn scaling
 * shares that flattening step, while the threaded scaling is passed on to TextureScale. The reader
 * and the last photo path are static state shared by all callers, with no lock around them here.
 */
#include "framework/Utility/TextureAndScreenUtility.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Screen.h"
#include "framework/Utility/TextureScale.h"

namespace ZelkorGames {

using engine::Color;
using engine::ui::FilterMode;
using engine::ui::Texture2D;

namespace {

// The function-local static is built on first use, so a reader can be installed even during static
// initialisation. Until then it is an empty function, which tests as false.
TextureAndScreenUtility::ScreenReader& Reader() {
    static TextureAndScreenUtility::ScreenReader reader;
    return reader;
}

// Brings a texel index into the texture; a mode other than Clamp repeats. The remainder keeps the
// sign of i, so with size 4 index -1 gives -1 and is moved to 3, and 5 gives 1. The size must be
// above zero.
int Wrap(int i, int size, engine::ui::TextureWrapMode mode) {
    if (mode == engine::ui::TextureWrapMode::Clamp) return std::clamp(i, 0, size - 1);
    int m = i % size;
    return m < 0 ? m + size : m;
}

// The source sampled at (u, v) in [0, 1], as a draw with that filter would: texel centres at half steps.
Color Sample(const Texture2D& t, float u, float v, FilterMode mode) {
    const int w = t.width(), h = t.height();
    if (mode == FilterMode::Point)
        return t.GetPixel(Wrap(static_cast<int>(std::floor(u * w)), w, t.wrapMode),
                          Wrap(static_cast<int>(std::floor(v * h)), h, t.wrapMode));
    // The half texel moves the centres onto whole numbers. With w = 2 and u = 1/6, tx is about
    // -0.17, so x0 is -1 and fx about 0.83; under Clamp both neighbours become texel 0 and the
    // edge keeps its colour.
    const float tx = u * w - 0.5f, ty = v * h - 0.5f;
    const int x0 = static_cast<int>(std::floor(tx)), y0 = static_cast<int>(std::floor(ty));
    const float fx = tx - x0, fy = ty - y0;
    auto at = [&](int x, int y) { return t.GetPixel(Wrap(x, w, t.wrapMode), Wrap(y, h, t.wrapMode)); };
    Color bottom = Color::Lerp(at(x0, y0), at(x0 + 1, y0), fx);
    Color top = Color::Lerp(at(x0, y0 + 1), at(x0 + 1, y0 + 1), fx);
    return Color::Lerp(bottom, top, fy);
}

// A 24-bit colour texture keeps 8 bits of red, green and blue and no alpha.
void ToRgb24(Texture2D& t) {
    std::vector<Color> px = t.GetPixels();
    for (Color& c : px) {
        // The round trip through Color32 leaves only values that are multiples of 1/255: 0.2
        // becomes 51/255.
        c = engine::ui::Color32::From(c).ToColor();
        c.a = 1.f;
    }
    t.SetPixels(std::move(px));
}

}  // namespace

void TextureAndScreenUtility::SetScreenReader(ScreenReader reader) { Reader() = std::move(reader); }

std::string TextureAndScreenUtility::TemporaryCachePath() { return engine::Paths::InData("cache"); }

Texture2D& TextureAndScreenUtility::ScaleTextureUseMutilThread(Texture2D& texture, int width, int height, FilterMode mode) {
    TextureScale::ThreadedScale(texture, width, height, mode == FilterMode::Bilinear);
    return texture;
}

std::unique_ptr<Texture2D> TextureAndScreenUtility::ScaleTextureUseUnityRenderTexture(Texture2D& texture, int width,
                                                                                     int height, FilterMode mode) {
    // The source itself changes: it keeps this filter mode after the call and is uploaded once,
    // even when the result turns out empty.
    texture.filterMode = mode;
    texture.Apply();
    auto result = std::make_unique<Texture2D>(width, height);
    result->wrapMode = engine::ui::TextureWrapMode::Clamp;
    // Wrap would divide by a zero size, so an empty source ends here with an untouched, opaque
    // target.
    if (texture.width() == 0 || texture.height() == 0 || result->width() == 0 || result->height() == 0) {
        ToRgb24(*result);
        return result;
    }
    std::vector<Color> px(static_cast<std::size_t>(result->width()) * result->height());
    // Each target pixel is sampled at its centre. Going from 2 to 4 pixels wide, x = 1 gives u =
    // 0.375, which is 0.75 in source texels and so texel 0 with the point filter.
    for (int y = 0; y < result->height(); ++y)
        for (int x = 0; x < result->width(); ++x)
            px[static_cast<std::size_t>(y) * result->width() + x] =
                Sample(texture, (x + 0.5f) / result->width(), (y + 0.5f) / result->height(), mode);
    result->SetPixels(std::move(px));
    ToRgb24(*result);
    return result;
}

Texture2D& TextureAndScreenUtility::AddWatermark(Texture2D& background, const Texture2D& watermark,
                                                 WaterMarkPosition position) {
    const int bw = background.width(), bh = background.height(), ww = watermark.width(), wh = watermark.height();
    int startX = 0, startY = 0;
    // Rows count from the bottom, so the Top positions start at bh - wh. The Right positions start
    // at column 0 and the Left ones at bw - ww; both differences go negative for a mark larger
    // than the background.
    switch (position) {
        case WaterMarkPosition::RightTop: startX = 0, startY = bh - wh; break;
        case WaterMarkPosition::LeftTop: startX = bw - ww, startY = bh - wh; break;
        case WaterMarkPosition::RightBottom: startX = 0, startY = 0; break;
        case WaterMarkPosition::LeftBottom: startX = bw - ww, startY = 0; break;
    }
    // A watermark larger than the background is cut at its edges.
    for (int y = 0; y < wh; ++y) {
        const int by = startY + y;
        if (by < 0 || by >= bh) continue;
        for (int x = 0; x < ww; ++x) {
            const int bx = startX + x;
            if (bx < 0 || bx >= bw) continue;
            const Color bg = background.GetPixel(bx, by), wm = watermark.GetPixel(x, y);
            const float a = std::clamp(wm.a, 0.f, 1.f);
            // Alpha is blended like the colours: an opaque background under a mark of alpha 0.5
            // ends at 1 + (0.5 - 1) * 0.5 = 0.75.
            background.SetPixel(bx, by, {bg.r + (wm.r - bg.r) * a, bg.g + (wm.g - bg.g) * a, bg.b + (wm.b - bg.b) * a,
                                         bg.a + (wm.a - bg.a) * a});
        }
    }
    background.Apply();
    return background;
}

bool TextureAndScreenUtility::WriteImageToDisk(const std::string& fileName, const Texture2D& texture) {
    namespace fs = std::filesystem;
    const std::string folder = TemporaryCachePath();
    const std::string path = folder + "/" + fileName + ".png";
    photoFilePath = path;
    std::vector<unsigned char> png = texture.EncodeToPNG();
    if (png.empty()) {
        engine::Log::Error("[TextureAndScreenUtility] can't encode \"" + fileName + "\" as PNG");
        return false;
    }
    // The error is not looked at here: without the folder the stream can't open, and the check
    // after the write reports it.
    std::error_code ec;
    fs::create_directories(folder, ec);
    // Written beside the old file and renamed over it, so a failed write never leaves half a picture.
    const std::string temp = path + ".tmp";
    {
        // The inner block closes the stream, and so flushes it, before the file is renamed.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        if (!out) {
            out.close();
            fs::remove(temp, ec);
            engine::Log::Error("[TextureAndScreenUtility] can't write " + path);
            return false;
        }
    }
    // This fails, for example, when a folder already has the target's name; the temporary file is
    // then removed.
    fs::rename(temp, path, ec);
    if (ec) {
        fs::remove(temp, ec);
        engine::Log::Error("[TextureAndScreenUtility] can't write " + path);
        return false;
    }
    return true;
}

RectInt TextureAndScreenUtility::ScreenShotRegion(int screenWidth, int screenHeight, int yOffect, float ratio) {
    if (screenWidth <= 0 || screenHeight <= 0) return {};
    // The division is between integers: 2400 / 1080 is 2 and keeps the full width, but 2560 / 1440
    // is 1 and gives 2560 / 1.77 = 1446, which is wider than the screen.
    const int cropWidth = screenHeight / screenWidth < 2 ? static_cast<int>(screenHeight / 1.77) : screenWidth;
    const int cropHeight = static_cast<int>(ratio * static_cast<float>(cropWidth));
    const int limit = static_cast<int>(screenHeight * 0.5);
    const int offset = std::clamp(yOffect, -limit, limit);
    const float left = screenWidth * 0.5f - cropWidth * 0.5f;
    const float bottom = screenHeight * 0.5f - cropHeight * 0.5f + static_cast<float>(offset);
    // Floor rounds a negative edge outwards, where a plain cast would go towards zero: -2.5
    // becomes -3, not -2.
    return {static_cast<int>(std::floor(left)), static_cast<int>(std::floor(bottom)), cropWidth, cropHeight};
}

// The observer and the name are taken by value because the coroutine outlives the call; references
// could dangle after the first wait.
engine::Routine TextureAndScreenUtility::ScreenShotCoroutine(TextureObserver observer, std::string screenShotName,
                                                             int yOffect, float ratio, float delay, bool writeToDisk) {
    photoFilePath.clear();
    co_await engine::WaitForSeconds{delay};
    co_await engine::EndOfFrame{};
    // The screen size is read after both waits, so a resolution change during the delay still
    // gives a matching crop.
    RectInt region = ScreenShotRegion(engine::ui::Screen::width(), engine::ui::Screen::height(), yOffect, ratio);
    // A negative ratio gives a negative height, which is raised to zero here; the reader is then
    // not called.
    auto shot = std::make_shared<Texture2D>(std::max(0, region.width), std::max(0, region.height));
    if (Reader() && shot->width() > 0 && shot->height() > 0) Reader()(region, *shot);
    ToRgb24(*shot);
    shot->Apply();
    // The result is ignored: the observer gets the picture even if the file could not be written.
    if (writeToDisk) WriteImageToDisk(screenShotName, *shot);
    if (observer.OnNext) observer.OnNext(shot);
    if (observer.OnCompleted) observer.OnCompleted();
}

}  // namespace ZelkorGames
