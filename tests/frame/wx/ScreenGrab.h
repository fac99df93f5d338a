#pragma once
// The virtual display's screen as a gui test's own connection sees it, and
// screenshots of it for reviewers (in VL_SCREENSHOT_DIR when it is set).

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/gfx/Png.h"
#include "platform/gfx/Surface.h"

// Rows top to bottom of the whole screen (bottom -1: to its foot).
inline std::optional<platform::gfx::Surface> GrabScreen(Display* display, int top = 0, int bottom = -1)
{
    XSync(display, False);
    XWindowAttributes root {};
    XGetWindowAttributes(display, DefaultRootWindow(display), &root);
    if (bottom < 0)
        bottom = root.height;
    if (top < 0 || bottom <= top || bottom > root.height)
        return std::nullopt;
    XImage* image = XGetImage(
        display, DefaultRootWindow(display), 0, top, unsigned(root.width), unsigned(bottom - top), AllPlanes, ZPixmap);
    if (!image)
        return std::nullopt;
    platform::gfx::Surface picture(root.width, bottom - top);
    for (int y = 0; y < bottom - top; ++y)
        for (int x = 0; x < root.width; ++x)
            picture.Row(y)[x] = static_cast<platform::gfx::Pixel>(XGetPixel(image, x, y)) & 0x00FFFFFF;
    XDestroyImage(image);
    return picture;
}

// The whole screen written as `name` to VL_SCREENSHOT_DIR; nothing when it is
// not set. A screen that cannot be grabbed or written fails the test.
inline void ScreenshotTo(Display* display, const std::string& name)
{
    if (const char* dir = std::getenv("VL_SCREENSHOT_DIR")) {
        std::filesystem::create_directories(dir);
        const auto screen = GrabScreen(display);
        EXPECT_TRUE(screen && platform::gfx::WritePngFile(std::filesystem::path(dir) / name, *screen));
    }
}
