#include "platform/net/InboundQueue.h"

namespace platform::net {

void InboundQueue::Push(Received message, std::uint64_t order)
{
    bool wasEmpty = false;
    {
        std::lock_guard lock(m_mutex);
        wasEmpty = m_entries.empty();
        m_entries.push_back({ std::move(message), order });
    }
    if (wasEmpty && m_wake)
        m_wake();
}

std::optional<Received> InboundQueue::Pop()
{
    std::lock_guard lock(m_mutex);
    if (m_entries.empty())
        return std::nullopt;
    Entry entry = std::move(m_entries.front());
    m_entries.pop_front();
    if (entry.order != 0)
        m_lastTaken = entry.order;
    return std::move(entry.message);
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

void InboundQueue::Clear()
{
    std::lock_guard lock(m_mutex);
    m_entries.clear();
}

} // namespace platform::net
