// The one OpenGL context of the stand-in: every Direct3D device draws with it and
// every top-level window composes and shows its picture with it. It is made on a
// hidden SDL window of its own, a compatibility-profile context, and moves to a
// window when that window shows; the devices draw into framebuffer objects, so
// they need no window of their own. With it go the entry points beyond OpenGL 1.1
// that the devices and the compositions call.
#pragma once
#include <SDL2/SDL_opengl.h>

struct SDL_Window;

namespace standin {

struct GLEntryPoints {
    void (*GenFramebuffers)(GLsizei, GLuint*);
    void (*DeleteFramebuffers)(GLsizei, const GLuint*);
    void (*BindFramebuffer)(GLenum, GLuint);
    void (*GenRenderbuffers)(GLsizei, GLuint*);
    void (*DeleteRenderbuffers)(GLsizei, const GLuint*);
    void (*BindRenderbuffer)(GLenum, GLuint);
    void (*RenderbufferStorage)(GLenum, GLenum, GLsizei, GLsizei);
    void (*FramebufferRenderbuffer)(GLenum, GLenum, GLenum, GLuint);
    void (*FramebufferTexture2D)(GLenum, GLenum, GLenum, GLuint, GLint);
    void (*BlitFramebuffer)(GLint, GLint, GLint, GLint, GLint, GLint, GLint, GLint, GLbitfield, GLenum);
    GLenum (*CheckFramebufferStatus)(GLenum);
    void (*BlendEquation)(GLenum);
    void (*ClipControl)(GLenum, GLenum);  // none without GL_ARB_clip_control
};

// Creates the context on first use and makes it current on this thread. False,
// with a line on standard error the first time, when no context can be made.
bool MakeGLContextCurrent();

// Makes the context current on an SDL window made with SDL_WINDOW_OPENGL, to draw
// into that window's back buffer and swap it. It stays there, so that drawing and
// showing in turn costs no switch (a switch waits for the X server).
bool MakeGLContextCurrentOn(SDL_Window* window);

// Moves the context back to its own window when it is on `window`, which is
// about to be destroyed.
void LeaveGLWindow(SDL_Window* window);

// The entry points of the current context; valid once MakeGLContextCurrent succeeded.
const GLEntryPoints& GL();

}  // namespace standin
