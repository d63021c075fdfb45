#include "engine/render/WindowPresenter.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <chrono>

namespace engine::render {

std::unique_ptr<WindowPresenter> WindowPresenter::Start(SDL_Window* window, void* context, bool pace,
                                                        std::string& error) {
    std::unique_ptr<WindowPresenter> p(new WindowPresenter());
    p->window_ = window;
    p->gameContext_ = context;
    p->pace_ = pace;
    // The hidden window is made with the same GL attributes as the real one, so the game's context fits it.
    p->hidden_ = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!p->hidden_) {
        error = std::string("no hidden window for the game's context (") + SDL_GetError() + ")";
        return nullptr;
    }
    SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 1);
    p->context_ = SDL_GL_CreateContext(window);  // current here on the window until the game's context moves
    SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 0);
    if (!p->context_) {
        error = std::string("no second context sharing the game's textures (") + SDL_GetError() + ")";
        SDL_GL_MakeCurrent(window, static_cast<SDL_GLContext>(context));
        return nullptr;
    }
    if (SDL_GL_MakeCurrent(p->hidden_, static_cast<SDL_GLContext>(context)) != 0) {
        error = std::string("the game's context can't move onto a hidden window (") + SDL_GetError() + ")";
        return nullptr;  // the destructor makes it current on the window again
    }
    p->thread_ = std::thread([raw = p.get()] { raw->Run(); });
    std::unique_lock lock(p->mutex_);
    p->changed_.wait(lock, [&] { return p->ready_ || p->failed_; });
    if (p->failed_) {
        error = p->startError_;
        lock.unlock();
        return nullptr;
    }
    return p;
}

WindowPresenter::~WindowPresenter() {
    if (thread_.joinable()) {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        changed_.notify_all();
        thread_.join();
    }
    // The game's context is current on this thread (on the hidden window): the fences are its objects.
    for (const Frame& f : waiting_) glDeleteSync(static_cast<GLsync>(f.fence));
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (gameContext_) SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(gameContext_));
    if (hidden_) SDL_DestroyWindow(hidden_);
}

bool WindowPresenter::Prepare(std::string& error) {
    if (SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_)) != 0) {
        error = std::string("the presenting context can't be made current on the window (") + SDL_GetError() + ")";
        return false;
    }
    // Vsync where the driver has it; adaptive first, then plain.
    if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    vsync_ = SDL_GL_GetSwapInterval() != 0;
    // This context does nothing but copy frames: its state is set once. Framebuffers are not shared between
    // contexts, so the frames are read through one of its own.
    glGenFramebuffers(1, &readFramebuffer_);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, readFramebuffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glDisable(GL_SCISSOR_TEST);
    if (GLenum e = glGetError(); e != GL_NO_ERROR) {
        error = "the window's copy could not be set up (GL error " + std::to_string(e) + ")";
        return false;
    }
    return true;
}

void WindowPresenter::Run() {
    std::string error;
    const bool ok = Prepare(error);
    {
        std::lock_guard lock(mutex_);
        ready_ = ok;
        failed_ = !ok;
        startError_ = error;
    }
    changed_.notify_all();
    auto lastSwap = std::chrono::steady_clock::now();
    while (ok) {
        Frame frame;
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [&] { return stopping_ || !waiting_.empty(); });
            if (stopping_) break;
            frame = waiting_.front();
            waiting_.pop_front();
        }
        const unsigned texture = frame.texture;
        const int width = frame.width, height = frame.height;
        // The game's commands that draw the texture were flushed with the fence.
        if (GLsync fence = static_cast<GLsync>(frame.fence)) {
            while (glClientWaitSync(fence, 0, 100'000'000) == GL_TIMEOUT_EXPIRED) {
            }
            glDeleteSync(fence);
        }
        // Attached anew each time: a texture the game has made again (at a new size) may have the old one's name.
        glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
        glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        // The texture is the game's to draw into again once the copy has read it; the swap (the display
        // server taking the picture) then runs beside the game's next frame.
        if (GLsync copied = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0)) {
            while (glClientWaitSync(copied, GL_SYNC_FLUSH_COMMANDS_BIT, 100'000'000) == GL_TIMEOUT_EXPIRED) {
            }
            glDeleteSync(copied);
        }
        {
            std::lock_guard lock(mutex_);
            ++copied_;
        }
        changed_.notify_all();
        SDL_GL_SwapWindow(window_);
        if (pace_ && !vsync_) {
            const auto due = lastSwap + std::chrono::microseconds(16667);
            if (std::chrono::steady_clock::now() < due) std::this_thread::sleep_until(due);
        }
        lastSwap = std::chrono::steady_clock::now();
        {
            std::lock_guard lock(mutex_);
            ++shown_;
        }
        changed_.notify_all();
    }
    if (readFramebuffer_) glDeleteFramebuffers(1, &readFramebuffer_);
    SDL_GL_MakeCurrent(window_, nullptr);
}

void WindowPresenter::Show(unsigned texture, int width, int height) {
    GLsync fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    glFlush();
    {
        std::lock_guard lock(mutex_);
        waiting_.push_back({texture, width, height, fence});
        ++handed_;
    }
    changed_.notify_all();
}

void WindowPresenter::WaitForTurn() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return copied_ + 1 >= handed_ && (!pace_ || shown_ + 1 >= handed_); });
}

void WindowPresenter::WaitUntilShown() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return shown_ == handed_; });
}

}  // namespace engine::render
