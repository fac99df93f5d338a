#pragma once
// The phase box ("BlankDialog" painted on "phasebox.bmp"): the side to
// move's backdrop and flags, the turn of the turns, and with three-phase
// turns the phase's name. A click, a key or, in its continuous behaviour,
// one second ends it with OK; Esc cancels it; a right click turns the
// continuous behaviour on (and ends it) or off.

#include <memory>

#include "platform/core/Services.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/Surface.h"
#include "platform/ui/Dialog.h"

class BitmapSurface;
class CGame;
class CMapView;

class CPhaseDialog : public platform::ui::Dialog {
public:
    static constexpr int kArea = 1000;
    static constexpr int kTimer = 2;
    static constexpr int kTimerMs = 1000;
    static constexpr const char* kPicture = "phasebox.bmp";
    static constexpr int kWidth = 277;
    static constexpr int kHeight = 149;

    CPhaseDialog(platform::Services& services, CGame& game, CMapView& view);
    ~CPhaseDialog() override;

    void OnInitDialog() override;
    void OnSurfaceMouse(int id, const platform::MouseEvent& event) override;
    bool OnSurfaceKey(const platform::KeyEvent& event) override;
    void OnTimer(int id) override;
    void OnDestroy() override;

    void ToggleContinuous();
    bool IsContinuous() const { return m_continuous; }
    bool ClosesByItself() const override { return m_continuous; }

    // The flags' left edges for a side's two nation words (-1: none).
    struct FlagPlace {
        int nation;
        int x;
    };
    static std::vector<FlagPlace> FlagPlaces(const int nations[2]);
    // The 32 x 32 cell of a nation's icon sheet that holds its flag.
    static int FlagIndex(int nation) { return nation == 0 ? 209 : nation == 1 ? 208 : 35; }

    void Paint();
    const platform::gfx::Surface& Picture() const { return m_picture; }

private:
    platform::Services& m_services;
    CGame& m_game;
    CMapView& m_view;
    std::unique_ptr<BitmapSurface> m_backdrop;
    std::unique_ptr<platform::gfx::Font> m_smallFont;
    std::unique_ptr<platform::gfx::Font> m_largeFont;
    platform::gfx::Surface m_picture;
    bool m_continuous = false;
    bool m_timerRunning = false;
};
