#pragma once
// The messages waiting to go out on one connection, filled by any thread and
// emptied by the one that writes. It counts what is queued until written, so
// a peer that stops reading is noticed when it passes the limit.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/net/FrameCodec.h"

namespace platform::net {

// One message as it goes out: the payload is shared by every addressee.
struct Outgoing {
    // What a message holds beyond its bytes while it waits (its entry, the
    // shared payload's block and allocation, its header and buffers in the
    // write), so that a flood of tiny ones is bounded by what it takes.
    static constexpr std::size_t kEntryBytes = 192;

    FrameKind kind = FrameKind::kData;
    std::uint32_t from = 0;
    std::uint32_t to = 0;
    std::shared_ptr<const std::vector<std::byte>> payload;
    bool whole = false; // the payload is a whole frame of the handshake

    // The bytes on the wire.
    std::size_t WireBytes() const { return (whole ? 0 : kFrameHeaderBytes) + (payload ? payload->size() : 0); }
    // What it counts for while it waits.
    std::size_t Cost() const { return WireBytes() + kEntryBytes; }
};

class Outbox {
public:
    // True when the outbox was empty: the writer has to be woken.
    bool Push(Outgoing message)
    {
        std::lock_guard lock(m_mutex);
        const bool wasEmpty = m_messages.empty();
        m_queued += message.Cost();
        m_messages.push_back(std::move(message));
        return wasEmpty;
    }
    // The messages waiting, from the first, up to about `maxCost` (at least
    // one), handed to the writer; still counted as queued until Written.
    std::deque<Outgoing> Take(std::size_t maxCost)
    {
        std::lock_guard lock(m_mutex);
        std::deque<Outgoing> taken;
        std::size_t cost = 0;
        while (!m_messages.empty() && (taken.empty() || cost + m_messages.front().Cost() <= maxCost)) {
            cost += m_messages.front().Cost();
            taken.push_back(std::move(m_messages.front()));
            m_messages.pop_front();
        }
        if (m_messages.empty())
            std::deque<Outgoing>().swap(m_messages);
        return taken;
    }
    std::deque<Outgoing> TakeAll() { return Take(static_cast<std::size_t>(-1)); }
    void Written(std::size_t cost)
    {
        std::lock_guard lock(m_mutex);
        m_queued -= cost < m_queued ? cost : m_queued;
    }
    std::size_t Queued() const
    {
        std::lock_guard lock(m_mutex);
        return m_queued;
    }
    // Drops what waits and gives its memory back (the connection is gone).
    void Clear()
    {
        std::deque<Outgoing> gone;
        {
            std::lock_guard lock(m_mutex);
            gone.swap(m_messages);
            m_queued = 0;
        }
    }

private:
    mutable std::mutex m_mutex;
    std::deque<Outgoing> m_messages;
    std::size_t m_queued = 0;
};

} // namespace platform::net
