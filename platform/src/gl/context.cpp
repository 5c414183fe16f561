// The stand-in's one OpenGL context, shared by the Direct3D devices and the windows' compositions.
#include "gl/context.h"

#include <cstdio>
#include <cstring>
#include <SDL2/SDL.h>
#include "com/report.h"

namespace standin {

namespace {

// This is the hidden window the context is made on and returns to. g_GLFailed keeps a failed
// creation from being tried again.
SDL_Window* g_GLWindow = nullptr;
SDL_GLContext g_GLContext = nullptr;
bool g_GLFailed = false;
GLEntryPoints g_GL = {};

template <typename F>
bool LoadEntry(F* slot, const char* name) {
    *slot = reinterpret_cast<F>(SDL_GL_GetProcAddress(name));
    return *slot != nullptr;
}

// Needs the context to be current; a null extension string counts as the extension being absent.
bool HasExtension(const char* name) {
    const char* all = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (all) return std::strstr(all, name) != nullptr;
    return false;
}

// All twelve framebuffer and blend entry points are required. The && chain stops at the first
// missing one and the whole load fails, while ClipControl is optional.
bool LoadEntryPoints() {
    bool ok = LoadEntry(&g_GL.GenFramebuffers, "glGenFramebuffers") &&
              LoadEntry(&g_GL.DeleteFramebuffers, "glDeleteFramebuffers") &&
              LoadEntry(&g_GL.BindFramebuffer, "glBindFramebuffer") &&
              LoadEntry(&g_GL.GenRenderbuffers, "glGenRenderbuffers") &&
              LoadEntry(&g_GL.DeleteRenderbuffers, "glDeleteRenderbuffers") &&
              LoadEntry(&g_GL.BindRenderbuffer, "glBindRenderbuffer") &&
              LoadEntry(&g_GL.RenderbufferStorage, "glRenderbufferStorage") &&
              LoadEntry(&g_GL.FramebufferRenderbuffer, "glFramebufferRenderbuffer") &&
              LoadEntry(&g_GL.FramebufferTexture2D, "glFramebufferTexture2D") &&
              LoadEntry(&g_GL.BlitFramebuffer, "glBlitFramebuffer") &&
              LoadEntry(&g_GL.CheckFramebufferStatus, "glCheckFramebufferStatus") &&
              LoadEntry(&g_GL.BlendEquation, "glBlendEquation");
    if (!ok) return false;
    // glGetString(GL_EXTENSIONS) is gone from core contexts but kept in ours.
    g_GL.ClipControl = nullptr;
    if (HasExtension("GL_ARB_clip_control")) LoadEntry(&g_GL.ClipControl, "glClipControl");
    return true;
}

bool CreateGLContext() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Report("Direct3D: no video system for OpenGL: %s", SDL_GetError());
        return false;
    }
    SDL_GL_ResetAttributes();
    // SDL attributes are global, so they are set for this one context and reset afterwards;
    // windows made later start from the defaults.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    g_GLWindow = SDL_CreateWindow("Direct3D", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    // A context can only be created on a window, and a hidden 1x1 one is enough.
    if (g_GLWindow) g_GLContext = SDL_GL_CreateContext(g_GLWindow);
    SDL_GL_ResetAttributes();
    if (!g_GLContext) {
        Report("Direct3D: no OpenGL context: %s", SDL_GetError());
        if (g_GLWindow) SDL_DestroyWindow(g_GLWindow);
        g_GLWindow = nullptr;
        return false;
    }
    // Entry points are loaded with the context current, since both the lookups and GL_EXTENSIONS
    // go through it.
    SDL_GL_MakeCurrent(g_GLWindow, g_GLContext);
    if (!LoadEntryPoints()) {
        Report("Direct3D: the OpenGL context has no framebuffer objects");
        SDL_GL_DeleteContext(g_GLContext);
        SDL_DestroyWindow(g_GLWindow);
        g_GLContext = nullptr;
        g_GLWindow = nullptr;
        return false;
    }
    return true;
}

}  // namespace

// The first failure is remembered, so later calls return false with no retry and no second report.
bool MakeGLContextCurrent() {
    if (g_GLFailed) return false;
    if (!g_GLContext && !CreateGLContext()) {
        g_GLFailed = true;
        return false;
    }
    // The window system may make contexts of its own current on its windows.
    if (SDL_GL_GetCurrentContext() != g_GLContext) SDL_GL_MakeCurrent(g_GLWindow, g_GLContext);
    return true;
}

bool MakeGLContextCurrentOn(SDL_Window* window) {
    if (!MakeGLContextCurrent()) return false;
    // When the context is already on that window, no switch is made.
    if (SDL_GL_GetCurrentWindow() == window) return true;
    return SDL_GL_MakeCurrent(window, g_GLContext) == 0;
}

void LeaveGLWindow(SDL_Window* window) {
    // Moves only when the window about to be destroyed holds the context; otherwise whatever
    // window is current stays current.
    if (g_GLContext && SDL_GL_GetCurrentWindow() == window) SDL_GL_MakeCurrent(g_GLWindow, g_GLContext);
}

const GLEntryPoints& GL() { return g_GL; }

}  // namespace standin
