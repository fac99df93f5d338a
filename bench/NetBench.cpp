// The host relaying to a caller over loopback (127.0.0.1): one 1 MB message
// (goal at least 200 MB/s) and 10,000 messages of 100 bytes (goal at least
// 50,000 messages/s), each timed from the host's send to the caller's
// receipt of the last byte.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/net/TcpTransport.h"
#include "platform/testing/FakeDispatcher.h"

namespace {

using namespace platform::net;

struct LoopbackPair {
    LoopbackPair()
    {
        TransportOptions options;
        options.bindAddress = "127.0.0.1";
        host = std::make_unique<TcpTransport>(
            hostDispatcher, [] {}, options);
        caller = std::make_unique<TcpTransport>(
            callerDispatcher, [] {}, options);
        std::vector<SessionInfo> sessions;
        // The && chain stops at the first failed step and leaves ok false: host, enumerate at the
        // port BoundPort() reports, expect exactly one session, join it, then send and take one
        // 1-byte message as a warm-up round trip.
        ok = host->Host("Velmora", "Host", 0)
            && caller->EnumSessions("127.0.0.1:" + std::to_string(host->BoundPort()), kDefaultPort, sessions)
            && sessions.size() == 1 && caller->Join(sessions[0], "Caller")
            && host->SendTo(caller->LocalPlayerId(), std::vector<std::byte>(1)) && Take(1);
    }
    // Receives `count` messages (the caller's GUI thread polling).
    bool Take(int count)
    {
        for (int got = 0; got < count;) {
            if (caller->Receive()) {
                ++got;
                continue;
            }
            // Nothing arrived yet, so both sides' pending work runs to let the transfer go on; the
            // loop returns only once all count messages have come in.
            callerDispatcher.RunPending();
            hostDispatcher.RunPending();
        }
        return true;
    }

    platform::testing::FakeDispatcher hostDispatcher, callerDispatcher;
    std::unique_ptr<TcpTransport> host, caller;
    bool ok = false;
};

void BM_RelayOneMegabyteMessage(benchmark::State& state)
{
    LoopbackPair pair;
    if (!pair.ok) {
        state.SkipWithError("no loopback session");
        return;
    }
    // 1u << 20 is 1,048,576 bytes, so 100 iterations make SetBytesProcessed report 104,857,600
    // bytes.
    const std::vector<std::byte> message(1u << 20, std::byte { 0x5A });
    for (auto _ : state) {
        pair.host->SendTo(0, message);
        pair.Take(1);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(message.size()));
}
// UseRealTime reports wall-clock time, which takes in the time spent waiting on the socket rather
// than only CPU time.
BENCHMARK(BM_RelayOneMegabyteMessage)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RelayTenThousandSmallMessages(benchmark::State& state)
{
    LoopbackPair pair;
    if (!pair.ok) {
        state.SkipWithError("no loopback session");
        return;
    }
    const std::vector<std::byte> message(100, std::byte { 0x33 });
    constexpr int kMessages = 10000;
    for (auto _ : state) {
        // All 10,000 sends are made before any receive, so Take then drains every queued message.
        for (int i = 0; i < kMessages; ++i)
            pair.host->SendTo(0, message);
        pair.Take(kMessages);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kMessages);
}
BENCHMARK(BM_RelayTenThousandSmallMessages)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
