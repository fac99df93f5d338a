#pragma once
// A main window that enters network play without the start's dialogs: the
// session's own steps, then the common last step.

#include <sstream>
#include <string>
#include <vector>

#include "frame/MainFrame.h"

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
