/*
 * Paints the phase box into an off-screen picture for the dialog's surface area: the backdrop half
 * for the side to move, up to two flags from the view's icon sheets, the turn numbers and, with
 * three-phase turns, a shadowed phase name. OnInitDialog loads the backdrop once, sizes the box
 * and starts the close timer when continuous; OnDestroy stops it. Both toggle the map's
 * edge-scroll pause, so they must come as a pair.
 */
#include "frame/PhaseDialog.h"

#include "ai/Game.h"
#include "frame/Pacing.h"
#include "mapview/BitmapSurface.h"
#include "mapview/MapView.h"
#include "mapview/graphics/FontObjects.h"
#include "mapview/graphics/MaskedBitmap.h"
#include "platform/gfx/Canvas.h"

using namespace platform;

namespace {

constexpr gfx::Pixel kTurnColour = 0xFFCC00;
constexpr gfx::Pixel kPhaseColour = 0xC8BDBD;
constexpr int kCell = 32;

} // namespace

CPhaseDialog::CPhaseDialog(Services& services, CGame& game, CMapView& view)
    : Dialog("BlankDialog")
    , m_services(services)
    , m_game(game)
    , m_view(view)
    , m_smallFont(CreateFontObject("MS Sans Serif", 14, 400))
    , m_largeFont(CreateFontObject("MS Sans Serif", 24, 400))
{
}

CPhaseDialog::~CPhaseDialog() = default;

std::vector<CPhaseDialog::FlagPlace> CPhaseDialog::FlagPlaces(const int nations[2])
{
    // The last flag always takes x 229: nations {3, 7} give places 197 and 229, while {3, -1}
    // gives 229 for nation 3.
    const int first = nations[1] != -1 ? 197 : 229;
    std::vector<FlagPlace> places;
    for (int i = 0; i < 2; ++i)
        if (nations[i] != -1)
            places.push_back({ nations[i], first + kCell * i });
    return places;
}

void CPhaseDialog::OnInitDialog()
{
    if (!m_backdrop)
        m_backdrop = std::make_unique<BitmapSurface>(m_services.assets, kPicture);
    ui::IDialogControls& controls = *Controls();
    controls.SetClientSize({ kWidth, kHeight });
    controls.Centre(false);
    m_timerRunning = false;
    if (m_continuous) {
        // Shortened reading times make this 1000 ms timer 500 ms.
        controls.StartTimer(kTimer, ReadingTimeMs(kTimerMs));
        m_timerRunning = true;
    }
    // The map holds still under the box.
    m_view.TogglePauseEdgeScroll();
    Paint();
}

void CPhaseDialog::OnDestroy()
{
    if (m_timerRunning && Controls())
        Controls()->StopTimer(kTimer);
    m_timerRunning = false;
    m_view.TogglePauseEdgeScroll();
}

void CPhaseDialog::OnSurfaceMouse(int /*id*/, const MouseEvent& event)
{
    if (event.kind == MouseKind::LeftDown)
        OnOk();
    else if (event.kind == MouseKind::RightDown)
        ToggleContinuous();
}

bool CPhaseDialog::OnSurfaceKey(const KeyEvent& event)
{
    // Esc is the dialog's own: it cancels.
    if (event.kind != KeyKind::Down || event.key == kKeyEscape)
        return false;
    OnOk();
    return true;
}

void CPhaseDialog::OnTimer(int id)
{
    if (id == kTimer)
        OnOk();
}

void CPhaseDialog::ToggleContinuous()
{
    // The timer is stopped before the flip, so a box switched off no longer closes by itself.
    if (m_continuous && m_timerRunning && Controls()) {
        Controls()->StopTimer(kTimer);
        m_timerRunning = false;
    }
    m_continuous = !m_continuous;
    // Switching it on ends a box that is already running with OK, rather than starting the timer.
    if (m_continuous && IsRunning())
        OnOk();
}

void CPhaseDialog::Paint()
{
    m_picture = gfx::Surface(kWidth, kHeight, 0x000000);
    gfx::Canvas canvas(m_picture);
    // Any side but 1 is drawn as side 0; the backdrop's source rect is moved down by (1 - side) *
    // kHeight, so side 0 takes its rows 149 to 297.
    const int side = m_game.m_map.GetSide() == 1 ? 1 : 0;
    // Side 1's picture is the upper one.
    if (m_backdrop && m_backdrop->IsLoaded())
        canvas.DrawSurface({ 0, 0 }, m_backdrop->Surface(),
            Rect::FromSize({ kWidth, kHeight }).Offset(0, (1 - side) * kHeight), false);
    for (const FlagPlace& place : FlagPlaces(m_game.m_sideNations[side])) {
        const CMaskedBitmap* sheet = m_view.GetNationIconBitmap(place.nation);
        if (!sheet || sheet->IsEmpty())
            continue;
        // The sheet is 12 cells wide: index 209 is column 5, row 17, the source point (160, 544);
        // the flag is drawn at y 4.
        const int index = FlagIndex(place.nation);
        sheet->DrawTransparent(
            canvas, Rect { place.x, 4, place.x + kCell, 4 + kCell }, Point { index % 12 * kCell, index / 12 * kCell });
    }
    canvas.SetTransparentText(true);
    canvas.SetTextAlign(gfx::HAlign::Centre, gfx::VAlign::Top);
    canvas.SetFont(m_smallFont.get());
    canvas.SetTextColour(kTurnColour);
    canvas.TextOut({ 42, 116 }, std::to_string(m_game.GetCurrentTurn()));
    canvas.TextOut({ 76, 116 }, std::to_string(m_game.GetTurnCount()));
    if (m_game.IsOptionSet(kOptionThreePhase)) {
        const char* name = PhaseName(m_game.m_map.GetPhase());
        canvas.SetFont(m_largeFont.get());
        canvas.SetTextColour(0x000000);
        // Black one pixel down and right, then kPhaseColour over it, gives the name a shadow.
        canvas.TextOut({ 134, 57 }, name);
        canvas.SetTextColour(kPhaseColour);
        canvas.TextOut({ 133, 56 }, name);
    }
    if (Controls())
        Controls()->ShowSurface(kArea, m_picture);
}
