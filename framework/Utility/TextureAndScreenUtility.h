#pragma once
// Texture and screenshot helpers: cropped screenshots of the rendered frame, PNG files in the cache folder,
// watermarks, and texture scaling on the CPU (threaded) or through a draw into a new texture.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Routine.h"
#include "engine/ui/Texture2D.h"

namespace ZelkorGames {

enum class WaterMarkPosition : int { RightTop = 0, LeftTop = 1, RightBottom = 2, LeftBottom = 3 };

struct RectInt {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const RectInt&) const = default;
};

// Receives the screenshot, then hears that the sequence is over.
struct TextureObserver {
    std::function<void(std::shared_ptr<engine::ui::Texture2D>)> OnNext;
    std::function<void()> OnCompleted;
};

class TextureAndScreenUtility {
public:
    // Reads a region of the last rendered frame (pixels from the bottom-left) into the texture, which has the
    // region's size; parts outside the screen are left as they are. The renderer installs one; without it
    // the screen reads as black.
    using ScreenReader = std::function<void(RectInt region, engine::ui::Texture2D& into)>;
    static void SetScreenReader(ScreenReader reader);

    // The path of the last PNG written (empty while a screenshot is pending).
    static inline std::string photoFilePath;

    // Where screenshots go: the "cache" folder of the data folder.
    static std::string TemporaryCachePath();

    // Threaded scaling in place (bilinear for the bilinear mode, else nearest pixel); returns the texture.
    static engine::ui::Texture2D& ScaleTextureUseMutilThread(engine::ui::Texture2D& texture, int width, int height,
                                                             engine::ui::FilterMode mode);
    // A new texture of the given size with the source drawn over all of it, sampled with the filter mode: 8-bit
    // colour without alpha, clamped wrapping, read but not uploaded.
    static std::unique_ptr<engine::ui::Texture2D> ScaleTextureUseUnityRenderTexture(engine::ui::Texture2D& texture,
                                                                                   int width, int height,
                                                                                   engine::ui::FilterMode mode);
    // Blends the watermark into a corner of the background (by the watermark's alpha) and uploads it.
    static engine::ui::Texture2D& AddWatermark(engine::ui::Texture2D& background, const engine::ui::Texture2D& watermark,
                                               WaterMarkPosition position);
    // Writes the texture as <cache folder>/<fileName>.png, replacing an older file; false (logged) on failure.
    static bool WriteImageToDisk(const std::string& fileName, const engine::ui::Texture2D& texture);

    // The centred crop of a screenshot on a screen of that size.
    static RectInt ScreenShotRegion(int screenWidth, int screenHeight, int yOffect, float ratio);
    // Waits `delay` seconds and the end of the frame, reads the crop of the screen into a new texture, writes
    // it to disk when asked, and hands it to the observer.
    static engine::Routine ScreenShotCoroutine(TextureObserver observer, std::string screenShotName, int yOffect,
                                               float ratio, float delay, bool writeToDisk);
};

}  // namespace ZelkorGames
