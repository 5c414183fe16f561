/* Writes the picture of one X window as a binary PPM, read through XComposite:
 *     grab_view WINDOW OUT.ppm
 * Wine draws a child window's Direct3D device into an X window of its own that is
 * never shown on the screen, so a screenshot of the main window does not hold the
 * view; the window's own pixmap does (Wine redirects the window off the screen). Exits 1 when the window cannot be read. */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xcomposite.h>
#include <stdio.h>
#include <stdlib.h>

static int ignore_error(Display *display, XErrorEvent *event) {
    (void)display;
    (void)event;
    return 0;
}

static int channel(unsigned long pixel, unsigned long mask) {
    int shift = 0;
    if (!mask) return 0;
    while (!(mask & 1)) {
        mask >>= 1;
        shift++;
    }
    return (int)(((pixel >> shift) & mask) * 255 / mask);
}

int main(int argc, char **argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: %s WINDOW OUT.ppm\n", argv[0]);
        return 2;
    }
    Display *display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "grab_view: cannot open the display\n");
        return 1;
    }
    int event_base, error_base;
    if (!XCompositeQueryExtension(display, &event_base, &error_base)) {
        fprintf(stderr, "grab_view: the display has no Composite extension\n");
        return 1;
    }
    Window window = (Window)strtoul(argv[1], NULL, 0);
    XSetErrorHandler(ignore_error);
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes)) {
        fprintf(stderr, "grab_view: no window %s\n", argv[1]);
        return 1;
    }
    Pixmap pixmap = XCompositeNameWindowPixmap(display, window);
    XSync(display, False);
    XImage *image = XGetImage(display, pixmap, 0, 0, (unsigned)attributes.width,
                              (unsigned)attributes.height, AllPlanes, ZPixmap);
    if (!image) {
        fprintf(stderr, "grab_view: cannot read the picture of window %s\n", argv[1]);
        return 1;
    }
    FILE *out = fopen(argv[2], "wb");
    if (!out) {
        fprintf(stderr, "grab_view: cannot write %s\n", argv[2]);
        return 1;
    }
    fprintf(out, "P6\n%d %d\n255\n", image->width, image->height);
    for (int y = 0; y < image->height; y++) {
        for (int x = 0; x < image->width; x++) {
            unsigned long pixel = XGetPixel(image, x, y);
            fputc(channel(pixel, attributes.visual->red_mask), out);
            fputc(channel(pixel, attributes.visual->green_mask), out);
            fputc(channel(pixel, attributes.visual->blue_mask), out);
        }
    }
    fclose(out);
    XDestroyImage(image);
    XFreePixmap(display, pixmap);
    XCloseDisplay(display);
    return 0;
}
