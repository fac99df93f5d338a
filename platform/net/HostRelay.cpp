/*
 * Routes messages among a host and its callers under one mutex. Each caller has an outbox, and
 * messages for the host go into the host's inbound queue, stamped with a rising order number. A
 * caller marked waiting has messages held back instead, until the host's first message addressed
 * to it. Public methods gather wakes and overflows in an Effects value while locked, and Apply
 * runs the callbacks only after unlocking. ReserveRoom promises room to receivers ahead of a
 * sender's message, and that sender's next FromCaller or RemoveCaller gives the promise back.
 */
#include "platform/net/HostRelay.h"

#include <algorithm>

namespace platform::net {

namespace {

    // Wraps the bytes once, so every receiver's outbox can share them.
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
    // The writer is woken only when Push reports true; the queue check runs either way.
    if (caller.outbox->Push(std::move(message)))
        effects.wake.push_back(id);
    CheckQueued(id, caller, effects);
}

void HostRelay::Hold(std::uint32_t id, Caller& caller, Outgoing message, bool alsoToHost, Effects& effects)
{
    // Held bytes count towards the limit like queued ones. Each entry keeps the current order
    // number and whether the host's queue got it too.
    caller.heldBytes += message.Cost();
    caller.held.push_back({ std::move(message), m_order, alsoToHost });
    CheckQueued(id, caller, effects);
}

void HostRelay::CheckQueued(std::uint32_t id, Caller& caller, Effects& effects)
{
    // Overflow is reported once per caller: the flag stays set, so later growth adds no second
    // entry.
    if (!caller.overflowed && caller.outbox->Queued() + caller.heldBytes > m_maxQueued) {
        caller.overflowed = true;
        effects.overflow.push_back(id);
    }
}

// The record goes into the host's queue with sender 0 under a fresh order number, and to every
// caller except the one it names.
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
        // Held as also sent to the host, since both users of ToOthers queue the same message for
        // the host.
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
        // The join record goes out before the newcomer is in m_callers, so the newcomer is not
        // told of itself.
        SystemToAll(kSystemJoined, id, CleanName(name), effects);
        Caller& caller = m_callers[id];
        caller.name = CleanName(name);
        // A message to all on its way goes to the newcomer too.
        for (const auto& [sender, grant] : m_grants)
            if (grant.to == 0)
                caller.promised += grant.cost;
        if (greet) {
            // Runs under the lock, writing into the fresh outbox before any other message can
            // reach it.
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
        // The name is copied, because the leave record is sent after the entry is erased.
        const std::string name = it->second.name;
        // Grants others made towards this caller stay until their sender's next message; Release
        // then finds no receiver and only drops the grant.
        Release(id);
        m_callers.erase(id);
        SystemToAll(kSystemLeft, id, name, effects);
    }
    Apply(effects);
}

void HostRelay::FromCaller(std::uint32_t id, std::uint32_t to, std::vector<std::byte> bytes)
{
    Effects effects;
    {
        std::lock_guard lock(m_mutex);
        // Runs before any check, so the sender's grant is returned whatever becomes of this
        // message.
        Release(id);
        // Dropped without notice when the sender is unknown, writes to itself, or names an unknown
        // caller.
        if (!m_callers.count(id) || to == id || (to != 0 && to != kHostId && !m_callers.count(to)))
            return;
        ++m_order;
        if (to == kHostId) {
            m_hostQueue.Push({ id, std::move(bytes), to }, m_order);
        } else if (to == 0) {
            // Share copies the bytes for the callers before they are moved into the host's queue.
            const Outgoing message { FrameKind::kData, id, 0, Share(bytes) };
            m_hostQueue.Push({ id, std::move(bytes) }, m_order);
            ToOthers(id, message, effects);
        } else {
            Caller& caller = m_callers[to];
            Outgoing message { FrameKind::kData, id, to, Share(std::move(bytes)) };
            // Held as not sent to the host, since this message never entered the host's queue.
            if (caller.waiting)
                Hold(to, caller, std::move(message), false, effects);
            else
                Deliver(to, caller, std::move(message), effects);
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
        // Waiting callers neither receive nor hold this message.
        if (to == 0) {
            // A newcomer's catch-up will hold what this message did.
            for (auto& [id, caller] : m_callers)
                if (!caller.waiting)
                    Deliver(id, caller, message, effects);
        } else {
            Caller& caller = m_callers[to];
            Deliver(to, caller, std::move(message), effects);
            // The catch-up itself goes first, then the held messages in the order they were held.
            if (caller.waiting) {
                // The catch-up: then what it does not hold.
                caller.waiting = false;
                const std::uint64_t taken = m_hostQueue.LastTaken();
                auto held = std::exchange(caller.held, {});
                caller.heldBytes = 0;
                // An entry also queued for the host is dropped unless its order is above
                // LastTaken. Example: with LastTaken 7, an entry of order 7 is dropped and one of
                // order 8 is delivered.
                for (Held& entry : held)
                    if (!entry.alsoToHost || entry.order > taken)
                        Deliver(to, caller, std::move(entry.message), effects);
            }
        }
    }
    Apply(effects);
    return true;
}

// Counts what is pending plus what is promised. A receiver with nothing waiting always takes one
// message of any cost; otherwise the total must stay within half the limit. Example: with a limit
// of 1000 and 400 waiting, costs up to 100 pass.
bool HostRelay::HasRoom(const Caller& caller, std::size_t cost) const
{
    const std::size_t waiting = Pending(caller) + caller.promised;
    return waiting == 0 || waiting + cost <= m_maxQueued / 2;
}

void HostRelay::Release(std::uint32_t sender)
{
    const auto grant = m_grants.find(sender);
    if (grant == m_grants.end())
        return;
    const auto giveBack
        = [cost = grant->second.cost](Caller& caller) { caller.promised -= std::min(cost, caller.promised); };
    if (grant->second.to == 0) {
        for (auto& [id, caller] : m_callers)
            if (id != sender)
                giveBack(caller);
    } else if (const auto to = m_callers.find(grant->second.to); to != m_callers.end()) {
        giveBack(to->second);
    }
    m_grants.erase(grant);
}

bool HostRelay::ReserveRoom(std::uint32_t sender, std::uint32_t to, std::size_t wireBytes)
{
    std::lock_guard lock(m_mutex);
    // Only a message that goes to callers needs room; one dropped needs none.
    if (!m_callers.count(sender) || m_grants.count(sender) || to == kHostId || to == sender
        || (to != 0 && !m_callers.count(to)))
        return true;
    // Each message costs its wire bytes plus a fixed per-entry charge.
    const std::size_t cost = wireBytes + Outgoing::kEntryBytes;
    if (to == 0) {
        // Every receiver is checked before any is charged, so a refusal leaves no partial promise.
        for (const auto& [id, caller] : m_callers)
            if (id != sender && !HasRoom(caller, cost))
                return false;
        for (auto& [id, caller] : m_callers)
            if (id != sender)
                caller.promised += cost;
    } else {
        Caller& receiver = m_callers[to];
        if (!HasRoom(receiver, cost))
            return false;
        receiver.promised += cost;
    }
    // Remembered so that Release can give the same cost back to the same receivers.
    m_grants[sender] = { to, cost };
    return true;
}

void HostRelay::Admit(std::uint32_t id)
{
    std::lock_guard lock(m_mutex);
    const auto it = m_callers.find(id);
    // Unknown ids are ignored.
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

std::size_t HostRelay::QueuedFor(std::uint32_t id) const
{
    std::lock_guard lock(m_mutex);
    const auto it = m_callers.find(id);
    // Unknown ids give 0.
    return it == m_callers.end() ? 0 : Pending(it->second);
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
