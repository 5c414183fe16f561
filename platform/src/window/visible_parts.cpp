// Visible parts: where each window shows in its top-level window's client area (its
// client area within its ancestors', less the windows above it), and what goes
// into the top-level window's composition there.
#include <algorithm>
#include "window/present.h"
#include "window/testing.h"
#include "window/window_system.h"

namespace standin {
namespace {

using Parts = std::vector<RECT>;

// A rectangle with zero or negative width or height is empty.
bool IsEmpty(const RECT& r) { return r.left >= r.right || r.top >= r.bottom; }

// The result can be inverted when the rectangles do not overlap; callers check it with IsEmpty.
RECT Intersection(const RECT& a, const RECT& b) {
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
}

// Takes a rectangle out of the parts, leaving up to four pieces of each.
void Subtract(Parts* parts, const RECT& cut) {
    Parts kept;
    for (const RECT& r : *parts) {
        const RECT c = Intersection(r, cut);
        if (IsEmpty(c)) {
            kept.push_back(r);
            continue;
        }
        // Full-width strips above and below the cut come first, then side pieces only within the
        // cut's rows, so no pieces overlap. For r = {0,0,10,10} and cut = {3,3,6,6} this gives
        // {0,0,10,3}, {0,6,10,10}, {0,3,3,6} and {6,3,10,6}.
        if (r.top < c.top) kept.push_back({r.left, r.top, r.right, c.top});
        if (c.bottom < r.bottom) kept.push_back({r.left, c.bottom, r.right, r.bottom});
        if (r.left < c.left) kept.push_back({r.left, c.top, c.left, c.bottom});
        if (c.right < r.right) kept.push_back({c.right, c.top, r.right, c.bottom});
    }
    parts->swap(kept);
}

// A window's client area in its top-level window's client coordinates.
RECT ClientInTopLevel(const Window* window) {
    LONG x = 0, y = 0;
    // The loop adds each window's position and client offset up to, but not including, the
    // top-level window, whose own client area is the origin.
    for (const Window* w = window; w && w->parent; w = FindWindowRecord(w->parent)) {
        x += w->outer.left + w->clientLeft;
        y += w->outer.top + w->clientTop;
    }
    return {x, y, x + window->clientWidth, y + window->clientHeight};
}

void CoverWithWindows(Parts* parts, const std::vector<HWND>& windows, size_t from) {
    for (size_t i = from; i < windows.size(); ++i) {
        const Window* above = FindWindowRecord(windows[i]);
        // Windows later in a children list lie above earlier ones; hidden windows and handles with
        // no record cover nothing.
        if (above && above->visible) Subtract(parts, ClientInTopLevel(above));
    }
}

// Where a window shows: nowhere while it or a parent is hidden.
Parts VisibleParts(const Window* window) {
    RECT area = ClientInTopLevel(window);
    // Each window up the chain below the top-level must be visible and have a parent record; the
    // top-level window's own visibility is not checked here.
    for (const Window* w = window; w->parent; w = FindWindowRecord(w->parent)) {
        const Window* parent = FindWindowRecord(w->parent);
        if (!w->visible || !parent) return {};
        area = Intersection(area, ClientInTopLevel(parent));
    }
    if (IsEmpty(area)) return {};
    Parts parts = {area};
    // Children cover the window first; then, at each level upwards, the siblings that follow it in
    // its parent's list cover it.
    CoverWithWindows(&parts, window->children, 0);
    for (const Window* w = window; w->parent; w = FindWindowRecord(w->parent)) {
        const std::vector<HWND>& siblings = FindWindowRecord(w->parent)->children;
        // A handle missing from its parent's list gives the list's size, so no siblings cover it.
        const size_t at = std::find(siblings.begin(), siblings.end(), w->handle) - siblings.begin();
        CoverWithWindows(&parts, siblings, at + 1);
    }
    return parts;
}

// Uploads the part `changed` (top-level client coordinates) of a window's pixels.
void UploadWindowPixels(Window* topLevel, const Window* window, const RECT& changed) {
    const RECT client = ClientInTopLevel(window);
    for (const RECT& part : VisibleParts(window)) {
        const RECT to = Intersection(part, changed);
        if (IsEmpty(to)) continue;
        // The offset is taken from the window's client origin with clientWidth as the pitch: a
        // client area at (10,20), 100 wide, with `to` at (15,22) starts 2 * 100 + 5 = 205 pixels
        // in.
        const uint32_t* source = window->pixels.data() +
                                 static_cast<size_t>(to.top - client.top) * window->clientWidth +
                                 (to.left - client.left);
        UploadPixels(topLevel->sdlWindow, &topLevel->composition, source, window->clientWidth, to);
    }
}

void UploadTree(Window* topLevel, const Window* window) {
    // Each window in the tree uploads its whole client area, limited to where it shows.
    UploadWindowPixels(topLevel, window, ClientInTopLevel(window));
    for (HWND child : window->children)
        if (const Window* record = FindWindowRecord(child)) UploadTree(topLevel, record);
}

Window* ComposedTopLevel(HWND window) {
    Window* topLevel = TopLevelOf(FindWindowRecord(window));
    // Null also when the top-level window has no composition target, so callers never draw without
    // one.
    return topLevel && topLevel->composition.target ? topLevel : nullptr;
}

}  // namespace

void Recomposite(Window* topLevel) {
    if (topLevel && topLevel->composition.target) UploadTree(topLevel, topLevel);
}

void WindowPixelsChanged(Window* window, RECT changed) {
    Window* topLevel = TopLevelOf(window);
    if (!topLevel || !topLevel->composition.target) return;
    const RECT client = ClientInTopLevel(window);
    // Moves the rectangle from the window's client coordinates into its top-level window's client
    // coordinates.
    changed = {changed.left + client.left, changed.top + client.top, changed.right + client.left,
               changed.bottom + client.top};
    UploadWindowPixels(topLevel, window, changed);
}

void ShowUnshownCompositions() {
    for (HWND handle : TopLevelWindows()) {
        Window* topLevel = FindWindowRecord(handle);
        if (!topLevel->visible || !HasChanged(topLevel->composition)) continue;
        PrepareShow(topLevel->sdlWindow, &topLevel->composition);
        // Shows at once, not on the refresh, and skips hidden windows and compositions unchanged
        // since they were last shown.
        SwapShown(topLevel->sdlWindow, &topLevel->composition, false);
    }
}

bool WindowExists(HWND window) { return FindWindowRecord(window) != nullptr; }

bool WindowClientSize(HWND window, int* width, int* height) {
    Window* record = FindWindowRecord(window);
    if (!record) return false;
    if (width) *width = record->clientWidth;
    if (height) *height = record->clientHeight;
    return true;
}

bool PresentToWindow(HWND window, const uint32_t* pixels, int width, int height) {
    Window* record = FindWindowRecord(window);
    if (!record) return false;
    // An empty or missing picture succeeds and changes nothing.
    if (!pixels || width <= 0 || height <= 0) return true;
    // Only the top-left part that fits is copied: an 800x600 picture in a 640x480 window copies
    // 640 columns of 480 rows.
    int rows = std::min(height, record->clientHeight), columns = std::min(width, record->clientWidth);
    for (int y = 0; y < rows; ++y)
        std::copy(pixels + static_cast<size_t>(y) * width, pixels + static_cast<size_t>(y) * width + columns,
                  &record->pixels[static_cast<size_t>(y) * record->clientWidth]);
    WindowPixelsChanged(record, RECT{0, 0, columns, rows});
    return true;
}

bool ComposePicture(HWND window, unsigned picture, int width, int height) {
    Window* topLevel = ComposedTopLevel(window);
    if (!topLevel) return false;
    const Window* record = FindWindowRecord(window);
    const Parts parts = VisibleParts(record);
    BlitPicture(topLevel->sdlWindow, &topLevel->composition, picture, width, height, ClientInTopLevel(record),
                parts.data(), static_cast<int>(parts.size()));
    // A hidden top-level window's composition is still drawn into but is not readied to be shown.
    if (topLevel->visible) PrepareShow(topLevel->sdlWindow, &topLevel->composition);
    return true;
}

bool ShowsOnRefresh(HWND window) {
    Window* topLevel = ComposedTopLevel(window);
    return topLevel && topLevel->composition.verticalSync;
}

void ShowComposition(HWND window, bool onRefresh) {
    Window* topLevel = ComposedTopLevel(window);
    if (topLevel && topLevel->visible) SwapShown(topLevel->sdlWindow, &topLevel->composition, onRefresh);
}

}  // namespace standin

namespace standin::testing {

bool ReadShownPicture(HWND topLevel, std::vector<uint32_t>* pixels, int* width) {
    Window* record = FindWindowRecord(topLevel);
    if (!record || record->parent || !record->composition.target) return false;
    // Sized to the composition, which holds the top-level window's client area.
    pixels->assign(static_cast<size_t>(record->composition.width) * record->composition.height, 0);
    *width = record->composition.width;
    return ReadComposition(record->sdlWindow, &record->composition, pixels->data());
}

}  // namespace standin::testing
