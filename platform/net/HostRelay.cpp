#include "platform/net/HostRelay.h"

namespace platform::net {

namespace {

    std::shared_ptr<const std::vector<std::byte>> Share(std::vector<std::byte> bytes)
    {
        return std::make_shared<const std::vector<std::byte>>(std::move(bytes));
    }

} // namespace

HostRelay::HostRelay(InboundQueue& hostQueue, std::size_t maxQueuedBytes, std::function<void(std::uint32_t)> wake,
    std::function<void(std::uint32_t)> overflow)
    : m_hostQueue(hostQueue)
    , m_maxQueued(maxQueuedBytes)
    , m_wake(std::move(wake))
    , m_overflow(std::move(overflow))
{
}

void HostRelay::Deliver(std::uint32_t id, Caller& caller, Outgoing message, Effects& effects)
{
    if (caller.outbox->Push(std::move(message)))
        effects.wake.push_back(id);
    CheckQueued(id, caller, effects);
}

void HostRelay::Hold(std::uint32_t id, Caller& caller, Outgoing message, bool alsoToHost, Effects& effects)
{
    caller.heldBytes += message.Cost();
    caller.held.push_back({ std::move(message), m_order, alsoToHost });
    CheckQueued(id, caller, effects);
}

void HostRelay::CheckQueued(std::uint32_t id, Caller& caller, Effects& effects)
{
    if (!caller.overflowed && caller.outbox->Queued() + caller.heldBytes > m_maxQueued) {
        caller.overflowed = true;
        effects.overflow.push_back(id);
    }
}

void HostRelay::SystemToAll(std::uint32_t type, std::uint32_t player, const std::string& name, Effects& effects)
{
    ++m_order;
    auto record = EncodeSystemRecord({ type, player, name });
    m_hostQueue.Push({ 0, record }, m_order);
    ToOthers(player, { FrameKind::kSystem, 0, 0, Share(std::move(record)) }, effects);
}

void HostRelay::ToOthers(std::uint32_t sender, const Outgoing& message, Effects& effects)
{
    for (auto& [id, caller] : m_callers) {
        if (id == sender)
            continue;
        if (caller.waiting)
            Hold(id, caller, message, true, effects);
        else
            Deliver(id, caller, message, effects);
    }
}

void HostRelay::Apply(const Effects& effects)
{
    for (std::uint32_t id : effects.wake)
        if (m_wake)
            m_wake(id);
    for (std::uint32_t id : effects.overflow)
        if (m_overflow)
            m_overflow(id);
}

std::uint32_t HostRelay::AddCaller(std::string_view name, const std::function<void(std::uint32_t, Outbox&)>& greet)
{
    Effects effects;
    std::uint32_t id = 0;
    {
        std::lock_guard lock(m_mutex);
        id = m_nextId++;
        SystemToAll(kSystemJoined, id, CleanName(name), effects);
        Caller& caller = m_callers[id];
        caller.name = CleanName(name);
        if (greet) {
            greet(id, *caller.outbox);
            effects.wake.push_back(id);
        }
    }
    Apply(effects);
    return id;
}

void HostRelay::RemoveCaller(std::uint32_t id)
{
    Effects effects;
    {
        std::lock_guard lock(m_mutex);
        const auto it = m_callers.find(id);
        if (it == m_callers.end())
            return;
        const std::string name = it->second.name;
        m_callers.erase(it);
        SystemToAll(kSystemLeft, id, name, effects);
    }
    Apply(effects);
}

void HostRelay::FromCaller(std::uint32_t id, std::uint32_t to, std::vector<std::byte> bytes)
{
    Effects effects;
    {
        std::lock_guard lock(m_mutex);
        if (!m_callers.count(id) || to == id || (to != 0 && to != kHostId && !m_callers.count(to)))
            return;
        ++m_order;
        if (to == kHostId) {
            m_hostQueue.Push({ id, std::move(bytes), to }, m_order);
        } else if (to == 0) {
            const Outgoing message { FrameKind::kData, id, 0, Share(bytes) };
            m_hostQueue.Push({ id, std::move(bytes) }, m_order);
            ToOthers(id, message, effects);
            Caller& sender = m_callers[id];
            for (auto& [other, caller] : m_callers)
                if (other != id)
                    NoteSlow(sender, other, caller);
        } else {
            Caller& caller = m_callers[to];
            Outgoing message { FrameKind::kData, id, to, Share(std::move(bytes)) };
            if (caller.waiting)
                Hold(to, caller, std::move(message), false, effects);
            else
                Deliver(to, caller, std::move(message), effects);
            NoteSlow(m_callers[id], to, caller);
        }
    }
    Apply(effects);
}

bool HostRelay::FromHost(std::uint32_t to, std::span<const std::byte> bytes)
{
    Effects effects;
    {
        std::lock_guard lock(m_mutex);
        if (to != 0 && !m_callers.count(to))
            return false;
        ++m_order;
        Outgoing message { FrameKind::kData, kHostId, to, Share({ bytes.begin(), bytes.end() }) };
        if (to == 0) {
            // A newcomer's catch-up will hold what this message did.
            for (auto& [id, caller] : m_callers)
                if (!caller.waiting)
                    Deliver(id, caller, message, effects);
        } else {
            Caller& caller = m_callers[to];
            Deliver(to, caller, std::move(message), effects);
            if (caller.waiting) {
                // The catch-up: then what it does not hold.
                caller.waiting = false;
                const std::uint64_t taken = m_hostQueue.LastTaken();
                auto held = std::exchange(caller.held, {});
                caller.heldBytes = 0;
                for (Held& entry : held)
                    if (!entry.alsoToHost || entry.order > taken)
                        Deliver(to, caller, std::move(entry.message), effects);
            }
        }
    }
    Apply(effects);
    return true;
}

void HostRelay::NoteSlow(Caller& sender, std::uint32_t receiver, const Caller& to)
{
    if (Pending(to) > m_maxQueued / 2)
        sender.slowReceivers.insert(receiver);
}

bool HostRelay::MustHoldBack(std::uint32_t id)
{
    std::lock_guard lock(m_mutex);
    const auto sender = m_callers.find(id);
    if (sender == m_callers.end())
        return false;
    auto& slow = sender->second.slowReceivers;
    std::erase_if(slow, [this](std::uint32_t receiver) {
        const auto it = m_callers.find(receiver);
        return it == m_callers.end() || Pending(it->second) <= m_maxQueued / 2;
    });
    return !slow.empty();
}

void HostRelay::Admit(std::uint32_t id)
{
    std::lock_guard lock(m_mutex);
    const auto it = m_callers.find(id);
    if (it != m_callers.end())
        it->second.admitted = true;
}

bool HostRelay::IsAdmitted(std::uint32_t id) const
{
    std::lock_guard lock(m_mutex);
    const auto it = m_callers.find(id);
    return it != m_callers.end() && it->second.admitted;
}

std::uint64_t HostRelay::LastOrder() const
{
    std::lock_guard lock(m_mutex);
    return m_order;
}

std::shared_ptr<Outbox> HostRelay::OutboxOf(std::uint32_t id) const
{
    std::lock_guard lock(m_mutex);
    const auto it = m_callers.find(id);
    return it == m_callers.end() ? nullptr : it->second.outbox;
}

std::vector<std::uint32_t> HostRelay::Callers() const
{
    std::lock_guard lock(m_mutex);
    std::vector<std::uint32_t> ids;
    for (const auto& entry : m_callers)
        ids.push_back(entry.first);
    return ids;
}

} // namespace platform::net
