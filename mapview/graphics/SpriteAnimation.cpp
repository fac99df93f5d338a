/*
 * Steps through a sheet's frames at one rectangle. Start saves the background; each Step puts it
 * back, then Advance draws the next frame and moves the source one rectangle-width right. The
 * frame counter runs one past the last frame to mark the end. With a loop frame, Advance jumps
 * back instead of ending.
 */
#include "mapview/graphics/SpriteAnimation.h"

using platform::Point;
using platform::Rect;
using platform::gfx::Canvas;

SpriteAnimation::SpriteAnimation(int width, int height)
    : m_saveUnder(std::make_unique<SaveUnderDC>(width, height))
{
}

void SpriteAnimation::Start(
    Canvas& dc, const Rect& dst, const CMaskedBitmap* sheet, Point firstFrame, int frameCount, int loopFrame)
{
    m_sheet = sheet;
    m_frame = 0;
    m_frameCount = frameCount;
    m_source = firstFrame;
    m_loopFrame = loopFrame;
    m_firstX = firstFrame.x;
    m_dst = dst;
    SaveBehind(dc);
}

void SpriteAnimation::SetFrame(int index)
{
    m_frame = index;
    // Frames lie side by side: with a first x of 0 and a rectangle 32 wide, frame 3 starts at x
    // 96.
    m_source.x = m_firstX + index * m_dst.Width();
}

void SpriteAnimation::SaveBehind(Canvas& dc) { m_saveUnder->Save(dc, m_dst); }

void SpriteAnimation::RestoreBehind(Canvas& dc) { m_saveUnder->Restore(dc); }

void SpriteAnimation::DrawCurrent(Canvas& dc) const
{
    if (!m_sheet || m_frame > m_frameCount)
        return;
    // After a step the source has moved on to the next frame; the one on
    // screen is the one before it.
    Point from = m_source;
    if (m_frame > 0)
        from.x -= m_dst.Width();
    else if (m_frameCount == 0)
        return;
    m_sheet->DrawTransparent(dc, m_dst, from);
}

bool SpriteAnimation::Advance(Canvas& dc)
{
    if (m_frame >= m_frameCount && m_loopFrame >= 0)
        SetFrame(m_loopFrame);
    if (m_frame < m_frameCount) {
        if (m_sheet)
            m_sheet->DrawTransparent(dc, m_dst, m_source);
        m_source.x += m_dst.Width();
    }
    ++m_frame;
    // With frameCount 3 and no loop, the call that draws frame 2 leaves m_frame at 3 and returns
    // true. The next Step only restores the background, so the final frame is taken away, and it
    // returns false.
    return m_frame <= m_frameCount;
}

bool SpriteAnimation::Step(Canvas& dc)
{
    if (m_frame > 0 && m_frame <= m_frameCount)
        RestoreBehind(dc);
    return Advance(dc);
}
