#pragma once
// Where GL commands go: a window's context (SDL2, GL 3.3 core through GLX or whatever SDL picks), or an
// offscreen context without any surface (EGL with Mesa's surfaceless platform), for tests, benchmarks and
// screenshots. Either is made current on creation; the GL backend then runs on it.
#include <memory>
#include <string>

struct SDL_Window;

namespace engine::render {

class GlContext {
public:
    virtual ~GlContext() = default;
    virtual void MakeCurrent() = 0;
    // Shows the frame drawn to the screen (a window swaps; offscreen does nothing).
    virtual void Present() {}
    // The screen's size in pixels (a window's drawable; offscreen, the size asked for).
    virtual void ScreenSize(int& width, int& height) const = 0;
    virtual bool HasScreen() const = 0;
};

class EglOffscreenContext final : public GlContext {
public:
    // Null with a one-line reason naming what is missing when EGL, its surfaceless platform or a GL 3.3 core
    // context can't be had.
    static std::unique_ptr<EglOffscreenContext> Create(int width, int height, std::string& error);
    ~EglOffscreenContext() override;
    void MakeCurrent() override;
    void ScreenSize(int& width, int& height) const override {
        width = width_;
        height = height_;
    }
    void SetScreenSize(int width, int height) {
        width_ = width;
        height_ = height;
    }
    bool HasScreen() const override { return false; }

private:
    EglOffscreenContext() = default;
    void* display_ = nullptr;
    void* context_ = nullptr;
    int width_ = 0, height_ = 0;
};

class SdlGlWindow final : public GlContext {
public:
    // A resizable window with a GL 3.3 core context and vsync where the driver has it. SDL's video must be
    // initialised. Null with a one-line reason when it can't be had.
    static std::unique_ptr<SdlGlWindow> Create(const char* title, int width, int height, std::string& error);
    ~SdlGlWindow() override;
    void MakeCurrent() override;
    void Present() override;
    void ScreenSize(int& width, int& height) const override;
    bool HasScreen() const override { return true; }
    void ToggleFullscreen();
    SDL_Window* window() const { return window_; }
    void* context() const { return context_; }  // the SDL_GLContext

private:
    SdlGlWindow() = default;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
};

}  // namespace engine::render
