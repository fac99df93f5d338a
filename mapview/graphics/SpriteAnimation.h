#pragma once
// A frame-by-frame animation of a sprite sheet at one rectangle, drawn over
// the picture with what lay under it saved, so that each step puts the
// background back before drawing the next frame. Frames lie side by side in
// the sheet, each as wide as the rectangle.

#include <memory>

#include "mapview/graphics/MaskedBitmap.h"
#include "mapview/graphics/SaveUnderDC.h"
#include "platform/core/Point.h"
#include "platform/core/Rect.h"
#include "platform/gfx/Canvas.h"

class SpriteAnimation {
public:
    // The save-under buffer of that size.
    SpriteAnimation(int width, int height);

    // Stores everything, frame index 0, and saves the pixels under dst.
    // loopFrame -1: the animation ends after its last frame.
    void Start(platform::gfx::Canvas& dc, const platform::Rect& dst, const CMaskedBitmap* sheet,
        platform::Point firstFrame, int frameCount, int loopFrame);
    void SetFrame(int index);
    void SaveBehind(platform::gfx::Canvas& dc);
    void RestoreBehind(platform::gfx::Canvas& dc);
    // The frame on screen (the start frame before the first step), without
    // stepping; nothing once the animation has ended.
    void DrawCurrent(platform::gfx::Canvas& dc) const;
    // Draws the next frame; false once the frames are used up (a looping
    // animation never ends).
    bool Advance(platform::gfx::Canvas& dc);
    // Restores the background of the frame shown, then Advance.
    bool Step(platform::gfx::Canvas& dc);

    int GetFrame() const { return m_frame; }
    int GetFrameCount() const { return m_frameCount; }
    const platform::Rect& GetRect() const { return m_dst; }
    const CMaskedBitmap* GetSheet() const { return m_sheet; }
    bool IsSaved() const { return m_saveUnder->IsSaved(); }

private:
    const CMaskedBitmap* m_sheet = nullptr;
    int m_frame = 0;
    int m_frameCount = 0;
    platform::Point m_source {};
    int m_loopFrame = -1;
    int m_firstX = 0;
    platform::Rect m_dst {};
    std::unique_ptr<SaveUnderDC> m_saveUnder;
};
