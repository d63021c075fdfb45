/*
 * Gets OpenGL 3.3 core contexts in two ways: from EGL without a surface, and from an SDL window.
 * Both Create functions acquire their pieces in order; at the first failure they can't work around
 * they write the reason into error, undo what was already made and return null. The object is
 * built only once the context exists, so its destructor has a full set to release. On success
 * error is left as it was.
 */
#include "engine/render/GlContext.h"

#include <SDL.h>
#include <dlfcn.h>
#include <cstdio>
#include <epoxy/egl.h>
#include <epoxy/gl.h>

namespace engine::render {

namespace {

// libepoxy aborts the process when it can't load a library, so look first.
bool LibraryLoads(const char* name) {
    // Only a probe: the handle is closed again at once, and libepoxy opens the library itself
    // later.
    void* h = dlopen(name, RTLD_LAZY | RTLD_LOCAL);
    if (!h) return false;
    dlclose(h);
    return true;
}

// eglGetError also resets the thread's error to EGL_SUCCESS, so call this once per failure and
// before any clean-up call, which would replace the code. EGL_BAD_MATCH, for instance, reads
// "0x3009".
std::string EglErrorText() {
    EGLint e = eglGetError();
    char buf[32];
    std::snprintf(buf, sizeof buf, "0x%04x", static_cast<unsigned>(e));
    return buf;
}

}  // namespace

std::unique_ptr<EglOffscreenContext> EglOffscreenContext::Create(int width, int height, std::string& error) {
    if (!LibraryLoads("libEGL.so.1")) {
        error = "no EGL: libEGL.so.1 is missing (install libegl1 and libegl-mesa0)";
        return nullptr;
    }
    if (!epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_MESA_platform_surfaceless")) {
        error = "no EGL surfaceless platform: EGL_MESA_platform_surfaceless is missing (install libegl-mesa0 and libgl1-mesa-dri)";
        return nullptr;
    }
    // Through the extension's entry point: libepoxy only offers the EGL 1.5 one once a display exists.
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) {
        error = "no EGL platform displays: eglGetPlatformDisplayEXT is missing (install libegl-mesa0)";
        return nullptr;
    }
    EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0, minor = 0;
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor)) {
        error = "no EGL display on the surfaceless platform (EGL error " + EglErrorText() +
                "; install libgl1-mesa-dri for Mesa's software renderer)";
        return nullptr;
    }
    // EGL starts each thread on OpenGL ES; without this call eglCreateContext would not make a
    // desktop GL context.
    if (!eglBindAPI(EGL_OPENGL_API)) {
        error = "EGL offers no desktop OpenGL (EGL error " + EglErrorText() + ")";
        eglTerminate(display);
        return nullptr;
    }
    // EGL_SURFACE_TYPE has to be given although no pbuffer is made: left out, it defaults to
    // EGL_WINDOW_BIT, and this platform has no windows.
    const EGLint configAttribs[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT,
                                    EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // eglChooseConfig can succeed with no match, hence the test of count. Going on without a
    // config needs driver support; where that lacks, eglCreateContext fails and the check below
    // reports it.
    if (!eglChooseConfig(display, configAttribs, &config, 1, &count) || count < 1) config = EGL_NO_CONFIG_KHR;
    const EGLint contextAttribs[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3,
                                     EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttribs);
    if (context == EGL_NO_CONTEXT) {
        error = "no OpenGL 3.3 core context from EGL (EGL error " + EglErrorText() + ")";
        eglTerminate(display);
        return nullptr;
    }
    if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
        error = "the EGL context can't be made current without a surface (EGL error " + EglErrorText() + ")";
        eglDestroyContext(display, context);
        eglTerminate(display);
        return nullptr;
    }
    // The size is only remembered for ScreenSize; no buffer of width × height exists here.
    std::unique_ptr<EglOffscreenContext> c(new EglOffscreenContext());
    c->display_ = display;
    c->context_ = context;
    c->width_ = width;
    c->height_ = height;
    return c;
}

// The context is released from the thread first, since EGL puts off destroying one that is still
// current. Anything that still needs it for GL calls has to go before this runs.
EglOffscreenContext::~EglOffscreenContext() {
    if (!display_) return;
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (context_) eglDestroyContext(display_, context_);
    eglTerminate(display_);
    eglReleaseThread();
}

void EglOffscreenContext::MakeCurrent() { eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_); }

std::unique_ptr<SdlGlWindow> SdlGlWindow::Create(const char* title, int width, int height, std::string& error) {
    // SDL reads these when it creates the window and the context, so they must be set before both.
    // They are global and stay in force for windows made later.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // The colour and depth of the render targets, so that a frame can be drawn straight into the window (with
    // a stencil, as drivers pair 24 bits of depth with one and may hand out 32 without); without such a
    // buffer, the window's plain one, and frames are copied into it.
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    SDL_Window* window = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!window) {
        // The sizes are minimums, so the second try accepts nearly any format, and the driver may
        // still give more. Version, profile and double buffering stay as set above.
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 3);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 3);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 2);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
        window = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    }
    if (!window) {
        error = std::string("no OpenGL window: ") + SDL_GetError();
        return nullptr;
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
        SDL_DestroyWindow(window);
        return nullptr;
    }
    // The swap interval belongs to the current context, so this comes before it is set.
    SDL_GL_MakeCurrent(window, context);
    // Vsync where the driver has it; adaptive first, then plain.
    if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    std::unique_ptr<SdlGlWindow> w(new SdlGlWindow());
    w->window_ = window;
    w->context_ = context;
    return w;
}

SdlGlWindow::~SdlGlWindow() {
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(window_);
}

void SdlGlWindow::MakeCurrent() { SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_)); }

void SdlGlWindow::Present() { SDL_GL_SwapWindow(window_); }

// Asks for the drawable, not the window size, because high DPI is allowed: an 800 × 600 window at
// scale 2 has 1600 × 1200 pixels.
void SdlGlWindow::ScreenSize(int& width, int& height) const { SDL_GL_GetDrawableSize(window_, &width, &height); }

void SdlGlWindow::ToggleFullscreen() {
    // The state is read from SDL, not kept here, so it can't go stale. The constant includes the
    // SDL_WINDOW_FULLSCREEN bit, so either kind of fullscreen counts and is left by the toggle.
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

}  // namespace engine::render
