#pragma once
// Shows a window's frames from a thread of its own. The game draws each frame into a texture with its own
// context; this thread, with a second context sharing that one's textures, copies the texture into the
// window and swaps, while the game goes on with the next frame. On a software renderer the swap (the
// display server copying the picture out of shared memory) then no longer holds the game up, and frames
// follow each other as fast as offscreen ones.
//
// The game's context moves onto a hidden window of its own, so that only this thread ever draws into (and
// swaps) the real one: two contexts bound to one window would share its buffers across threads.
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

struct SDL_Window;

namespace engine::render {

class WindowPresenter {
public:
    // On `window`, whose context `context` is current on the calling thread. Null, with the reason, when a
    // hidden window, a second context or the copy's shader can't be had; the context is then current on
    // the window again, as before. `pace`: without vsync, at most 60 swaps a second.
    static std::unique_ptr<WindowPresenter> Start(SDL_Window* window, void* context, bool pace, std::string& error);
    // Stops the thread (a frame it has not taken yet is dropped) and makes the game's context current on the
    // window again.
    ~WindowPresenter();
    WindowPresenter(const WindowPresenter&) = delete;
    WindowPresenter& operator=(const WindowPresenter&) = delete;

    // Shows `texture` (a texture of the game's context of width × height pixels, the window's size, its rows
    // from the bottom up) once the commands given so far have drawn it. Call after the frame's commands; it
    // waits while the frame handed before is still to be taken up, so the game draws no faster than the
    // window's swaps go.
    void Show(unsigned texture, int width, int height);
    // Returns once at most one frame handed is still to be copied into the window: the texture handed before
    // it is free to be drawn into again.
    void WaitForTurn();
    // Returns once every frame handed is on the screen.
    void WaitUntilShown();
    std::uint64_t framesShown() const;

private:
    WindowPresenter() = default;
    void Run();
    bool Prepare(std::string& error);  // on the thread: its context current on the window

    SDL_Window* window_ = nullptr;
    SDL_Window* hidden_ = nullptr;
    void* gameContext_ = nullptr;
    void* context_ = nullptr;
    bool pace_ = true, vsync_ = false;
    unsigned readFramebuffer_ = 0;

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    bool ready_ = false, failed_ = false, stopping_ = false;
    std::string startError_;
    // The frame waiting to be shown, if any.
    bool waiting_ = false;
    unsigned texture_ = 0;
    int width_ = 0, height_ = 0;
    void* fence_ = nullptr;  // signalled once the frame is drawn
    // Frames handed over, copied out of their textures, and swapped onto the screen.
    std::uint64_t handed_ = 0, copied_ = 0, shown_ = 0;
    std::thread thread_;
};

}  // namespace engine::render
