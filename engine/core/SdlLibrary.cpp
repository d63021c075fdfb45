// SDL is opened on its first call instead of being linked: with it come the window systems' and sound servers'
// libraries (some forty), which every start would load and relocate though headless runs never open a window
// or a sound card. Each SDL function the program calls is defined here and goes to the library's own, found
// once. When the library can't be opened, the calls fail as SDL's own would (initialisation returns -1 and
// SDL_GetError says why), so callers report it as any other SDL failure.
#include <SDL.h>

#include <chrono>
#include <string>
#include <thread>

#include "engine/core/LateLibrary.h"

namespace {

engine::LateLibrary& Sdl() {
    static engine::LateLibrary lib("libSDL2-2.0.so.0", "libsdl2-2.0-0");
    return lib;
}

void* Symbol(const char* name) { return Sdl().Symbol(name); }

}  // namespace

// Each function: SDL's own when there is one, else `fallback`.
#define TUNEWAY_SDL_CALL(Ret, name, params, args, fallback)                                   \
    extern "C" Ret SDLCALL name params {                                                       \
        static const auto fn = reinterpret_cast<decltype(&name)>(Symbol(#name));               \
        if (!fn) return fallback;                                                              \
        return fn args;                                                                        \
    }

extern "C" const char* SDLCALL SDL_GetError(void) {
    static const auto fn = reinterpret_cast<decltype(&SDL_GetError)>(Symbol("SDL_GetError"));
    return fn ? fn() : Sdl().failure().c_str();
}

TUNEWAY_SDL_CALL(int, SDL_InitSubSystem, (Uint32 flags), (flags), -1)
TUNEWAY_SDL_CALL(void, SDL_QuitSubSystem, (Uint32 flags), (flags), void())
TUNEWAY_SDL_CALL(void, SDL_free, (void* mem), (mem), void())
TUNEWAY_SDL_CALL(Uint64, SDL_GetPerformanceCounter, (void), (),
                 static_cast<Uint64>(std::chrono::steady_clock::now().time_since_epoch().count()))
TUNEWAY_SDL_CALL(Uint64, SDL_GetPerformanceFrequency, (void), (),
                 static_cast<Uint64>(std::chrono::steady_clock::period::den / std::chrono::steady_clock::period::num))
TUNEWAY_SDL_CALL(void, SDL_Delay, (Uint32 ms), (ms), std::this_thread::sleep_for(std::chrono::milliseconds(ms)))

// Windows and their GL contexts.
TUNEWAY_SDL_CALL(SDL_Window*, SDL_CreateWindow, (const char* title, int x, int y, int w, int h, Uint32 flags),
                 (title, x, y, w, h, flags), nullptr)
TUNEWAY_SDL_CALL(void, SDL_DestroyWindow, (SDL_Window * window), (window), void())
TUNEWAY_SDL_CALL(void, SDL_GetWindowSize, (SDL_Window * window, int* w, int* h), (window, w, h), void())
TUNEWAY_SDL_CALL(Uint32, SDL_GetWindowFlags, (SDL_Window * window), (window), 0u)
TUNEWAY_SDL_CALL(Uint32, SDL_GetWindowID, (SDL_Window * window), (window), 0u)
TUNEWAY_SDL_CALL(int, SDL_SetWindowFullscreen, (SDL_Window * window, Uint32 flags), (window, flags), -1)
TUNEWAY_SDL_CALL(int, SDL_GL_SetAttribute, (SDL_GLattr attr, int value), (attr, value), -1)
TUNEWAY_SDL_CALL(SDL_GLContext, SDL_GL_CreateContext, (SDL_Window * window), (window), nullptr)
TUNEWAY_SDL_CALL(void, SDL_GL_DeleteContext, (SDL_GLContext context), (context), void())
TUNEWAY_SDL_CALL(int, SDL_GL_MakeCurrent, (SDL_Window * window, SDL_GLContext context), (window, context), -1)
TUNEWAY_SDL_CALL(int, SDL_GL_SetSwapInterval, (int interval), (interval), -1)
TUNEWAY_SDL_CALL(int, SDL_GL_GetSwapInterval, (void), (), 0)
TUNEWAY_SDL_CALL(void, SDL_GL_GetDrawableSize, (SDL_Window * window, int* w, int* h), (window, w, h), void())
TUNEWAY_SDL_CALL(void, SDL_GL_SwapWindow, (SDL_Window * window), (window), void())

// Events and input.
TUNEWAY_SDL_CALL(int, SDL_PollEvent, (SDL_Event * event), (event), 0)
TUNEWAY_SDL_CALL(Uint32, SDL_GetMouseState, (int* x, int* y), (x, y), 0u)
TUNEWAY_SDL_CALL(const char*, SDL_GetKeyName, (SDL_Keycode key), (key), "")

// Sound output and capture.
TUNEWAY_SDL_CALL(SDL_AudioDeviceID, SDL_OpenAudioDevice,
                 (const char* device, int iscapture, const SDL_AudioSpec* desired, SDL_AudioSpec* obtained,
                  int allowed_changes),
                 (device, iscapture, desired, obtained, allowed_changes), 0u)
TUNEWAY_SDL_CALL(void, SDL_CloseAudioDevice, (SDL_AudioDeviceID dev), (dev), void())
TUNEWAY_SDL_CALL(void, SDL_PauseAudioDevice, (SDL_AudioDeviceID dev, int pause_on), (dev, pause_on), void())
TUNEWAY_SDL_CALL(Uint32, SDL_GetQueuedAudioSize, (SDL_AudioDeviceID dev), (dev), 0u)
TUNEWAY_SDL_CALL(Uint32, SDL_DequeueAudio, (SDL_AudioDeviceID dev, void* data, Uint32 len), (dev, data, len), 0u)
TUNEWAY_SDL_CALL(int, SDL_GetNumAudioDevices, (int iscapture), (iscapture), 0)
TUNEWAY_SDL_CALL(const char*, SDL_GetCurrentAudioDriver, (void), (), nullptr)

#undef TUNEWAY_SDL_CALL
