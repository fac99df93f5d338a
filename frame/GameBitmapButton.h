#pragma once
// A button the game draws and hit-tests inside a painted dialog: a picture
// of two faces side by side (up, pressed) and a latch that keeps it drawn
// pressed (a toggle's "on"). Without its picture it draws a plain face and
// still works.

#include <memory>
#include <string>

#include "platform/core/AssetFiles.h"
#include "platform/core/Rect.h"
#include "platform/gfx/Canvas.h"
#include "platform/window/Events.h"

class BitmapSurface;

class CGameBitmapButton {
public:
    static constexpr int kDefaultSize = 18;

    explicit CGameBitmapButton(int id);
    ~CGameBitmapButton();
    CGameBitmapButton(const CGameBitmapButton&) = delete;
    CGameBitmapButton& operator=(const CGameBitmapButton&) = delete;

    // The faces from a picture file; false (plain faces) when it cannot load.
    bool AutoLoad(platform::AssetFiles& assets, const std::string& picture);
    int Id() const { return m_id; }
    void MoveTo(platform::Point topLeft) { m_at = topLeft; }
    platform::Rect GetRect() const { return platform::Rect::FromPointSize(m_at, m_size); }
    void SetLatch(bool latch) { m_latch = latch; }
    bool GetLatch() const { return m_latch; }
    // Held down with the pointer on it, or latched.
    bool IsDrawnPressed() const { return m_latch || (m_tracking && m_pointerInside); }

    void Draw(platform::gfx::Canvas& canvas) const;
    // The area's mouse: true when the button took the event (a press on it
    // and what follows until the release); `clicked` when released on it.
    bool OnMouse(const platform::MouseEvent& event, bool& clicked);

private:
    int m_id;
    platform::Point m_at;
    platform::Size m_size { kDefaultSize, kDefaultSize };
    std::unique_ptr<BitmapSurface> m_faces;
    bool m_latch = false;
    bool m_tracking = false;
    bool m_pointerInside = false;
};
