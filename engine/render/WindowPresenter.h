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
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

struct SDL_Window;

namespace engine::render {

class WindowPresenter {
public:
    // On `window`, whose context `context` is current on the calling thread. Null, with the reason, when a
    // hidden window or a second context can't be had, or the copy can't be set up; the context is then
    // current on the window again, as before. `pace`: without vsync, at most 60 swaps a second, and the game
    // kept to the swaps' pace; off (benchmarks), the game draws as fast as the frame textures free up.
    static std::unique_ptr<WindowPresenter> Start(SDL_Window* window, void* context, bool pace, std::string& error);
    // Stops the thread (a frame it has not taken yet is dropped) and makes the game's context current on the
    // window again.
    ~WindowPresenter();
    WindowPresenter(const WindowPresenter&) = delete;
    WindowPresenter& operator=(const WindowPresenter&) = delete;

    // Shows `texture` (a texture of the game's context of width × height pixels, the window's size, its rows
    // from the bottom up) once the commands given so far have drawn it. Call after the frame's commands.
    void Show(unsigned texture, int width, int height);
    // Returns once at most one frame handed is still to be copied into the window (the texture handed before
    // it is free to be drawn into again) and, when pacing, to be swapped in: the game then draws no faster
    // than the window's swaps go (vsync, or 60 a second), and never more than a frame ahead of the screen.
    void WaitForTurn();
    // Returns once every frame handed is on the screen.
    void WaitUntilShown();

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
    // Frames handed over and not yet taken up, oldest first (two at most: the game has two frame textures).
    struct Frame {
        unsigned texture = 0;
        int width = 0, height = 0;
        void* fence = nullptr;  // signalled once the frame is drawn
    };
    std::deque<Frame> waiting_;
    // Frames handed over, copied out of their textures, and swapped onto the screen.
    std::uint64_t handed_ = 0, copied_ = 0, shown_ = 0;
    std::thread thread_;
};

}  // namespace engine::render
