#pragma once
// A launcher screen test on the headless picture host: the mouse sent to a
// point of the 640 x 480 picture where the host shows it, and the pixel
// shown there. The test makes the host; its destructor drops it first.

#include <gtest/gtest.h>

#include <memory>

#include "platform/testing/HeadlessPictureHost.h"

class PictureHostTest : public ::testing::Test {
protected:
    platform::Point OnScreen(int x, int y) const
    {
        const auto& layout = host->Layout();
        return { layout.origin.x + x * layout.factor, layout.origin.y + y * layout.factor };
    }
    void Mouse(platform::MouseKind kind, int x, int y)
    {
        platform::MouseEvent event;
        event.kind = kind;
        event.point = OnScreen(x, y);
        host->SendMouse(event);
    }
    void Press(int x, int y) { Mouse(platform::MouseKind::LeftDown, x, y); }
    void Release(int x, int y) { Mouse(platform::MouseKind::LeftUp, x, y); }
    void Click(int x, int y)
    {
        Press(x, y);
        Release(x, y);
    }
    platform::gfx::Pixel Shown(int x, int y) const
    {
        const platform::Point at = OnScreen(x, y);
        return host->ScreenSurface().GetPixel(at.x, at.y);
    }

    std::unique_ptr<platform::testing::HeadlessPictureHost> host;
};
