#pragma once
// The render devices of the run: a window with GL 3.3 (SDL2), an offscreen GL context without any window
// (EGL, Mesa's software renderer), or the null backend of a headless run. Over it the renderer with the
// game's render features, the UI's draw list, the screen reader of the screenshot helpers, and the
// --screenshot of a moment of play.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include <cstdint>

namespace engine {
class World;
}

struct RenderSettings {
    enum class Mode { Headless, Offscreen, Window };
    Mode mode = Mode::Headless;
    int width = 540, height = 960;  // the window's first size, or the offscreen frame's
    // In a window without vsync, keep to about 60 frames a second (benchmarks time the frames themselves).
    bool paceFrames = true;
    // In a window, frames are swapped onto the screen from a thread of their own while the next is drawn; off,
    // the game's thread swaps, as it does where the driver can't share a second context (tests see to both).
    bool presentOnOwnThread = true;
    std::optional<float> screenshotAt;  // play time in seconds
    std::string screenshotFile;
};

class RenderSetup {
public:
    // Null with a one-line reason naming what is missing when the GL or EGL device can't be had.
    static std::unique_ptr<RenderSetup> Open(const RenderSettings& settings, std::string& error);
    ~RenderSetup();

    // Where --screenshot reads the play time (to be pointed at the play clock); until set, the frame clock's
    // seconds since start.
    void SetPlayTimeSource(std::function<float()> source);

    // After the frame's update: draws the world. False when the run is done: the screenshot was taken (or
    // could not be written; exitCode() then says 1).
    bool RenderFrame(engine::World& world);
    // The pixels of the frame just drawn, RGBA8, top row first; false without a frame or a renderer that keeps
    // one (content tools record with it).
    bool ReadFrame(int& width, int& height, std::vector<std::uint8_t>& rgba);
    // Waits until the device has drawn all that was asked of it: the software renderer draws on its own threads
    // after RenderFrame returns (benchmarks time whole frames with it).
    void WaitForDevice();
    // The share of the frame the scene draws at (the graphics-level setting's render scale).
    float renderScale() const;
    // Window events (quit, F11 for fullscreen, resizes; in developer builds F12 and the pointer over the
    // developer panel); false when the window wants to close.
    bool PumpEvents();
    // After the run: a screenshot still pending (the run ended before its time) is an error.
    void Finish();
    int exitCode() const { return exitCode_; }

private:
    RenderSetup();
    struct Impl;
    std::unique_ptr<Impl> impl_;
    int exitCode_ = 0;
};
