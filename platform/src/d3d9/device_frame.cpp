// The Direct3D device's frame: clearing, the scene's bracket, presenting the
// back buffer into the device's window on the GPU, and reading the back buffer
// back for the stand-in's tests.
#include "d3d9/device.h"

#include <algorithm>
#include <cstdio>
#include "gl/context.h"
#include "d3d9/present_pace.h"
#include "d3d9/readback.h"
#include "window/present.h"

namespace standin {

bool Device::BindFramebuffer() {
    if (!MakeGLContextCurrent()) return false;
    GL().BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, static_cast<GLsizei>(width_), static_cast<GLsizei>(height_));
    glDepthRange(0.0, 1.0);
    return true;
}

HRESULT Device::Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z, DWORD) {
    if ((count == 0) != (rects == nullptr)) return D3DERR_INVALIDCALL;
    if (flags == 0 || (flags & ~static_cast<DWORD>(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL)))
        return D3DERR_INVALIDCALL;
    // There is no stencil buffer, and a depth buffer only when one was asked for.
    if ((flags & D3DCLEAR_STENCIL) || ((flags & D3DCLEAR_ZBUFFER) && !hasDepth_)) return D3DERR_INVALIDCALL;
    if (z < 0.0f || z > 1.0f) return D3DERR_INVALIDCALL;
    if (!BindFramebuffer()) return D3DERR_INVALIDCALL;
    GLbitfield mask = 0;
    if (flags & D3DCLEAR_TARGET) {
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearColor(((color >> 16) & 0xff) / 255.0f, ((color >> 8) & 0xff) / 255.0f, (color & 0xff) / 255.0f,
                     ((color >> 24) & 0xff) / 255.0f);
        mask |= GL_COLOR_BUFFER_BIT;
    }
    if (flags & D3DCLEAR_ZBUFFER) {
        glDepthMask(GL_TRUE);
        glClearDepth(z);
        mask |= GL_DEPTH_BUFFER_BIT;
    }
    glDisable(GL_DITHER);
    if (count == 0) {
        glDisable(GL_SCISSOR_TEST);
        glClear(mask);
        return D3D_OK;
    }
    // Rectangles count from the top-left corner, as the framebuffer's rows do.
    glEnable(GL_SCISSOR_TEST);
    for (DWORD i = 0; i < count; ++i) {
        const LONG x1 = std::max<LONG>(0, rects[i].x1), y1 = std::max<LONG>(0, rects[i].y1);
        const LONG x2 = std::min<LONG>(static_cast<LONG>(width_), rects[i].x2);
        const LONG y2 = std::min<LONG>(static_cast<LONG>(height_), rects[i].y2);
        if (x2 <= x1 || y2 <= y1) continue;
        glScissor(x1, y1, x2 - x1, y2 - y1);
        glClear(mask);
    }
    glDisable(GL_SCISSOR_TEST);
    return D3D_OK;
}

HRESULT Device::BeginScene() {
    if (inScene_) return D3DERR_INVALIDCALL;
    inScene_ = true;
    return D3D_OK;
}

HRESULT Device::EndScene() {
    if (!inScene_) return D3DERR_INVALIDCALL;
    inScene_ = false;
    return D3D_OK;
}

void Device::ReadFramebuffer(std::vector<uint32_t>* pixels) {
    pixels->assign(static_cast<size_t>(width_) * height_, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glReadPixels(0, 0, static_cast<GLsizei>(width_), static_cast<GLsizei>(height_), GL_BGRA,
                 GL_UNSIGNED_INT_8_8_8_8_REV, pixels->data());
}

bool Device::ReadBack(std::vector<uint32_t>* pixels) {
    if (!pixels || !BindFramebuffer()) return false;
    ReadFramebuffer(pixels);
    return true;
}

HRESULT Device::Present(const RECT* sourceRect, const RECT* destRect, HWND destWindowOverride, const void*) {
    // A discarded back buffer is presented whole.
    if (sourceRect || destRect || inScene_) return D3DERR_INVALIDCALL;
    if (!MakeGLContextCurrent()) return D3DERR_INVALIDCALL;
    // The window composes in the devices' own context, which finishes the picture
    // before it copies it; everything is done before the wait, so that the swap
    // follows the refresh at once.
    HWND window = destWindowOverride ? destWindowOverride : window_;
    if (!ComposePicture(window, colorBuffer_, static_cast<int>(width_), static_cast<int>(height_)))
        return D3DERR_INVALIDCALL;
    const bool paced = presentInterval_ != static_cast<UINT>(D3DPRESENT_INTERVAL_IMMEDIATE);
    const bool onRefresh = paced && ShowsOnRefresh(window);
    if (paced && !onRefresh) WaitForNextRefresh();
    ShowComposition(window, onRefresh);
    return D3D_OK;
}

bool ReadBackBuffer(IDirect3DDevice9* device, std::vector<uint32_t>* pixels) {
    Device* ours = AsStandinDevice(device);
    return ours && ours->ReadBack(pixels);
}

}  // namespace standin
