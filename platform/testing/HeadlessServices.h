#pragma once
// A services bundle of fakes for one test: virtual time, timers fired by the
// test, a queue of posted tasks, settable keys, pointer and screen, and the
// asset folder of the test's choosing. Failure reports are recorded.

#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/AssetFiles.h"
#include "platform/audio/NullAudioDevice.h"
#include "platform/core/Services.h"
#include "platform/net/TcpTransport.h"
#include "platform/testing/CountedTransport.h"
#include "platform/testing/FakeDispatcher.h"
#include "platform/testing/FakeInput.h"
#include "platform/testing/FakePump.h"
#include "platform/testing/FakeTransport.h"
#include "platform/testing/FakeTimers.h"
#include "platform/testing/ManualClock.h"
#include "platform/testing/MemoryProfile.h"
#include "platform/testing/HeadlessKeyboard.h"
#include "platform/testing/HeadlessWindowFactory.h"
#include "platform/testing/RecordingHelp.h"
#include "platform/testing/RecordingLauncher.h"
#include "platform/testing/ScriptedDialogHost.h"
#include "platform/testing/ScriptedFileDialogs.h"
#include "platform/testing/ScriptedMessageBoxes.h"

namespace platform::testing {

class HeadlessServices {
public:
    struct Report {
        std::string text;
        std::string caption;
    };

    HeadlessServices();
    explicit HeadlessServices(std::filesystem::path workingFolder);
    HeadlessServices(const HeadlessServices&) = delete;
    HeadlessServices& operator=(const HeadlessServices&) = delete;

    Services& Get() { return m_services; }
    operator Services&() { return m_services; }

    // Runs posted tasks, then the timers due now, until neither has work.
    void Pump();
    // Moves virtual time on by `ms`, stopping at each timer's due time to
    // fire it (and run the tasks it posts).
    void AdvanceMs(std::int64_t ms);

    ManualClock clock;
    FakeTimers timers { clock };
    FakeDispatcher dispatcher;
    FakePump pump { clock, dispatcher, timers };
    FakeKeyState keys;
    FakeCursors cursors;
    FakeScreen screen;
    AssetFiles assets;
    MemoryProfile profile;
    RecordingLauncher processes;
    // Who has the keyboard: the boxes and dialogs below take it and give it
    // back; the test gives it to the frame ("frame") or a window.
    HeadlessKeyboard keyboard;
    ScriptedMessageBoxes boxes;
    ScriptedFileDialogs fileDialogs;
    ScriptedDialogHost dialogs;
    HeadlessWindowFactory windows;
    RecordingHelp help;
    // Pulled by the test, which reads what was mixed.
    audio::NullAudioDevice audio;
    // Network play on the in-process hub, or over TCP (127.0.0.1) once a
    // test sets useTcp; the traffic of both counted.
    FakeTransportHub fakeNetwork { dispatcher };
    net::TcpTransportFactory tcpNetwork { dispatcher };
    struct NetworkChoice final : net::TransportFactory {
        NetworkChoice(FakeTransportHub& fake, net::TcpTransportFactory& tcp)
            : fake(fake)
            , tcp(tcp)
        {
        }
        std::unique_ptr<net::Transport> Create(
            std::function<void()> onMessages, const net::TransportOptions& options) override
        {
            auto transport
                = useTcp ? tcp.Create(std::move(onMessages), options) : fake.Create(std::move(onMessages), options);
            if (!transport)
                return transport;
            if (useTcp)
                lastTcp = static_cast<net::TcpTransport*>(transport.get());
            return std::make_unique<CountedTransport>(std::move(transport), traffic);
        }
        FakeTransportHub& fake;
        net::TcpTransportFactory& tcp;
        bool useTcp = false;
        NetTraffic traffic;
        // The TCP transport made last, so that a test can look at what waits
        // in it; valid while its session lasts.
        net::TcpTransport* lastTcp = nullptr;
    } network { fakeNetwork, tcpNetwork };
    std::vector<Report> reports;
    InputHold inputHold { clock, dispatcher, keys };

private:
    Services m_services;
};

} // namespace platform::testing
