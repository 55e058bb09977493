/* Reads what an X11 window shows, for the software window test under Xvfb:
   prints its size and the share of pixels that are not black, so a window
   left black (or half drawn) after a resize, a surface re-creation or a
   minimise is seen. Usage: x11_window_picture WINDOW_ID */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdio.h>
#include <stdlib.h>

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: %s WINDOW_ID\n", argv[0]);
        return 2;
    }
    Display* dpy = XOpenDisplay(NULL);
    if (!dpy) {
        fprintf(stderr, "x11_window_picture: cannot open the display\n");
        return 1;
    }
    Window win = (Window)strtoul(argv[1], NULL, 0);
    XWindowAttributes attrs;
    if (!XGetWindowAttributes(dpy, win, &attrs)) {
        fprintf(stderr, "x11_window_picture: no such window\n");
        return 1;
    }
    XImage* img = XGetImage(dpy, win, 0, 0, (unsigned)attrs.width, (unsigned)attrs.height, AllPlanes, ZPixmap);
    if (!img) {
        fprintf(stderr, "x11_window_picture: cannot read the window\n");
        return 1;
    }
    long lit = 0;
    for (int y = 0; y < attrs.height; ++y)
        for (int x = 0; x < attrs.width; ++x) lit += XGetPixel(img, x, y) != 0;
    printf("%dx%d lit %.3f\n", attrs.width, attrs.height, (double)lit / ((double)attrs.width * attrs.height));
    XDestroyImage(img);
    XCloseDisplay(dpy);
    return 0;
}
