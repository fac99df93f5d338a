#pragma once
// The pixels under a rectangle of a canvas, kept so that something drawn
// over them can be taken away again without repainting.

#include "platform/core/Rect.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/Surface.h"

class SaveUnderDC {
public:
    SaveUnderDC(int width, int height);

    // Remembers rect (the canvas's coordinates) and copies what lies there
    // into the buffer. With a clip on the canvas only the pixels inside it
    // are taken: outside, the earlier save still holds what a repaint left.
    void Save(platform::gfx::Canvas& src, const platform::Rect& rect);
    // Puts the saved pixels back at the remembered rectangle (through the
    // canvas's clip); nothing before the first save.
    void Restore(platform::gfx::Canvas& dst) const;

    bool IsSaved() const { return m_saved; }
    const platform::Rect& SavedRect() const { return m_rect; }

private:
    platform::gfx::Surface m_buffer;
    platform::Rect m_rect {};
    bool m_saved = false;
};
