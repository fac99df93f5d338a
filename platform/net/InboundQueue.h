#pragma once
// The messages that wait for the program, filled by the network thread and
// drained on the GUI thread. The first message into an empty queue calls the
// wake-up (once, until the queue has been emptied again). Each message keeps
// the number of its place in the host's order, so the host knows which of
// them its program has taken.

#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>

#include "platform/net/Transport.h"

namespace platform::net {

class InboundQueue {
public:
    explicit InboundQueue(std::function<void()> wake = {})
        : m_wake(std::move(wake))
    {
    }
    InboundQueue(const InboundQueue&) = delete;
    InboundQueue& operator=(const InboundQueue&) = delete;

    void Push(Received message, std::uint64_t order = 0);
    std::optional<Received> Pop();
    // The order number of the last message Pop handed out (0: none yet).
    std::uint64_t LastTaken() const;
    bool Empty() const;
    // Drops what waits; no wake-up after it until the next push.
    void Clear();

private:
    struct Entry {
        Received message;
        std::uint64_t order;
    };
    mutable std::mutex m_mutex;
    std::deque<Entry> m_entries;
    std::uint64_t m_lastTaken = 0;
    std::function<void()> m_wake;
};

} // namespace platform::net
