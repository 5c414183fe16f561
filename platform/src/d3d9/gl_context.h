// The one OpenGL context that every Direct3D device draws with: a hidden SDL
// window of its own with a compatibility-profile context, and the entry points
// beyond OpenGL 1.1 that the devices and the windows' compositions call. The
// windows' own contexts share its objects.
#pragma once
#include <SDL2/SDL_opengl.h>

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

// The entry points of the current context; valid once MakeGLContextCurrent succeeded.
const GLEntryPoints& GL();

}  // namespace standin
