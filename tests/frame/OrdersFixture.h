#pragma once
// A frame of the test-set special mode playing a small battle of the
// computer opponent's test bed (open ground, a few units written by the
// test), both sides manual, with a recording sink for what it sends.

#include <cstdint>
#include <string>
#include <vector>

#include "model/Clock.h"
#include "model/Random.h"
#include "tests/ai/AiGame.h"
#include "tests/frame/ModeFrame.h"

// Keeps the units' command to itself when told.
class OrdersFrame : public ModeFrame {
public:
    using ModeFrame::ModeFrame;
    bool AreUnitsUnderLocalCommand(const std::vector<int>& positions, int column, int row) const override
    {
        return !m_notCommanded && ModeFrame::AreUnitsUnderLocalCommand(positions, column, row);
    }
    bool m_notCommanded = false;
};

class OrdersFrameFixture : public ModeFrameFixture {
protected:
    // The test bed's organisation.
    struct Organisation : AiGameTest {
        using AiGameTest::kOrganisation;
    };

    // The battle started in an OrdersFrame in mode 4 (record) with the
    // recorder as its sink; nothing shown yet.
    OrdersFrame& StartBattle(const AiScenario& scenario, int width = 8, int height = 6)
    {
        WriteBattleFiles(scenario, width, height);
        OrdersFrame& orders = StartScenarioIn<OrdersFrame>("orders.scn");
        orders.SetMode(4);
        orders.SetMessageSink(&recorder);
        orders.SetModified(false);
        OrderThrough(orders, *host);
        return orders;
    }
    // The frame (and its host) the order helpers below act on.
    void OrderThrough(OrdersFrame& orders, platform::testing::HeadlessFrameHost& ordersHost)
    {
        m_orders = &orders;
        m_ordersHost = &ordersHost;
    }
    // A battle for orders of every kind: rifles and a half-track, two
    // mortars, grenadiers, an arriving battalion commander, air power for
    // side 0.
    static AiScenario EveryOrderScenario()
    {
        constexpr int kUsMortar = 10101;
        using namespace demo;
        AiScenario scenario;
        scenario.airPower[0] = 1;
        scenario.counter = 6;
        scenario.Unit(3, 3, kUsRifle, 112)
            .Unit(3, 3, kUsHalfTrack, 124)
            .Unit(1, 1, kUsMortar, 122)
            .Unit(1, 1, kUsMortar, 113)
            .Unit(4, 3, kUsRifle, 111)
            .Unit(6, 1, kUsRifle, 123)
            .Unit(3, 5, kDeGrenadier, 212)
            .Unit(3, 4, kDeGrenadier, 213)
            .Unit(7, 5, kDeGrenadier, 214)
            .Group(0, 0, kUsRifle, 101);
        return scenario;
    }
    // The battle's files in the test folder, without starting it.
    void WriteBattleFiles(const AiScenario& scenario, int width = 8, int height = 6)
    {
        dir.Write("ai.map", OpenGroundMapText(width, height));
        dir.Write("ai.org", Organisation::kOrganisation);
        dir.Write("orders.scn", scenario.Text());
    }
    // Results dialogs closed, and the first arrival placed, as they come up.
    void AnswerOrderDialogs()
    {
        services.dialogs.ScriptEvery("ResultsDialog", [](platform::ui::Dialog& dialog, auto&) {
            dialog.OnOk();
            return 0;
        });
        services.dialogs.ScriptEvery("ArrivedDialog", [](platform::ui::Dialog&, auto& controls) {
            controls.SelectListItem(101, 0);
            controls.Click(1);
            return 0;
        });
    }
    // The rules' draws (spotting, opportunity fire) the same on every run.
    void SetUp() override
    {
        SetTimeSource(&FixedClock);
        SetRandomSeed(20240611);
        ModeFrameFixture::SetUp();
    }
    void TearDown() override
    {
        if (m_orders)
            m_orders->SetMessageSink(nullptr);
        ModeFrameFixture::TearDown();
        SetTimeSource(nullptr);
    }
    static std::int64_t FixedClock() { return 1'700'000'000; }

    // A mouse event at the centre of the map hex.
    void MouseAt(HexPos hex, platform::MouseKind kind)
    {
        CMapView& view = m_orders->MapView();
        const HexPos v = view.RotateHex(hex);
        const platform::Point centre = view.Geometry().GetHexCentre(v.column, v.row);
        const platform::Point origin = view.ScrollOrigin();
        platform::MouseEvent event;
        event.kind = kind;
        event.point = { centre.x - origin.x, centre.y - origin.y };
        m_ordersHost->ChildHost(view)->SendMouse(event);
    }
    // A right-click on the hex in fire mode (Ctrl held), Alt held for smoke.
    void FireClick(HexPos hex, bool alt)
    {
        platform::Modifiers held;
        held.ctrl = true;
        held.alt = alt;
        services.keys.Set(held);
        MouseAt(hex, platform::MouseKind::RightDown);
        services.keys.Set(platform::Modifiers {});
    }
    // The map hex as the clicked hex, without any click handler running.
    void SetClickedHex(HexPos hex) { MouseAt(hex, platform::MouseKind::LeftUp); }
    // The units of the hex (list entries from 0) selected, the hex current.
    void Select(HexPos hex, const std::vector<int>& entries)
    {
        m_orders->SelectUnitsInHex(hex.column, hex.row, entries);
    }
    // The first unit of a hex moved to a neighbour through the frame.
    void Move(HexPos from, HexPos to)
    {
        Select(from, { 0 });
        SetClickedHex(to);
        Select(from, { 0 });
        m_orders->MoveToHex();
    }
    std::string StatusText() { return m_orders->StatusBar().GetPaneText(0); }
    // What the frame sends for the call, in place of the recorder's list.
    template <class Send> std::vector<std::string> SentBy(Send send)
    {
        MessageRecorder own;
        m_orders->SetMessageSink(&own);
        send();
        m_orders->SetMessageSink(&recorder);
        return own.messages;
    }

    MessageRecorder recorder;
    OrdersFrame* m_orders = nullptr;
    platform::testing::HeadlessFrameHost* m_ordersHost = nullptr;
};
