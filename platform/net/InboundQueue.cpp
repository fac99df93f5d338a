#include "platform/net/InboundQueue.h"

namespace platform::net {

void InboundQueue::Push(Received message, std::uint64_t order)
{
    bool wasEmpty = false;
    {
        std::lock_guard lock(m_mutex);
        wasEmpty = m_entries.empty();
        const std::size_t bytes = message.bytes.size() + kEntryBytes;
        m_bytes += bytes;
        m_bytesFrom[message.from] += bytes;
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
        if (m_entries.empty())
            return std::nullopt;
        Entry entry = std::move(m_entries.front());
        m_entries.pop_front();
        if (entry.order != 0)
            m_lastTaken = entry.order;
        const std::size_t bytes = entry.message.bytes.size() + kEntryBytes;
        m_bytes -= bytes;
        const auto from = m_bytesFrom.find(entry.message.from);
        if ((from->second -= bytes) == 0)
            m_bytesFrom.erase(from);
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
    const auto found = m_bytesFrom.find(from);
    return found == m_bytesFrom.end() ? 0 : found->second;
}

void InboundQueue::Clear()
{
    std::lock_guard lock(m_mutex);
    m_entries.clear();
    m_bytes = 0;
    m_bytesFrom.clear();
}

} // namespace platform::net
