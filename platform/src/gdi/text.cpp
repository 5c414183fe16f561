// DrawTextA: lines of text in the device context's default font (DejaVu Sans,
// rendered with FreeType), drawn into the window's pixels; what changed goes into
// the window's composition.
#include <ft2build.h>
#include FT_FREETYPE_H
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>
#include "gdi/device_context.h"
#include "window/window_system.h"
#include "com/report.h"

namespace standin {
namespace {

constexpr int kFontPixels = 16;  // the height of the default font's characters

// Tries to load the font on the first call only. Because tried stays set after a failure, later
// calls return nullptr at once with no second report.
FT_Face DefaultFont() {
    static FT_Library library = nullptr;
    static FT_Face face = nullptr;
    static bool tried = false;
    if (tried) return face;
    tried = true;
    if (FT_Init_FreeType(&library) != 0 || FT_New_Face(library, VELLO_FONT_FILE, 0, &face) != 0) {
        Report("DrawTextA: cannot open the font %s", VELLO_FONT_FILE);
        face = nullptr;
        return nullptr;
    }
    FT_Set_Pixel_Sizes(face, 0, kFontPixels);
    return face;
}

// FreeType metrics are 26.6 fixed point, and adding 63 before shifting by 6 rounds up to whole
// pixels. For example, 1000 units (15.6 pixels) becomes 16.
int Ascent(FT_Face face) { return static_cast<int>((face->size->metrics.ascender + 63) >> 6); }
int LineHeight(FT_Face face) {
    return static_cast<int>((face->size->metrics.ascender - face->size->metrics.descender + 63) >> 6);
}

// Sums the advances of the characters that load, skipping any that fail, and rounds the 26.6 total
// up to whole pixels.
int LineWidth(FT_Face face, const std::string& line) {
    long width = 0;
    for (unsigned char c : line)
        if (FT_Load_Char(face, c, FT_LOAD_DEFAULT) == 0) width += face->glyph->advance.x;
    return static_cast<int>((width + 63) >> 6);
}

// A COLORREF holds red in its low byte, while the pixel wants red in bits 16 to 23, blue in the
// low byte and full alpha. For example, RGB(255,0,0) = 0x0000FF becomes 0xFFFF0000.
uint32_t Pixel(COLORREF color) {
    return 0xFF000000u | ((color & 0xFF) << 16) | (color & 0xFF00) | ((color >> 16) & 0xFF);
}

// Mixes each of the three color bytes by coverage out of 255, rounded to nearest. For example,
// under 0 and over 255 at coverage 128 give (0 + 32640 + 127) / 255 = 128. Alpha is always 255.
uint32_t Blend(uint32_t under, uint32_t over, unsigned coverage) {
    uint32_t result = 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8) {
        unsigned a = (under >> shift) & 0xFF, b = (over >> shift) & 0xFF;
        result |= ((a * (255 - coverage) + b * coverage + 127) / 255) << shift;
    }
    return result;
}

// The window's pixels inside the clip, and the box around the ones drawn.
struct Target {
    Window* window;
    RECT clip;
    RECT drawn = {0, 0, 0, 0};
    uint32_t At(int x, int y) const { return window->pixels[static_cast<size_t>(y) * window->clientWidth + x]; }
    bool Inside(int x, int y) const { return x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom; }
    void Put(int x, int y, uint32_t pixel) {
        window->pixels[static_cast<size_t>(y) * window->clientWidth + x] = pixel;
        // An empty box (left not less than right) is replaced by the first pixel, so its zero
        // corner is not pulled into the bounds by the min and max below.
        if (drawn.left >= drawn.right) drawn = {x, y, x + 1, y + 1};
        drawn = {std::min<LONG>(drawn.left, x), std::min<LONG>(drawn.top, y), std::max<LONG>(drawn.right, x + 1),
                 std::max<LONG>(drawn.bottom, y + 1)};
    }
};

void DrawLine(FT_Face face, Target& target, const DeviceContext& context, const std::string& line, int left,
              int top, int width) {
    int height = LineHeight(face);
    // In OPAQUE mode the line's whole box, its measured width by the line height, is filled with
    // the background before any glyph is drawn over it.
    if (context.backgroundMode == OPAQUE)
        for (int y = top; y < top + height; ++y)
            for (int x = left; x < left + width; ++x)
                if (target.Inside(x, y)) target.Put(x, y, Pixel(context.backgroundColor));
    uint32_t ink = Pixel(context.textColor);
    // The pen moves in 26.6 units, so fractional advances add up without rounding at each glyph.
    long penX = static_cast<long>(left) * 64;
    int baseline = top + Ascent(face);
    for (unsigned char c : line) {
        if (FT_Load_Char(face, c, FT_LOAD_RENDER) != 0) continue;
        FT_GlyphSlot glyph = face->glyph;
        int originX = static_cast<int>(penX >> 6) + glyph->bitmap_left;
        int originY = baseline - glyph->bitmap_top;
        for (unsigned row = 0; row < glyph->bitmap.rows; ++row)
            for (unsigned column = 0; column < glyph->bitmap.width; ++column) {
                // Rows are stepped by pitch rather than width because a bitmap row may be padded.
                unsigned coverage = glyph->bitmap.buffer[row * glyph->bitmap.pitch + column];
                int x = originX + static_cast<int>(column), y = originY + static_cast<int>(row);
                // Zero coverage leaves the pixel untouched and outside the drawn box.
                if (coverage && target.Inside(x, y)) target.Put(x, y, Blend(target.At(x, y), ink, coverage));
            }
        penX += glyph->advance.x;
    }
}

// Always yields at least one line, an empty one for empty text. CR, LF and CR LF each end a line,
// so a trailing newline gives a final empty line. With singleLine they stay in the text as
// characters.
std::vector<std::string> SplitLines(const std::string& text, bool singleLine) {
    std::vector<std::string> lines(1);
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (!singleLine && (c == '\n' || c == '\r')) {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            lines.emplace_back();
        } else {
            lines.back() += c;
        }
    }
    return lines;
}

}  // namespace

}  // namespace standin

using namespace standin;

int WINAPI DrawTextA(HDC dc, LPCSTR text, int length, LPRECT rect, UINT format) {
    DeviceContext* context = FindDeviceContext(dc);
    if (!context || !text || !rect) return 0;
    FT_Face face = DefaultFont();
    if (!face) return 0;
    // A negative length means the text runs to its first null.
    std::string content(text, length < 0 ? std::strlen(text) : static_cast<size_t>(length));
    bool singleLine = (format & DT_SINGLELINE) != 0;
    std::vector<std::string> lines = SplitLines(content, singleLine);
    int lineHeight = LineHeight(face);
    int textHeight = lineHeight * static_cast<int>(lines.size());

    // DT_CALCRECT only measures. It sets rect's right and bottom to fit the widest line and all
    // lines, and draws nothing.
    if (format & DT_CALCRECT) {
        int widest = 0;
        for (const std::string& line : lines) widest = std::max(widest, LineWidth(face, line));
        rect->right = rect->left + widest;
        rect->bottom = rect->top + textHeight;
        return textHeight;
    }

    int top = rect->top;
    // Vertical centring and bottom alignment apply to single lines only. For example, rect top 0
    // and bottom 40 with a line height of 19 gives top (40 - 19) / 2 = 10.
    if (singleLine && (format & DT_VCENTER)) top = rect->top + (rect->bottom - rect->top - lineHeight) / 2;
    else if (singleLine && (format & DT_BOTTOM)) top = rect->bottom - lineHeight;

    standin::Window* window = FindWindowRecord(context->window);
    Target target = {window, {0, 0, window->clientWidth, window->clientHeight}};
    // Unless DT_NOCLIP is set, drawing is held to the part of the client area that lies inside
    // rect.
    if (!(format & DT_NOCLIP)) {
        target.clip.left = std::max<LONG>(target.clip.left, rect->left);
        target.clip.top = std::max<LONG>(target.clip.top, rect->top);
        target.clip.right = std::min<LONG>(target.clip.right, rect->right);
        target.clip.bottom = std::min<LONG>(target.clip.bottom, rect->bottom);
    }
    for (size_t i = 0; i < lines.size(); ++i) {
        int width = LineWidth(face, lines[i]);
        int left = rect->left;
        if (format & DT_CENTER) left = rect->left + (rect->right - rect->left - width) / 2;
        else if (format & DT_RIGHT) left = rect->right - width;
        DrawLine(face, target, *context, lines[i], left, top + lineHeight * static_cast<int>(i), width);
    }
    // Only the box of pixels actually changed is passed on to the composition, and only when at
    // least one pixel was drawn.
    if (target.drawn.left < target.drawn.right) WindowPixelsChanged(window, target.drawn);
    // When a single line was moved down, the height returned counts from rect's top to the bottom
    // of that line.
    if (singleLine && (format & (DT_VCENTER | DT_BOTTOM))) return top - rect->top + lineHeight;
    return textHeight;
}
