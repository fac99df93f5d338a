// The mouse layer on the headless host: clicks, drags, double and right
// clicks with their callbacks, hover and cursor follow, scrolling a hex into
// view, the central part of the view, repaints of hex lists, the map under
// another window, and the icon sheets and effect sprites it loads.

#include "tests/mapview/MapViewFixture.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "platform/gfx/Bmp.h"
#include "tests/FunctionCallback.h"

namespace {

using platform::MouseKind;
using platform::Point;
using platform::Rect;
using platform::Size;
using platform::gfx::Pixel;

// Every view built by Fresh gets this client size, so the scroll targets, clamps, overlaps and
// strip sizes expected below all follow from it.
constexpr Size kClient { 416, 390 }; // 2D normal: 15 columns, 11 rows

// A view whose hits also report a stack index the test chooses.
class StackHitView : public CMapView {
public:
    using CMapView::CMapView;
    // When set, this replaces whatever stack index the base hit test produced; it receives the hit
    // hex and the client point so a test can pick a unit by which side of the centre the pointer
    // is on.
    std::function<int(HexPos, Point)> m_stackAt;

    // The base hit test runs first, so the hex and a default stack index come from CMapView; only
    // the index is overridden, and the returned hex is never changed.
    HexPos HitTest(int x, int y, int& stackIndex) const override
    {
        const HexPos hex = CMapView::HitTest(x, y, stackIndex);
        if (m_stackAt)
            stackIndex = m_stackAt(hex, { x, y });
        return hex;
    }
};

class MouseTest : public MapViewTest {
protected:
    void SetUp() override
    {
        // A 60 by 40 map is larger than the view, so scrolling has room and clamps at 45, 29,
        // which is 60 less 15 columns and 40 less 11 rows.
        MakeMap(60, 40);
        // Every Show builds a StackHitView through this factory and keeps a raw pointer in m_hits;
        // the fixture's m_view owns it, so the pointer is only good until the next Fresh resets
        // the view.
        m_makeView = [this](CGame* game) {
            auto view = std::make_unique<StackHitView>(game);
            m_hits = view.get();
            return view;
        };
    }

    // A new view (new services) in the mode.
    void Fresh(int mode = 1, bool rotated = false)
    {
        // The host is built around a window, as the second host below is, so it is destroyed
        // before the view it refers to.
        m_host.reset();
        m_view.reset();
        Show(mode, rotated, kClient);
        // Clears the slots recorded by the previous case so each case's expectations start from an
        // empty list.
        m_calls.clear();
    }
    void SetAllCallbacks()
    {
        // Each callback pushes its own slot number, so m_calls records both which callbacks ran
        // and in what order.
        for (int slot = 0; slot < CMouseView::kCallbackCount; ++slot)
            m_view->SetCallback(static_cast<CMouseView::CallbackSlot>(slot),
                MakeFunctionCallback([this, slot] { m_calls.push_back(slot); }));
    }
    // The client point of a view hex's centre, moved by (dx, dy).
    Point ClientOf(HexPos hex, int dx = 0, int dy = 0) const
    {
        // The geometry's centre is in scrolled picture coordinates; subtracting the scroll origin
        // gives the client point the host expects.
        const Point c = m_view->Geometry().GetHexCentre(hex.column, hex.row);
        const Point o = m_view->ScrollOrigin();
        return { c.x - o.x + dx, c.y - o.y + dy };
    }
    void Send(MouseKind kind, Point client)
    {
        platform::MouseEvent event;
        event.kind = kind;
        event.point = client;
        m_host->SendMouse(event);
    }
    void Send(MouseKind kind, HexPos hex, int dx = 0, int dy = 0) { Send(kind, ClientOf(hex, dx, dy)); }
    // The pointer on the screen over a view hex (the client lies at 0, 0).
    void PointAt(HexPos hex, int dx = 0) { m_services->screen.SetPointer(ClientOf(hex, dx)); }
    // Counts the rectangles presented since the last ClearPresents, one per repainted area.
    int Presents() const { return static_cast<int>(m_host->Presents().size()); }
    int ReportsNaming(const std::string& file) const
    {
        // Matches on a trailing "/" plus the file name, so a report is counted only when its path
        // ends in exactly that file.
        return static_cast<int>(std::count_if(m_services->reports.begin(), m_services->reports.end(),
            [&](const auto& r) { return r.text.ends_with("/" + file); }));
    }

    StackHitView* m_hits = nullptr;
    std::vector<int> m_calls;
};

// ---- buttons ----

struct MouseStep {
    // The kind of event and the view hex it is sent over; alt is applied to the keyboard state
    // before the event goes out.
    MouseKind kind;
    HexPos hex;
    bool alt = false;
};

struct ClickCase {
    const char* name;
    bool callbacksSet;
    std::vector<MouseStep> steps;
    // The callback slots expected in m_calls, in the order they should run.
    std::vector<int> invoked;
    HexPos hotSpot;
    // The hex of the last hit test that stored one; {-1, -1} when no step stores it.
    HexPos lastHit;
    // With m_stackAt returning the hex's column, this is the column of the last hex hit-tested.
    int stackIndex;
    // The count of rectangles presented by the steps alone.
    int presents;
};

TEST_F(MouseTest, ButtonsInvokeTheirCallbacksWithTheHexUnderThePointer)
{
    using K = MouseKind;
    using M = CMouseView;
    const HexPos none { -1, -1 };
    // Worked case: a left press on (3, 4) moves the hot spot from (0, 0), which presents the old
    // and the new hot spot (2). The index is 3, from the column. The last hit hex stays none
    // because a left press does not store it. A release on another hex adds kDragRelease, and a
    // release on the hot spot's own hex adds nothing. Without callbacks the hot spot still moves.
    const ClickCase cases[] = {
        { "click on the hot spot's hex", true, { { K::LeftDown, { 0, 0 } } }, { M::kLeftDown }, { 0, 0 }, none, 0, 0 },
        { "click on another hex", true, { { K::LeftDown, { 3, 4 } } }, { M::kLeftDown }, { 3, 4 }, none, 3, 2 },
        { "press and release on different hexes", true, { { K::LeftDown, { 3, 4 } }, { K::LeftUp, { 5, 6 } } },
            { M::kLeftDown, M::kDragRelease }, { 3, 4 }, { 5, 6 }, 5, 2 },
        { "release on the hot spot's hex", true, { { K::LeftDown, { 3, 4 } }, { K::LeftUp, { 3, 4 } } },
            { M::kLeftDown }, { 3, 4 }, { 3, 4 }, 3, 2 },
        { "release without a press", true, { { K::LeftUp, { 5, 6 } } }, {}, { 0, 0 }, { 5, 6 }, 5, 0 },
        { "double click", true, { { K::LeftDouble, { 6, 2 } } }, { M::kLeftDouble }, { 0, 0 }, none, 6, 0 },
        { "release after a double click", true, { { K::LeftDouble, { 6, 2 } }, { K::LeftUp, { 7, 2 } } },
            { M::kLeftDouble, M::kDragRelease }, { 0, 0 }, { 7, 2 }, 7, 0 },
        { "right click", true, { { K::RightDown, { 4, 4 } } }, { M::kRightDown }, { 0, 0 }, { 4, 4 }, 4, 0 },
        { "right click with Alt", true, { { K::RightDown, { 4, 4 }, true } }, { M::kRightDownAlt }, { 0, 0 }, { 4, 4 },
            4, 0 },
        { "unset callbacks are skipped", false,
            { { K::LeftDown, { 3, 4 } }, { K::LeftUp, { 5, 6 } }, { K::RightDown, { 2, 2 }, true } }, {}, { 3, 4 },
            { 2, 2 }, 2, 2 },
    };
    for (const ClickCase& c : cases) {
        Fresh();
        // Tying the index to the column makes each expected index name the hex that was
        // hit-tested.
        m_hits->m_stackAt = [](HexPos hex, Point) { return hex.column; };
        if (c.callbacksSet)
            SetAllCallbacks();
        // Presents from Fresh and from setting callbacks are dropped, so only the steps' repaints
        // are counted.
        m_host->ClearPresents();
        for (const MouseStep& step : c.steps) {
            // Alt as the keyboard says, not as the event does.
            m_services->keys.Set({ false, step.alt, false });
            // The offset of (3, 2) from the centre still lies inside the target hex.
            Send(step.kind, step.hex, 3, 2);
        }
        EXPECT_EQ(m_calls, c.invoked) << c.name;
        EXPECT_EQ(m_view->GetHotSpot(), c.hotSpot) << c.name;
        EXPECT_EQ(m_view->GetLastHitHex(), c.lastHit) << c.name;
        EXPECT_EQ(m_view->GetLastStackIndex(), c.stackIndex) << c.name;
        EXPECT_EQ(Presents(), c.presents) << c.name << ": the old and the new hot spot";
    }
}

TEST_F(MouseTest, LeftButtonCallbackSeesTheHotSpotAlreadyMoved)
{
    Fresh();
    HexPos seen { -1, -1 };
    // The callback reads the hot spot while it runs, which shows whether the hot spot was moved
    // before or after the call.
    m_view->SetCallback(CMouseView::kLeftDown, MakeFunctionCallback([&] { seen = m_view->GetHotSpot(); }));
    Send(MouseKind::LeftDown, HexPos { 8, 3 });
    EXPECT_EQ(seen, (HexPos { 8, 3 }));
    // With no release sent, the button stays down after the press.
    EXPECT_TRUE(m_view->IsButtonDown());
}

// ---- hover and cursor follow ----

TEST_F(MouseTest, HoverReportsOnlyAChangeOfHexOrStackIndex)
{
    Fresh();
    SetAllCallbacks();
    // Right of the centre the pointer is over unit 1, left of it over none.
    m_hits->m_stackAt = [this](HexPos hex, Point p) { return p.x < ClientOf(hex).x ? -1 : 1; };
    // Counts only the hover callbacks among everything SetAllCallbacks records.
    const auto hovers = [&] { return std::count(m_calls.begin(), m_calls.end(), CMouseView::kHoverChange); };
    // Three pixels right of the centre, so the hit reports unit 1.
    Send(MouseKind::Move, HexPos { 2, 2 }, 3);
    EXPECT_EQ(hovers(), 0) << "hover tracking is off";
    EXPECT_EQ(m_view->GetLastHitHex(), (HexPos { 2, 2 })) << "the hex is stored all the same";

    // Off the map (over a bar or a dialog), switching it on sees no hex.
    m_services->screen.SetPointer({ -5, 10 });
    // The pointer lies left of the client, so turning tracking on finds no hex and reports no
    // change.
    m_view->SetHoverTracking(true);
    EXPECT_EQ(hovers(), 0) << "no hex under a pointer off the map";
    m_view->SetHoverTracking(false);
    PointAt({ 2, 2 }, 3);
    // With the pointer right of (2, 2)'s centre, turning tracking on reports that hex and unit 1
    // at once.
    m_view->SetHoverTracking(true);
    EXPECT_EQ(hovers(), 1) << "switching it on forgets the last hex and looks under the pointer";
    EXPECT_EQ(m_view->GetPointerPoint(), ClientOf({ 2, 2 }, 3)) << "where the fire value goes beside";
    Send(MouseKind::Move, HexPos { 2, 2 }, 5);
    EXPECT_EQ(hovers(), 1) << "same hex, same unit";
    // Moving left of the centre keeps the hex but turns the index from 1 to -1, which counts as a
    // change.
    Send(MouseKind::Move, HexPos { 2, 2 }, -5);
    EXPECT_EQ(hovers(), 2) << "same hex, another unit";
    EXPECT_EQ(m_view->GetHoverStackIndex(), -1);
    Send(MouseKind::Move, HexPos { 3, 2 }, -5);
    EXPECT_EQ(hovers(), 3);
    EXPECT_EQ(m_view->GetLastHitHex(), (HexPos { 3, 2 }));
    // Turning tracking on while it is already on neither forgets the last hex nor reports again.
    m_view->SetHoverTracking(true);
    EXPECT_EQ(hovers(), 3) << "already on: nothing";
    m_view->SetHoverTracking(false);
    Send(MouseKind::Move, HexPos { 4, 2 });
    EXPECT_EQ(hovers(), 3);
    // No cursor-follow calls in a 2D view.
    EXPECT_EQ(std::count(m_calls.begin(), m_calls.end(), CMouseView::kCursorFollowChange), 0);
}

TEST_F(MouseTest, CursorFollowOnlyInTheThreeDViews)
{
    // Modes 1 and 2 are the 2D normal and zoom-out views; 0, 3 and 4 are the 3D ones.
    for (int mode = 0; mode <= 4; ++mode) {
        Fresh(mode);
        SetAllCallbacks();
        const HexPos a { 0, 1 };
        const HexPos b { 1, 1 };
        // Turning follow on reports the hex under the pointer (call one). The move to a plus 2
        // keeps the same hex and unit, so nothing is reported, and the move to b is call two,
        // giving 2 in every 3D mode.
        PointAt(a);
        m_view->ToggleCursorFollow();
        Send(MouseKind::Move, a, 2);
        Send(MouseKind::Move, b);
        const bool follows = mode == 0 || mode == 3 || mode == 4;
        const auto n = std::count(m_calls.begin(), m_calls.end(), CMouseView::kCursorFollowChange);
        EXPECT_EQ(n, follows ? 2 : 0) << "mode " << mode;
        // The toggle turns follow on in every mode; in 2D the followed hex stays {-1, -1}.
        EXPECT_TRUE(m_view->IsCursorFollowOn());
        EXPECT_EQ(m_view->GetCursorFollowHex(), (follows ? b : HexPos { -1, -1 })) << "mode " << mode;
    }
}

TEST_F(MouseTest, CursorFollowRepaintsTheHexesWithAUnitUnderThePointer)
{
    Fresh(0);
    SetAllCallbacks();
    // Right of the centre unit 2, left of it none.
    m_hits->m_stackAt = [this](HexPos hex, Point p) { return p.x < ClientOf(hex).x ? -1 : 2; };
    const auto follows = [&] { return std::count(m_calls.begin(), m_calls.end(), CMouseView::kCursorFollowChange); };
    const HexPos a { 0, 1 };
    const HexPos b { 1, 1 };
    const HexPos c { 1, 2 };
    // calls is the running total of follow callbacks; presents and index are per step.
    struct Step {
        const char* name;
        HexPos hex;
        int dx;
        long calls;
        int presents;
        int index;
    };
    // Trace: each step starts where the last one ended. The first step stays left of a's centre,
    // so nothing changes. The second moves right, giving unit 2 and repainting a. The third moves
    // to b with no unit, repainting the old hex a, which had one. The fourth moves to c with a
    // unit, repainting c. Each change repaints a single hex.
    const Step steps[] = {
        { "same hex and unit", a, -8, 1, 0, -1 },
        { "same hex, a unit: that hex", a, 8, 2, 1, 2 },
        { "another hex without one: the old hex", b, -8, 3, 1, -1 },
        { "another hex with one: the new hex", c, 8, 4, 1, 2 },
    };
    // Five pixels left of the centre, so follow starts with index -1.
    PointAt(a, -5);
    m_view->ToggleCursorFollow();
    EXPECT_EQ(follows(), 1) << "switched on, it follows at once";
    EXPECT_EQ(m_view->GetCursorFollowHex(), a);
    for (const Step& s : steps) {
        m_host->ClearPresents();
        Send(MouseKind::Move, s.hex, s.dx);
        EXPECT_EQ(follows(), s.calls) << s.name;
        EXPECT_EQ(Presents(), s.presents) << s.name;
        EXPECT_EQ(m_view->GetCursorFollowHex(), s.hex) << s.name;
        EXPECT_EQ(m_view->GetCursorFollowStackIndex(), s.index) << s.name;
    }
    // Clearing turns follow off and forgets the hex as well.
    m_view->ClearCursorFollow();
    EXPECT_FALSE(m_view->IsCursorFollowOn());
    EXPECT_EQ(m_view->GetCursorFollowHex(), (HexPos { -1, -1 }));
    // After the clear, moves no longer call back.
    Send(MouseKind::Move, a, 8);
    EXPECT_EQ(follows(), 4);
    // Two toggles in a row leave follow off again.
    m_view->ToggleCursorFollow();
    m_view->ToggleCursorFollow();
    EXPECT_FALSE(m_view->IsCursorFollowOn());
}

// ---- scrolling into view ----

struct IntoViewCase {
    HexPos hex;
    bool centre;
    HexPos target;
};

// Worked numbers: (30, 25) lies 9 columns right of 21 and 7 rows below 18, so the view moves to
// (19, 17). (5, 3) lies 8 columns left of 13 and 9 rows above 12, giving (2, 1). Centring (30, 25)
// gives 30 less 7 and 25 less 5, that is (23, 20). Every target is clamped to 0..45 and 0..29.
TEST_F(MouseTest, ScrollIntoViewMovesTheLeastOrCentresClamped)
{
    // From (10, 10) with 15 columns and 11 rows the middle half runs over
    // columns 13..21 and rows 12..18.
    const IntoViewCase cases[] = {
        { { 20, 15 }, false, { 10, 10 } },
        { { 30, 25 }, false, { 19, 17 } },
        { { 5, 3 }, false, { 2, 1 } },
        { { 1, 0 }, false, { 0, 0 } },
        { { 59, 39 }, false, { 45, 29 } },
        { { 30, 25 }, true, { 23, 20 } },
        { { 2, 2 }, true, { 0, 0 } },
        { { 59, 39 }, true, { 45, 29 } },
    };
    Fresh();
    for (bool smooth : { false, true }) {
        for (const IntoViewCase& c : cases) {
            // The reset to (10, 10) is always a jump; only the scroll under test uses the case's
            // mode.
            m_view->m_smoothScroll = false;
            m_view->ScrollTo(10, 10);
            ASSERT_EQ(m_view->GetHPos(), 10);
            m_view->m_smoothScroll = smooth;
            // Scrolls are counted from here, since the reset to (10, 10) adds its own.
            const std::size_t scrollsBefore = m_host->Scrolls().size();
            m_host->ClearPresents();
            m_view->ScrollViewHexIntoView(c.hex.column, c.hex.row, c.centre);
            const HexPos at { m_view->GetHPos(), m_view->GetVPos() };
            EXPECT_EQ(at, c.target) << c.hex.column << "," << c.hex.row << " centre " << c.centre;
            const int columns = std::abs(c.target.column - 10);
            const int rows = std::abs(c.target.row - 10);
            const auto scrolls = m_host->Scrolls().size() - scrollsBefore;
            if (smooth) {
                // One line scroll per column, then per row, each presenting its strip.
                ASSERT_EQ(scrolls, std::size_t(columns + rows));
                for (int i = 0; i < columns + rows; ++i) {
                    const Point step = m_host->Scrolls()[scrollsBefore + std::size_t(i)];
                    // Columns are scrolled first at 26 pixels a step, then rows at 30, and each
                    // step moves along one axis only.
                    EXPECT_EQ(i < columns ? std::abs(step.x) : std::abs(step.y), i < columns ? 26 : 30);
                    EXPECT_EQ(i < columns ? step.y : step.x, 0);
                }
                ASSERT_EQ(Presents(), columns + rows);
                for (const Rect& strip : m_host->Presents())
                    EXPECT_TRUE(strip.Width() == 26 || strip.Height() == 30);
            } else {
                // A jump scrolls at most once; a case whose target is (10, 10) does not scroll at
                // all.
                EXPECT_LE(scrolls, 1u) << "one jump";
                EXPECT_LE(Presents(), 1);
            }
        }
    }
}

TEST_F(MouseTest, ScrollHexIntoViewTakesAMapHex)
{
    // In the turned view, map hex (29, 14) is shown as view hex (30, 25), so centring it matches
    // the unturned centre case above.
    Fresh(1, true);
    m_view->m_smoothScroll = false;
    m_view->ScrollHexIntoView(59 - 30, 39 - 25, true);
    EXPECT_EQ((HexPos { m_view->GetHPos(), m_view->GetVPos() }), (HexPos { 23, 20 }));
}

TEST_F(MouseTest, CentralViewAtTheQuarterBoundsAndTheExactCentre)
{
    struct Case {
        HexPos hex;
        bool exact;
        bool inside;
    };
    // From (10, 10) the bounds 13..21 and 12..18 are inclusive, and the exact centre is (17, 15),
    // that is 10 plus 7 and 10 plus 5.
    const Case cases[] = {
        { { 13, 12 }, false, true },
        { { 21, 18 }, false, true },
        { { 12, 12 }, false, false },
        { { 22, 12 }, false, false },
        { { 13, 11 }, false, false },
        { { 13, 19 }, false, false },
        { { 17, 15 }, true, true },
        { { 17, 16 }, true, false },
        { { 16, 15 }, true, false },
    };
    for (bool rotated : { false, true }) {
        Fresh(1, rotated);
        m_view->m_smoothScroll = false;
        m_view->ScrollTo(10, 10);
        for (const Case& c : cases) {
            // IsHexInCentralView takes map hexes, so each view hex is turned first; in the
            // unturned view the two are the same.
            const HexPos map = m_view->RotateHex(c.hex);
            EXPECT_EQ(m_view->IsHexInCentralView(map.column, map.row, c.exact), c.inside)
                << c.hex.column << "," << c.hex.row << " exact " << c.exact << " turned " << rotated;
        }
    }
}

TEST_F(MouseTest, ModeChangeKeepsTheHotSpotInTheCentre)
{
    Fresh();
    m_view->SetHotSpot(20, 15);
    m_host->ClearPresents();
    // Worked numbers: the hot spot (20, 15) centred among 31 columns and 24 rows gives 20 less 15
    // and 15 less 12, that is (5, 3), and the bar's maximum of 29 is 60 less 31.
    m_view->SetViewModeKeepingHotSpot(2);
    EXPECT_EQ(m_view->GetViewMode(), 2);
    // 2D zoom-out: 31 columns and 24 rows are shown.
    EXPECT_EQ((HexPos { m_view->GetHPos(), m_view->GetVPos() }), (HexPos { 5, 3 }));
    EXPECT_EQ(m_host->Bar(platform::Axis::Horizontal).maximum, 29);
    ASSERT_FALSE(m_host->Presents().empty());
    EXPECT_EQ(m_host->Presents().back(), Rect::FromSize(kClient));
}

TEST_F(MouseTest, CentreOnPointMovesTheHotSpotAndAnswersInMapTerms)
{
    // In the turned 60 by 40 map, view hex (c, r) is map hex (59 - c, 39 - r).
    Fresh(1, true);
    const Point centre = m_view->Geometry().GetHexCentre(30, 20);
    // View hex (30, 20) answers map hex (29, 19). The hot spot stays in view terms, and the view
    // scrolls to 30 less 7 and 20 less 5.
    EXPECT_EQ(m_view->CentreOnPoint(centre), (HexPos { 29, 19 }));
    EXPECT_EQ(m_view->GetHotSpot(), (HexPos { 30, 20 }));
    EXPECT_EQ((HexPos { m_view->GetHPos(), m_view->GetVPos() }), (HexPos { 23, 15 }));
    // The jump map's jump answers the same map hex, not a twice-turned one.
    const Point other = m_view->Geometry().GetHexCentre(12, 8);
    // View hex (12, 8) answers map hex 59 less 12 and 39 less 8.
    EXPECT_EQ(m_view->JumpToPoint(other), (HexPos { 47, 31 }));
    EXPECT_EQ(m_view->GetHotSpot(), (HexPos { 12, 8 }));
}

// ---- repaints ----

TEST_F(MouseTest, RepaintHexListSkipsHexesOffTheMapAndTurnsTheRest)
{
    Fresh(1, true);
    HexList hexes;
    // In the turned view, map (57, 37) is view (2, 2) and map (56, 36) is view (3, 3); column -1
    // and column 60 lie off the 60 column map.
    AppendHexListNode(hexes, 57, 37);
    AppendHexListNode(hexes, -1, 5);
    AppendHexListNode(hexes, 56, 36);
    AppendHexListNode(hexes, 60, 3);
    m_host->ClearPresents();
    m_view->RepaintHexList(hexes);
    // Only the two on-map hexes are presented, in list order.
    ASSERT_EQ(Presents(), 2);
    EXPECT_TRUE(m_host->Presents()[0].Contains(ClientOf({ 2, 2 })));
    EXPECT_TRUE(m_host->Presents()[1].Contains(ClientOf({ 3, 3 })));

    m_host->ClearPresents();
    m_view->RepaintHexAndNeighbours(57, 36);
    // The hex and its six neighbours are presented one rectangle each.
    EXPECT_EQ(Presents(), 7);
    m_host->ClearPresents();
    // Column 60 is off the map, so neither it nor its neighbours are presented.
    m_view->RepaintHexAndNeighbours(60, 36);
    EXPECT_EQ(Presents(), 0);
}

// ---- the map under another window ----

TEST_F(MouseTest, MapUnderAnotherWindowCopiesExactlyTheOverlap)
{
    Fresh();
    // Another drawing window whose client lies at (300, 250) on the screen.
    CDirectDrawWnd other(200, 200);
    // The other client spans 300..500 by 250..450 on the screen. The view's 416 by 390 client
    // overlaps it for 116 by 140 pixels, the overlap checked below.
    platform::testing::HeadlessWindowHost otherHost(other, m_services->Get(), { 200, 200 }, { 300, 250 });
    ASSERT_TRUE(otherHost.Create());
    // The fill marks pixels that the copy must leave untouched.
    other.BackBuffer().Fill(0x123456);
    m_view->DrawMapUnderWindow(other);
    const Rect overlap { 0, 0, 116, 140 };
    int wrong = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x) {
            const Pixel expected
                = overlap.Contains({ x, y }) ? m_view->BackBuffer().GetPixel(x + 300, y + 250) : 0x123456;
            wrong += other.BackBuffer().GetPixel(x, y) != expected;
        }
    EXPECT_EQ(wrong, 0);
}

TEST_F(MouseTest, MapUnderADialogOnGreyCopiesExactlyTheOverlap)
{
    Fresh();
    platform::gfx::Surface dialog(200, 150, 0x123456);
    platform::gfx::Canvas canvas(dialog);
    // This 200 by 150 dialog spans x -50..150 and y 300..450 on the screen. Against the 416 by 390
    // client, its columns 50..200 and rows 0..90 overlap; the rest must be grey.
    const Rect onScreen { -50, 300, 150, 450 };
    m_view->DrawMapUnderDialog(canvas, onScreen);
    const Rect overlap { 50, 0, 200, 90 };
    int wrong = 0;
    for (int y = 0; y < 150; ++y)
        for (int x = 0; x < 200; ++x) {
            const Pixel expected = overlap.Contains({ x, y }) ? m_view->BackBuffer().GetPixel(x - 50, y + 300)
                                                              : CMouseView::kUnderDialogGrey;
            wrong += dialog.GetPixel(x, y) != expected;
        }
    EXPECT_EQ(wrong, 0);
}

// ---- pictures ----

TEST_F(MouseTest, EachMissingViewSheetOrSpriteIsReportedOnce)
{
    LeaveOutArt({ "icons3d.bmp", "icons4d.bmp", "icons5d.bmp", "animate3d.bmp", "firing0.bmp" });
    Fresh();
    // Even after this extra load, each missing file is named in exactly one report.
    m_view->LoadIconSheets();
    for (const char* file : { "icons3d.bmp", "icons4d.bmp", "icons5d.bmp", "animate3d.bmp", "firing0.bmp" })
        EXPECT_EQ(ReportsNaming(file), 1) << file;
    ASSERT_NE(m_view->GetFiringSprite(), nullptr);
    // A missing firing sprite still leaves a sprite object, only an empty one.
    EXPECT_TRUE(m_view->GetFiringSprite()->IsEmpty());
    EXPECT_TRUE(m_view->m_beepOnError);
    EXPECT_TRUE(m_view->m_smoothScroll);
    EXPECT_EQ(m_view->GetBlackBrush().colour, 0x000000u);
}

TEST_F(MouseTest, SpritesAtTheScaleOfTheView)
{
    LeaveOutArt({});
    // A 768 pixel wide animation sheet and a 224 pixel firing sheet, both present, so neither
    // should be reported.
    ASSERT_TRUE(platform::gfx::WriteBmpFile(m_art / "animate3d.bmp", platform::gfx::Surface(768, 64, 0xFF00FF)));
    ASSERT_TRUE(platform::gfx::WriteBmpFile(m_art / "firing0.bmp", platform::gfx::Surface(224, 192, 0xFF00FF)));
    // Modes 0 to 2 keep the full width; mode 3 halves it and mode 4 quarters it.
    const int widths[5] = { 768, 768, 768, 384, 192 };
    for (int mode = 0; mode <= 4; ++mode) {
        Fresh(mode);
        ASSERT_NE(m_view->GetAnimateSprite(), nullptr);
        EXPECT_EQ(m_view->GetAnimateSprite()->Width(), widths[mode]) << mode;
        // The firing sprite scales with the same ratio, for example 384 * 224 / 768 = 112 in mode
        // 3.
        EXPECT_EQ(m_view->GetFiringSprite()->Width(), widths[mode] * 224 / 768) << mode;
    }
    EXPECT_EQ(ReportsNaming("animate3d.bmp"), 0);
}

TEST_F(MouseTest, NationSheetsLoadOnceAndOthersFallBack)
{
    Fresh();
    // Nations 1 and 29 share the common sheet rather than a sheet of their own.
    EXPECT_EQ(m_view->GetNationIconSheet(1), m_view->GetIconSheet());
    EXPECT_EQ(m_view->GetNationIconSheet(29), m_view->GetIconSheet());
    const BitmapSurface* nine = m_view->GetNationIconSheet(9);
    ASSERT_NE(nine, nullptr);
    EXPECT_TRUE(nine->IsLoaded());
    // A second request for nation 9 returns the same loaded sheet.
    EXPECT_EQ(m_view->GetNationIconSheet(9), nine);
    m_view->GetNationIconSheet(5);
    m_view->GetNationIconBitmap(5);
    // Asking for nation 5's sheet and bitmap names each of its five missing files in one report.
    for (const char* file : { "icons2d05.bmp", "icons1d05.bmp", "bases3d05.bmp", "bases4d05.bmp", "bases5d05.bmp" })
        EXPECT_EQ(ReportsNaming(file), 1) << file;
    ASSERT_NE(m_view->GetNationIconBitmap(9), nullptr);
    EXPECT_EQ(m_view->GetNationIconBitmap(9)->Width(), 384);
    EXPECT_EQ(m_view->GetNationIconBitmap(0)->Height(), 1024) << "the shared icons";
    m_view->SetViewModeKeepingHotSpot(2);
    // After the switch to zoom-out, nation 9 gets a different sheet object from the one it had
    // before.
    EXPECT_NE(m_view->GetNationIconSheet(9), nine) << "the zoom-out sheet";
}

} // namespace
