// Input while a picture plays on the map, in the middle of an order: the
// picture's waits run the event loop (here the headless pump's), so help
// and the menu bar answer at once and a close cuts the waits short, while
// what would change the battle or the map (a click, a scroll, a view, a new
// window size) waits until the order is done and then runs. Under the
// picture the battle and the map stay as they were; after it the map is
// what a whole repaint draws.

#include <algorithm>
#include <sstream>

#include "platform/gfx/Blit.h"
#include "platform/ui/MessageBoxes.h"
#include "tests/frame/FrameFixture.h"

using namespace platform;

namespace {

class EffectInputTest : public FrameFixture {
public:
    std::string Battle() const
    {
        std::ostringstream out;
        frame->Game().WriteBattleFile(out);
        return out.str();
    }
    CMapView& View() { return frame->MapView(); }
    platform::testing::HeadlessWindowHost& MapHost() { return *host->ChildHost(View()); }
    // The map's client area in the back buffer (the buffer may be larger).
    gfx::Surface ClientPicture()
    {
        const Size client = MapHost().ClientSize();
        gfx::Surface picture(client.width, client.height);
        gfx::Blit(picture, {}, View().BackBuffer(), Rect::FromSize(client));
        return picture;
    }
    gfx::Surface Shown()
    {
        const Size client = MapHost().ClientSize();
        gfx::Surface picture(client.width, client.height);
        gfx::Blit(picture, {}, MapHost().ScreenSurface(), Rect::FromSize(client));
        return picture;
    }
    static bool Same(const gfx::Surface& a, const gfx::Surface& b)
    {
        return a.Width() == b.Width() && a.Height() == b.Height()
            && std::ranges::equal(a.Pixels(), b.Pixels(), gfx::SameColour);
    }
    void ClickHex(HexPos hex)
    {
        const HexPos v = View().RotateHex(hex);
        const Point centre = View().Geometry().GetHexCentre(v.column, v.row);
        const Point origin = View().ScrollOrigin();
        MouseEvent click;
        click.point = { centre.x - origin.x, centre.y - origin.y };
        click.kind = MouseKind::LeftDown;
        click.buttons = kMouseLeft;
        MapHost().SendMouse(click);
        click.kind = MouseKind::LeftUp;
        click.buttons = 0;
        MapHost().SendMouse(click);
    }
    int Key(int key, bool ctrl = false) { return KeyEventFor(host.get(), key, ctrl); }
    platform::testing::HeadlessFrameHost& Host() { return *host; }
};

// What the test watches before, at the picture's end (still inside the
// order) and after it.
struct EffectSeen {
    std::vector<std::string> help;
    bool menuBar = false;
    HexPos current;
    Point origin;
    int view = 0;
    Size mapClient;
    std::size_t boxes = 0;
    bool destroyed = false;
    friend bool operator==(const EffectSeen&, const EffectSeen&) = default;
};

struct EffectInputCase {
    const char* what;
    std::function<void(EffectInputTest&)> input;
    // What differs from before, at the picture's end and after the order.
    std::function<void(EffectSeen&)> during;
    std::function<void(EffectSeen&)> after;
    // The picture plays its whole time (a close cuts its waits short).
    bool wholeTime = true;
};

TEST_F(EffectInputTest, HelpAndTheMenuBarAnswerDuringAPictureWhatTouchesTheMapRunsAfterIt)
{
    constexpr std::int64_t kRowMs = 13 * CEffectsView::kRowMs;
    // Filled once the battle stands.
    HexPos other { -1, -1 };
    int otherViewKey = 0;
    int otherView = 0;
    const auto none = [](EffectSeen&) {};
    const std::vector<EffectInputCase> cases {
        { "nothing", [](EffectInputTest&) {}, none, none },
        { "F1: help at once", [](EffectInputTest& t) { t.Key(kKeyF1); }, [](EffectSeen& s) { s.help = { "vl" }; },
            [](EffectSeen& s) { s.help = { "vl" }; } },
        { "Ctrl+M: the menu bar at once", [](EffectInputTest& t) { t.Key('M', true); },
            [](EffectSeen& s) { s.menuBar = !s.menuBar; }, [](EffectSeen& s) { s.menuBar = !s.menuBar; } },
        { "a click on the map selects after the order", [&](EffectInputTest& t) { t.ClickHex(other); }, none,
            [&](EffectSeen& s) { s.current = other; } },
        { "an arrow key scrolls after", [](EffectInputTest& t) { t.Key(kKeyRight); }, none,
            [](EffectSeen& s) { s.origin.x = -1; } },
        { "the scroll bar scrolls after",
            [](EffectInputTest& t) { t.MapHost().SendScroll(Axis::Horizontal, ScrollCode::LineDown); }, none,
            [](EffectSeen& s) { s.origin.x = -1; } },
        { "another view after", [&](EffectInputTest& t) { t.Key(otherViewKey); }, none,
            [&](EffectSeen& s) {
                s.view = otherView;
                s.origin.x = -1;
            } },
        { "the window's new size after",
            [](EffectInputTest& t) {
                t.Host().Resize({ 1100, 900 });
            },
            none, [](EffectSeen& s) { s.mapClient.width = -1; } },
        { "a close: asked once the order is done, the waits cut short",
            [](EffectInputTest& t) { t.Host().RequestClose(); }, none, [](EffectSeen& s) { ++s.boxes; }, false },
    };
    // One battle for all: each input is seen against how things stood
    // just before its picture.
    StartDemo();
    CGame& game = frame->Game();
    CMapView& view = View();
    view.m_fastSide[0] = view.m_fastSide[1] = false;
    for (const EffectInputCase& c : cases) {
        SCOPED_TRACE(c.what);
        const HexPos hex = FirstHexWithUnits(game, 1);
        ASSERT_NE(hex.column, -1);
        view.ScrollHexIntoView(hex.column, hex.row, true);
        // Another hex with units in sight, for the click.
        other = { -1, -1 };
        for (int column = 0; column < game.m_map.GetWidth() && other.column < 0; ++column)
            for (int row = 0; row < game.m_map.GetHeight() && other.column < 0; ++row)
                if (!(HexPos { column, row } == hex) && game.m_stacks.At(column, row).Count() > 0
                    && view.IsHexInCentralView(column, row, false))
                    other = { column, row };
        ASSERT_NE(other.column, -1);
        otherView = view.GetViewMode() == 0 ? 1 : 0;
        otherViewKey = otherView == 0 ? '1' : '4';
        frame->SetModified(true);
        services.boxes.answers.clear();
        services.boxes.Answer(ui::kAnswerCancel);
        services.Pump();
        services.help.requests.clear();

        const auto look = [&] {
            EffectSeen s;
            s.destroyed = host->IsDestroyed();
            if (s.destroyed)
                return s;
            s.help = services.help.requests;
            s.menuBar = host->IsMenuBarShown();
            s.current = frame->InfoBox().GetHex();
            s.origin = View().ScrollOrigin();
            s.view = View().GetViewMode();
            s.mapClient = MapHost().ClientSize();
            s.boxes = services.boxes.shown.size();
            return s;
        };
        const EffectSeen before = look();
        const std::string battle = Battle();
        const gfx::Surface picture = ClientPicture();
        services.pump.DuringNextWait([&] { c.input(*this); });
        const std::int64_t start = services.clock.NowMs();
        {
            // An order on the stack, as the player's fire or the computer's
            // step plays its pictures.
            ui::HandlerScope order(frame->GetHandlerGuard());
            view.PlayBombExplosion(hex.column, hex.row);
            const std::int64_t took = services.clock.NowMs() - start;
            if (c.wholeTime)
                EXPECT_EQ(took, kRowMs);
            else
                EXPECT_LT(took, kRowMs);
            EffectSeen during = before;
            c.during(during);
            EXPECT_EQ(look(), during);
            EXPECT_EQ(Battle(), battle) << "the battle changed under the picture";
            EXPECT_TRUE(Same(ClientPicture(), picture)) << "the picture did not put the map back";
            EXPECT_TRUE(Same(Shown(), picture)) << "the screen is not the map as before";
        }
        services.Pump();
        EffectSeen after = before;
        c.after(after);
        EffectSeen now = look();
        // Scrolled or resized: by how much is not this test's business.
        if (after.origin.x == -1 && !(now.origin == before.origin))
            now.origin = after.origin;
        if (after.mapClient.width == -1 && !(now.mapClient == before.mapClient))
            now.mapClient = after.mapClient;
        EXPECT_EQ(now, after);
        if (!now.destroyed) {
            const gfx::Surface shown = ClientPicture();
            View().Redraw();
            EXPECT_TRUE(Same(shown, ClientPicture())) << "the map after is not a whole repaint";
            EXPECT_TRUE(Same(Shown(), ClientPicture()));
        }
    }
}

} // namespace
