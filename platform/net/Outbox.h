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
    FrameKind kind = FrameKind::kData;
    std::uint32_t from = 0;
    std::uint32_t to = 0;
    std::shared_ptr<const std::vector<std::byte>> payload;
    bool whole = false; // the payload is a whole frame of the handshake

    std::size_t Bytes() const { return (whole ? 0 : kFrameHeaderBytes) + (payload ? payload->size() : 0); }
};

class Outbox {
public:
    // True when the outbox was empty: the writer has to be woken.
    bool Push(Outgoing message)
    {
        std::lock_guard lock(m_mutex);
        const bool wasEmpty = m_messages.empty();
        m_queued += message.Bytes();
        m_messages.push_back(std::move(message));
        return wasEmpty;
    }
    // Everything waiting, handed to the writer; still counted as queued
    // until Written.
    std::deque<Outgoing> TakeAll()
    {
        std::lock_guard lock(m_mutex);
        return std::exchange(m_messages, {});
    }
    void Written(std::size_t bytes)
    {
        std::lock_guard lock(m_mutex);
        m_queued -= bytes < m_queued ? bytes : m_queued;
    }
    std::size_t Queued() const
    {
        std::lock_guard lock(m_mutex);
        return m_queued;
    }

private:
    mutable std::mutex m_mutex;
    std::deque<Outgoing> m_messages;
    std::size_t m_queued = 0;
};

} // namespace platform::net
