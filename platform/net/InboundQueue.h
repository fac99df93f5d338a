#pragma once
// The messages that wait for the program, filled by the network thread and
// drained on the GUI thread. The first message into an empty queue calls the
// wake-up (once, until the queue has been emptied again). Each message keeps
// the number of its place in the host's order, so the host knows which of
// them its program has taken.

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>

#include "platform/net/Transport.h"

namespace platform::net {

class InboundQueue {
public:
    // What a message counts for beyond its bytes, so that a flood of empty
    // ones is bounded too.
    static constexpr std::size_t kEntryBytes = 64;

    // `taken`: a message was taken off (on the taker's thread, outside the lock).
    explicit InboundQueue(std::function<void()> wake = {}, std::function<void()> taken = {})
        : m_wake(std::move(wake))
        , m_taken(std::move(taken))
    {
    }
    InboundQueue(const InboundQueue&) = delete;
    InboundQueue& operator=(const InboundQueue&) = delete;

    void Push(Received message, std::uint64_t order = 0);
    std::optional<Received> Pop();
    // The order number of the last message Pop handed out (0: none yet).
    std::uint64_t LastTaken() const;
    bool Empty() const;
    // What waits, in bytes as counted above: in all, and from one sender.
    std::size_t QueuedBytes() const;
    std::size_t QueuedBytesFrom(std::uint32_t from) const;
    // The messages that wait from one sender.
    std::size_t QueuedFrom(std::uint32_t from) const;
    // Whether the program has dealt with every message from `from` numbered
    // up to `through`: none waits, and the last one handed out was followed
    // by a further Pop (its handler has ended).
    bool HandledFrom(std::uint32_t from, std::uint64_t through) const;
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
    std::size_t m_bytes = 0;
    struct Waiting {
        std::size_t bytes = 0;
        std::size_t count = 0;
    };
    std::map<std::uint32_t, Waiting> m_waitingFrom;
    // The message the last Pop handed out, until the next Pop.
    std::uint32_t m_inHandFrom = 0;
    std::uint64_t m_inHandOrder = 0;
    std::function<void()> m_wake;
    std::function<void()> m_taken;
};

} // namespace platform::net
