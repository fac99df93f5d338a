#pragma once
// A frame whose special mode a test sets, and a sink that keeps the messages
// the frame sends.

#include <memory>
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

#include "tests/frame/FrameFixture.h"

// A log stream that hands each entry ("text|\n") to a sink, so that a test
// reads what a log or record mode writes as the messages sent.
class LogToSink : public std::streambuf {
public:
    explicit LogToSink(IGameMessageSink& sink)
        : m_sink(sink)
    {
    }

protected:
    int_type overflow(int_type c) override
    {
        if (c == traits_type::eof())
            return traits_type::not_eof(c);
        m_entry += static_cast<char>(c);
        if (m_entry.size() >= 2 && m_entry.compare(m_entry.size() - 2, 2, "|\n") == 0) {
            m_entry.resize(m_entry.size() - 2);
            m_sink.Send(m_entry, 0);
            m_entry.clear();
        }
        return c;
    }

private:
    IGameMessageSink& m_sink;
    std::string m_entry;
};

class ModeFrame : public CMainFrame {
public:
    using CMainFrame::CMainFrame;
    ~ModeFrame() override { m_logStream.reset(); }
    void SetMode(int mode) { m_specialMode = mode; }
    // The sink takes what network play sends and what the log or record
    // stream is given.
    void SetMessageSink(IGameMessageSink* sink)
    {
        CMainFrame::SetMessageSink(sink);
        m_logStream.reset();
        m_toSink.reset();
        if (sink) {
            m_toSink = std::make_unique<LogToSink>(*sink);
            m_logStream = std::make_unique<std::ostream>(m_toSink.get());
        }
    }
    std::ostream* LogStream() { return m_logStream.get(); }
    void SetLogStream(std::unique_ptr<std::ostream> stream) { m_logStream = std::move(stream); }
    void SetCampaignSetupMode(bool on) { m_campaignSetupMode = on; }
    void SetCampaign(bool on) { m_campaignGame = on; }
    void SetCampaignSide(int side) { m_campaignSide = side; }
    void SetScenarioOver(bool over) { m_scenarioOver = over; }
    // Another player holds control, as in network play.
    bool IsLocalInControl() override { return !m_remoteControl && CMainFrame::IsLocalInControl(); }
    bool m_remoteControl = false;

private:
    std::unique_ptr<LogToSink> m_toSink;
};

class MessageRecorder : public IGameMessageSink {
public:
    void Send(const std::string& message, std::uint32_t playerId) override
    {
        messages.push_back(message);
        addressees.push_back(playerId);
    }
    std::vector<std::string> messages;
    std::vector<std::uint32_t> addressees; // 0: all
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
        ConfirmChooseDialog();
        Frame& started = StartFrame<Frame>(Scenario(file));
        services.dialogs.shown.clear();
        return started;
    }
    // A new frame of that kind on the command line, created and shown (its
    // start-up run), in place of any earlier one.
    template <class Frame> Frame& StartFrame(const CommandLine& line)
    {
        host.reset();
        auto own = std::make_unique<Frame>(services.Get(), Resources(), line);
        Frame& started = *own;
        frame = std::move(own);
        host = std::make_unique<platform::testing::HeadlessFrameHost>(*frame, services.Get());
        EXPECT_TRUE(host->Create());
        host->PostFirstShow();
        services.Pump();
        return started;
    }
};
