#pragma once
// A main window that enters network play without the start's dialogs: the
// session's own steps, then the common last step.

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "frame/MainFrame.h"
#include "platform/testing/HeadlessFrameHost.h"
#include "platform/testing/HeadlessServices.h"

template <class Base> class NetFrameOf : public Base {
public:
    using Base::Base;
    // Hosting on any free port; 0 when it failed.
    std::uint16_t Host()
    {
        auto session = this->MakeNetSession();
        if (!session->Create(false) || !session->HostSession("Velmora", "Host", { "TCP/IP", 0, {} }))
            return 0;
        const std::uint16_t port = session->BoundPort();
        this->m_playsHostSide = true;
        this->BeginNetworkPlay(CSpecialFrame::kModemHost, std::move(session));
        return port;
    }
    bool Join(std::uint16_t port, const char* name = "Caller", bool hostSide = false)
    {
        auto session = this->MakeNetSession();
        std::vector<SessionEntry> sessions;
        if (!session->Create(false)
            || !session->EnumSessions({ "TCP/IP", port, "127.0.0.1:" + std::to_string(port) }, sessions)
            || sessions.size() != 1 || !session->JoinSession(name, sessions[0]))
            return false;
        this->m_playsHostSide = hostSide;
        this->BeginNetworkPlay(CSpecialFrame::kModemCaller, std::move(session));
        return true;
    }
    std::string Battle() const
    {
        std::ostringstream out;
        return this->Game().WriteBattle(out) ? out.str() : std::string();
    }
    // As a copy started with "-c" that joined.
    void StartedAsCaller() { this->m_commandLine.startMode = CSpecialFrame::kModemCaller; }
    // Waiting again for a battle, as a caller that just joined.
    void AwaitBattle() { this->m_awaitingBattle = true; }
};

// Copies of the program in one process, each frame on its own headless
// host; each host goes before its frame.
template <class Frame> class NetCopies {
public:
    struct Copy {
        std::unique_ptr<Frame> frame;
        std::unique_ptr<platform::testing::HeadlessFrameHost> host;
    };
    ~NetCopies()
    {
        for (Copy& copy : copies) {
            copy.host.reset();
            copy.frame.reset();
        }
    }
    // A copy started from the command line and shown; the dialogs shown
    // until then are forgotten.
    Frame& Start(platform::testing::HeadlessServices& services, FrameResources resources, const CommandLine& line)
    {
        Copy copy;
        copy.frame = std::make_unique<Frame>(services.Get(), std::move(resources), line);
        copy.host = std::make_unique<platform::testing::HeadlessFrameHost>(*copy.frame, services.Get());
        EXPECT_TRUE(copy.host->Create());
        copy.host->PostFirstShow();
        services.Pump();
        services.dialogs.shown.clear();
        copies.push_back(std::move(copy));
        return *copies.back().frame;
    }
    platform::testing::HeadlessFrameHost& HostOf(const Frame& frame)
    {
        for (Copy& copy : copies)
            if (copy.frame.get() == &frame)
                return *copy.host;
        ADD_FAILURE() << "no such copy";
        return *copies.front().host;
    }
    std::vector<Copy> copies;
};
