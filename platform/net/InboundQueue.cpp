/*
 * Holds the program's incoming messages in arrival order, with a byte tally in all and per sender
 * so the host can cap what waits. Push counts an entry in; Pop takes the front one out and keeps
 * it "in hand" until the next Pop, which HandledFrom uses to tell whether a sender's messages up
 * to an order number are finished.
 */
#include "platform/net/InboundQueue.h"

namespace platform::net {

void InboundQueue::Push(Received message, std::uint64_t order)
{
    bool wasEmpty = false;
    {
        std::lock_guard lock(m_mutex);
        // Only the push into an empty queue wakes, and the call runs outside the lock.
        wasEmpty = m_entries.empty();
        // An empty message still counts 64 bytes, so 1000 of them count 64000.
        const std::size_t bytes = message.bytes.size() + kEntryBytes;
        m_bytes += bytes;
        Waiting& from = m_waitingFrom[message.from];
        from.bytes += bytes;
        ++from.count;
        m_entries.push_back({ std::move(message), order });
    }
    if (wasEmpty && m_wake)
        m_wake();
}

std::optional<Received> InboundQueue::Pop()
{
    std::optional<Received> taken;
    {
        std::lock_guard lock(m_mutex);
        // Any Pop, even on an empty queue, means the previous message's handler has ended.
        m_inHandOrder = 0;
        if (m_entries.empty())
            return std::nullopt;
        Entry entry = std::move(m_entries.front());
        m_entries.pop_front();
        // Unnumbered messages (order 0) leave LastTaken as it was.
        if (entry.order != 0)
            m_lastTaken = entry.order;
        const std::size_t bytes = entry.message.bytes.size() + kEntryBytes;
        m_bytes -= bytes;
        const auto from = m_waitingFrom.find(entry.message.from);
        // Push counted this sender, so the lookup always finds it.
        from->second.bytes -= bytes;
        if (--from->second.count == 0)
            m_waitingFrom.erase(from);
        m_inHandFrom = entry.message.from;
        m_inHandOrder = entry.order;
        taken = std::move(entry.message);
    }
    if (m_taken)
        m_taken();
    return taken;
}

std::uint64_t InboundQueue::LastTaken() const
{
    std::lock_guard lock(m_mutex);
    return m_lastTaken;
}

bool InboundQueue::Empty() const
{
    std::lock_guard lock(m_mutex);
    return m_entries.empty();
}

std::size_t InboundQueue::QueuedBytes() const
{
    std::lock_guard lock(m_mutex);
    return m_bytes;
}

std::size_t InboundQueue::QueuedBytesFrom(std::uint32_t from) const
{
    std::lock_guard lock(m_mutex);
    const auto found = m_waitingFrom.find(from);
    return found == m_waitingFrom.end() ? 0 : found->second.bytes;
}

std::size_t InboundQueue::QueuedFrom(std::uint32_t from) const
{
    std::lock_guard lock(m_mutex);
    const auto found = m_waitingFrom.find(from);
    return found == m_waitingFrom.end() ? 0 : found->second.count;
}

bool InboundQueue::HandledFrom(std::uint32_t from, std::uint64_t through) const
{
    std::lock_guard lock(m_mutex);
    // A message from this sender, handed out and numbered within `through`, may still be handled.
    if (m_inHandOrder != 0 && m_inHandFrom == from && m_inHandOrder <= through)
        return false;
    if (!m_waitingFrom.count(from))
        return true;
    // The scan stops at the first entry numbered past `through`; entries with order 0 never stop
    // it.
    for (const Entry& entry : m_entries) {
        if (entry.order > through)
            break;
        if (entry.message.from == from)
            return false;
    }
    return true;
}

void InboundQueue::Clear()
{
    std::lock_guard lock(m_mutex);
    m_entries.clear();
    m_bytes = 0;
    m_waitingFrom.clear();
    // LastTaken is kept; only what waits and the message in hand are forgotten.
    m_inHandOrder = 0;
}

} // namespace platform::net
