#pragma once
// The display: resolution and the safe area (the part not covered by notches and gesture bars), in pixels.
// The window or the headless run sets them; tests set them to the devices they model.
#include "engine/core/Math.h"

namespace engine::ui {

enum class ScreenOrientation { Portrait = 1, PortraitUpsideDown = 2, LandscapeLeft = 3, LandscapeRight = 4 };

class Screen {
public:
    static int width() { return width_; }
    static int height() { return height_; }
    static Rect safeArea() { return safeArea_; }
    static float dpi() { return dpi_; }
    static ScreenOrientation orientation() { return width_ > height_ ? ScreenOrientation::LandscapeLeft : ScreenOrientation::Portrait; }

    // Sets the resolution; the safe area becomes the whole screen.
    static void SetResolution(int width, int height) {
        width_ = width;
        height_ = height;
        safeArea_ = {0.f, 0.f, static_cast<float>(width), static_cast<float>(height)};
    }
    static void SetSafeArea(Rect area) { safeArea_ = area; }
    static void SetDpi(float dpi) { dpi_ = dpi; }
    // Back to the default portrait phone.
    static void Reset() {
        SetResolution(1080, 1920);
        dpi_ = 400.f;
    }

private:
    static inline int width_ = 1080;
    static inline int height_ = 1920;
    static inline Rect safeArea_{0.f, 0.f, 1080.f, 1920.f};
    static inline float dpi_ = 400.f;
};

}  // namespace engine::ui
