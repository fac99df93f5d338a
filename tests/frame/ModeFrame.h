#pragma once
// A frame whose special mode a test sets, and a sink that keeps the messages
// the frame sends.

#include <memory>
#include <string>
#include <vector>

#include "tests/frame/FrameFixture.h"

class ModeFrame : public CMainFrame {
public:
    using CMainFrame::CMainFrame;
    void SetMode(int mode) { m_specialMode = mode; }
    void SetCampaignSetupMode(bool on) { m_campaignSetupMode = on; }
    void SetCampaign(bool on) { m_campaignGame = on; }
    void SetCampaignSide(int side) { m_campaignSide = side; }
    void SetScenarioOver(bool over) { m_scenarioOver = over; }
    // Another player holds control, as in network play.
    bool IsLocalInControl() override { return !m_remoteControl && CMainFrame::IsLocalInControl(); }
    bool m_remoteControl = false;
};

class MessageRecorder : public IGameMessageSink {
public:
    void Send(const std::string& message) override { messages.push_back(message); }
    std::vector<std::string> messages;
};

class ModeFrameFixture : public FrameFixture {
protected:
    // A new frame (created, not shown) in place of any earlier one.
    ModeFrame& CreateModeFrame()
    {
        host.reset();
        auto own = std::make_unique<ModeFrame>(services.Get(), Resources(), CommandLine {});
        ModeFrame& mode = *own;
        frame = std::move(own);
        host = std::make_unique<platform::testing::HeadlessFrameHost>(*frame, services.Get());
        EXPECT_TRUE(host->Create());
        return mode;
    }
    // The demo battle started in a frame of this kind, both sides manual,
    // nothing shown yet.
    ModeFrame& StartModeDemo() { return StartScenarioIn<ModeFrame>("demo.scn"); }
    // A scenario of the data folder started in a frame of that kind, its
    // A/I selection confirmed, nothing shown yet.
    template <class Frame> Frame& StartScenarioIn(const std::string& file)
    {
        host.reset();
        ConfirmChooseDialog();
        auto own = std::make_unique<Frame>(services.Get(), Resources(), Scenario(file));
        Frame& started = *own;
        frame = std::move(own);
        host = std::make_unique<platform::testing::HeadlessFrameHost>(*frame, services.Get());
        EXPECT_TRUE(host->Create());
        host->PostFirstShow();
        services.Pump();
        services.dialogs.shown.clear();
        return started;
    }
};
