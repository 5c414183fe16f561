// Top-level windows' compositions on the GPU, in the stand-in's one OpenGL context.
#include "window/gpu_composition.h"

#include <SDL.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include "gl/context.h"
#include "window/front_copy.h"
#include "com/report.h"

namespace standin {
namespace {

bool g_ShowBySwapping = false;

// The side of the pieces GDI's pixels pass through where the back buffer is the composition.
constexpr int kPiece = 256;

// Drawing into the target needs the context on any window; drawing into the
// window's own back buffer, on that window.
bool MakeCurrent(const Composition* composition) { return composition->target && MakeGLContextCurrent(); }

bool MakeCurrentOnWindow(SDL_Window* window, const Composition* composition) {
    return composition->target && MakeGLContextCurrentOn(window);
}

// Binds what composing draws into: the window's back buffer when that is the
// composition, the target otherwise.
bool BindComposing(SDL_Window* window, const Composition* composition) {
    if (composition->keepsBackBuffer) {
        if (!MakeCurrentOnWindow(window, composition)) return false;
        GL().BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        return true;
    }
    if (!MakeCurrent(composition)) return false;
    GL().BindFramebuffer(GL_DRAW_FRAMEBUFFER, composition->targetFramebuffer);
    return true;
}

// A rectangle of the client area in OpenGL's coordinates of what composing draws
// into. The target's y is the window's; the back buffer's rows run from the
// bottom there, so its rectangles are turned over, which makes every blit into
// it from the top-first pictures a plain copy.
struct Span {
    GLint x0, y0, x1, y1;
};

Span ComposingSpan(const Composition* composition, const RECT& r) {
    if (composition->keepsBackBuffer)
        return {r.left, composition->height - r.top, r.right, composition->height - r.bottom};
    return {r.left, r.top, r.right, r.bottom};
}

void NoteChange(Composition* composition, const RECT& r) {
    RECT& c = composition->changed;
    if (!HasChanged(*composition)) {
        c = r;
        return;
    }
    c = {std::min(c.left, r.left), std::min(c.top, r.top), std::max(c.right, r.right), std::max(c.bottom, r.bottom)};
}

double RefreshSeconds(SDL_Window* window) {
    SDL_DisplayMode mode;
    int rate = SDL_GetWindowDisplayMode(window, &mode) == 0 ? mode.refresh_rate : 0;
    return 1.0 / (rate >= 30 && rate <= 500 ? rate : 60);
}

void SetSwapInterval(Composition* composition, int interval) {
    if (composition->swapInterval == interval) return;
    if (SDL_GL_SetSwapInterval(interval) == 0) composition->swapInterval = interval;
}

// A display that says it waits for its refresh but swaps sooner again and again
// gives no vertical sync: the devices keep the pace with their clock instead.
void NoteSwap(SDL_Window* window, Composition* composition, bool onRefresh) {
    const uint64_t now = SDL_GetPerformanceCounter();
    const double seconds = static_cast<double>(now - composition->lastSwap) / SDL_GetPerformanceFrequency();
    composition->lastSwap = now;
    if (!onRefresh) return;
    composition->quickSwaps = seconds < RefreshSeconds(window) / 2 ? composition->quickSwaps + 1 : 0;
    if (composition->quickSwaps >= 8) composition->verticalSync = false;
}

}  // namespace

int LargestPicture() {
    if (!MakeGLContextCurrent()) return 0;
    GLint largest = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    return largest;
}

bool OpenComposition(SDL_Window* window, int width, int height, Composition* composition) {
    if (!MakeGLContextCurrentOn(window)) {
        Report("CreateWindowExA: no OpenGL for the window: %s", SDL_GetError());
        return false;
    }
    const GLEntryPoints& gl = GL();
    while (glGetError() != GL_NO_ERROR) {
    }
    // An empty client area still has a picture to show.
    composition->width = width > 0 ? width : 1;
    composition->height = height > 0 ? height : 1;
    composition->verticalSync = SDL_GL_SetSwapInterval(1) == 0;
    composition->swapInterval = composition->verticalSync ? 1 : -1;
    SetSwapInterval(composition, 0);
    // Swapping on the refresh keeps the pace; without one, copying what changed
    // to the screen does with less. Where the back buffer is the composition, the
    // target only passes on what GDI uploads, a piece at a time.
    composition->keepsBackBuffer = !composition->verticalSync && !g_ShowBySwapping && CanCopyToFront(window);
    composition->targetWidth = composition->keepsBackBuffer ? std::min(composition->width, kPiece) : composition->width;
    composition->targetHeight =
        composition->keepsBackBuffer ? std::min(composition->height, kPiece) : composition->height;
    if (!composition->held.Hold(4 * uint64_t(composition->targetWidth) * composition->targetHeight)) {
        Report("CreateWindowExA: no memory for the picture of a %d x %d window", width, height);
        return false;
    }
    glGenTextures(1, &composition->target);
    glBindTexture(GL_TEXTURE_2D, composition->target);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    // Unsized, so that the driver keeps the window's byte order (blue first).
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, composition->targetWidth, composition->targetHeight, 0, GL_BGRA,
                 GL_UNSIGNED_INT_8_8_8_8_REV, nullptr);
    gl.GenFramebuffers(1, &composition->targetFramebuffer);
    gl.BindFramebuffer(GL_FRAMEBUFFER, composition->targetFramebuffer);
    gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, composition->target, 0);
    gl.GenFramebuffers(1, &composition->pictureFramebuffer);
    const bool complete = gl.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // The composition starts black.
    if (composition->keepsBackBuffer) gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    glDisable(GL_DITHER);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    if (!complete || glGetError() != GL_NO_ERROR) {
        Report("CreateWindowExA: no memory for the picture of a %d x %d window", width, height);
        CloseComposition(window, composition);
        return false;
    }
    ChangedWhole(composition);
    return true;
}

void CloseComposition(SDL_Window* window, Composition* composition) {
    if (MakeGLContextCurrent()) {
        const GLEntryPoints& gl = GL();
        gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
        if (composition->targetFramebuffer) gl.DeleteFramebuffers(1, &composition->targetFramebuffer);
        if (composition->pictureFramebuffer) gl.DeleteFramebuffers(1, &composition->pictureFramebuffer);
        if (composition->target) glDeleteTextures(1, &composition->target);
    }
    LeaveGLWindow(window);
    *composition = Composition{};
}

bool HasChanged(const Composition& composition) {
    return composition.changed.left < composition.changed.right && composition.changed.top < composition.changed.bottom;
}

void ChangedWhole(Composition* composition) { composition->changed = {0, 0, composition->width, composition->height}; }

// The target's rows run from the top, as GDI's do: its y in OpenGL's
// coordinates is the window's y.
void UploadPixels(SDL_Window* window, Composition* composition, const uint32_t* source, int pitch, RECT to) {
    if (to.right <= to.left || to.bottom <= to.top || !MakeCurrent(composition)) return;
    glBindTexture(GL_TEXTURE_2D, composition->target);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, pitch);
    if (!composition->keepsBackBuffer) {
        glTexSubImage2D(GL_TEXTURE_2D, 0, to.left, to.top, to.right - to.left, to.bottom - to.top, GL_BGRA,
                        GL_UNSIGNED_INT_8_8_8_8_REV, source);
    } else if (BindComposing(window, composition)) {
        // Into the target's corner a piece at a time, each copied on into the back buffer.
        GL().BindFramebuffer(GL_READ_FRAMEBUFFER, composition->targetFramebuffer);
        for (LONG y = to.top; y < to.bottom; y += composition->targetHeight)
            for (LONG x = to.left; x < to.right; x += composition->targetWidth) {
                const RECT piece = {x, y, std::min<LONG>(to.right, x + composition->targetWidth),
                                    std::min<LONG>(to.bottom, y + composition->targetHeight)};
                const GLsizei w = piece.right - piece.left, h = piece.bottom - piece.top;
                glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w, h, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                                source + static_cast<size_t>(y - to.top) * pitch + (x - to.left));
                const Span s = ComposingSpan(composition, piece);
                GL().BlitFramebuffer(0, 0, w, h, s.x0, s.y0, s.x1, s.y1, GL_COLOR_BUFFER_BIT, GL_NEAREST);
            }
    }
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    NoteChange(composition, to);
}

void BlitPicture(SDL_Window* window, Composition* composition, unsigned picture, int width, int height,
                 RECT into, const RECT* clips, int clipCount) {
    if (clipCount == 0 || !BindComposing(window, composition)) return;
    const GLEntryPoints& gl = GL();
    gl.BindFramebuffer(GL_READ_FRAMEBUFFER, composition->pictureFramebuffer);
    gl.FramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, picture, 0);
    if (into.right - into.left == width && into.bottom - into.top == height) {
        // The same size: each part is a plain copy of the picture's pixels under it.
        for (int i = 0; i < clipCount; ++i) {
            const RECT& c = clips[i];
            const GLint x = c.left - into.left, y = c.top - into.top;
            const Span s = ComposingSpan(composition, c);
            gl.BlitFramebuffer(x, y, x + (c.right - c.left), y + (c.bottom - c.top), s.x0, s.y0, s.x1, s.y1,
                               GL_COLOR_BUFFER_BIT, GL_NEAREST);
        }
    } else {
        const Span s = ComposingSpan(composition, into);
        glEnable(GL_SCISSOR_TEST);
        for (int i = 0; i < clipCount; ++i) {
            const Span clip = ComposingSpan(composition, clips[i]);
            glScissor(clip.x0, std::min(clip.y0, clip.y1), clip.x1 - clip.x0, std::abs(clip.y1 - clip.y0));
            gl.BlitFramebuffer(0, 0, width, height, s.x0, s.y0, s.x1, s.y1, GL_COLOR_BUFFER_BIT, GL_LINEAR);
        }
        glDisable(GL_SCISSOR_TEST);
    }
    gl.FramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    for (int i = 0; i < clipCount; ++i) NoteChange(composition, clips[i]);
}

void PrepareShow(SDL_Window* window, Composition* composition) {
    if (!MakeCurrentOnWindow(window, composition)) return;
    if (!composition->keepsBackBuffer) {
        const GLEntryPoints& gl = GL();
        gl.BindFramebuffer(GL_READ_FRAMEBUFFER, composition->targetFramebuffer);
        gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        // Turned over, the back buffer's first row is the target's first: a copy.
        const int w = composition->width, h = composition->height;
        gl.BlitFramebuffer(0, 0, w, h, 0, h, w, 0, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    glFinish();
}

void SwapShown(SDL_Window* window, Composition* composition, bool onRefresh) {
    if (!MakeCurrentOnWindow(window, composition)) return;
    if (composition->keepsBackBuffer) {
        const RECT& c = composition->changed;
        if (HasChanged(*composition))
            CopyToFront(window, c.left, composition->height - c.bottom, c.right - c.left, c.bottom - c.top);
    } else {
        onRefresh = onRefresh && composition->verticalSync;
        SetSwapInterval(composition, onRefresh ? 1 : 0);
        SDL_GL_SwapWindow(window);
        NoteSwap(window, composition, onRefresh);
    }
    composition->changed = {};
}

bool ReadComposition(SDL_Window* window, Composition* composition, uint32_t* pixels) {
    if (!(composition->keepsBackBuffer ? MakeCurrentOnWindow(window, composition) : MakeCurrent(composition)))
        return false;
    const int w = composition->width, h = composition->height;
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    if (composition->keepsBackBuffer) {
        GL().BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        glReadBuffer(GL_BACK);
        for (int y = 0; y < h; ++y)
            glReadPixels(0, h - 1 - y, w, 1, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, pixels + static_cast<size_t>(y) * w);
    } else {
        GL().BindFramebuffer(GL_READ_FRAMEBUFFER, composition->targetFramebuffer);
        glReadPixels(0, 0, w, h, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, pixels);
    }
    for (int i = 0; i < w * h; ++i) pixels[i] |= 0xFF000000u;
    return true;
}

}  // namespace standin

namespace standin::testing {

void ShowBySwapping(bool swapping) { g_ShowBySwapping = swapping; }

}  // namespace standin::testing
