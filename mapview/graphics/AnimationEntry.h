#pragma once
// An animation tied to a view hex. The animation belongs to whoever made
// the entry.

#include "mapview/graphics/SpriteAnimation.h"
#include "platform/gfx/Canvas.h"

class AnimationEntry {
public:
    AnimationEntry(SpriteAnimation* animation, int column, int row)
        : m_animation(animation)
        , m_column(column)
        , m_row(row)
    {
    }
    ~AnimationEntry() { }

    void Draw(platform::gfx::Canvas& dc) const { m_animation->DrawCurrent(dc); }
    bool Step(platform::gfx::Canvas& dc) { return m_animation->Step(dc); }

    SpriteAnimation* GetAnimation() const { return m_animation; }
    int GetColumn() const { return m_column; }
    int GetRow() const { return m_row; }

private:
    SpriteAnimation* m_animation;
    int m_column;
    int m_row;
};
