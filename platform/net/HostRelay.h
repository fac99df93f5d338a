#pragma once
// The host's one point of order. Every message the host takes in (from a
// caller, from its own program, or a system record) gets the next number
// and goes, in that order, to the host's program and to each caller's
// outbox; nothing goes back to its sender.
//
// A caller that joins waits for its catch-up: the host program's first
// message to it alone, which holds what the program has done and taken from
// its queue so far. Until then the newcomer gets nothing; then the catch-up,
// then what was held for it that the host program had not yet taken (and
// what was addressed to it alone), then everything as it comes. So nothing
// is lost to it and nothing reaches it twice.
//
// Thread-safe: the network thread and the GUI thread call it.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "platform/net/InboundQueue.h"
#include "platform/net/Outbox.h"

namespace platform::net {

class HostRelay {
public:
    static constexpr std::uint32_t kHostId = 1;

    // `wake`: a caller's outbox is no longer empty. `overflow`: a caller has
    // more than `maxQueuedBytes` waiting and must be cut off. Both are called
    // outside the relay's lock.
    HostRelay(InboundQueue& hostQueue, std::size_t maxQueuedBytes, std::function<void(std::uint32_t)> wake,
        std::function<void(std::uint32_t)> overflow);
    HostRelay(const HostRelay&) = delete;
    HostRelay& operator=(const HostRelay&) = delete;

    // A newcomer: its id, "joined" to the host program and the other callers.
    // `greet` puts the newcomer's first frame into its outbox before any
    // other thread can address it.
    std::uint32_t AddCaller(std::string_view name, const std::function<void(std::uint32_t, Outbox&)>& greet = {});
    // "left" to the host program and the remaining callers; unknown ids are ignored.
    void RemoveCaller(std::uint32_t id);
    // A caller's message; `to` unknown (or itself) drops it.
    void FromCaller(std::uint32_t id, std::uint32_t to, std::vector<std::byte> bytes);
    // Room for a caller's message of `wireBytes` to `to`, asked before more
    // of it is read: given, and kept for it until FromCaller takes it, when
    // what waits for each caller it goes to, with the room given to others'
    // messages on their way there, stays within half the limit with it, or
    // nothing waits there. So callers' messages alone never bring a caller
    // to its limit, whatever their size or the number of senders: a slow
    // reader holds back whoever sends to it, and is not cut for them. False:
    // the sender waits until room frees (a write ends, a caller goes).
    bool ReserveRoom(std::uint32_t sender, std::uint32_t to, std::size_t wireBytes);
    // The host program has taken the caller in as a player.
    void Admit(std::uint32_t id);
    bool IsAdmitted(std::uint32_t id) const;
    // The number of the last message taken in.
    std::uint64_t LastOrder() const;
    // The host program's message; false for an unknown addressee.
    bool FromHost(std::uint32_t to, std::span<const std::byte> bytes);
    // The outbox of a caller, null once it has gone.
    std::shared_ptr<Outbox> OutboxOf(std::uint32_t id) const;
    std::vector<std::uint32_t> Callers() const;
    // What waits to go out to a caller, counted as the limit counts it.
    std::size_t QueuedFor(std::uint32_t id) const;

private:
    struct Held {
        Outgoing message;
        std::uint64_t order;
        bool alsoToHost; // the host program's queue had it too
    };
    struct Caller {
        std::string name;
        std::shared_ptr<Outbox> outbox = std::make_shared<Outbox>();
        bool waiting = true; // for its catch-up
        std::vector<Held> held;
        std::size_t heldBytes = 0;
        bool overflowed = false;
        bool admitted = false;
        std::size_t promised = 0; // room given to messages on their way to it
    };
    // The room a caller's message on its way was given.
    struct Grant {
        std::uint32_t to;
        std::size_t cost;
    };
    struct Effects {
        std::vector<std::uint32_t> wake;
        std::vector<std::uint32_t> overflow;
    };

    void Deliver(std::uint32_t id, Caller& caller, Outgoing message, Effects& effects);
    void Hold(std::uint32_t id, Caller& caller, Outgoing message, bool alsoToHost, Effects& effects);
    void CheckQueued(std::uint32_t id, Caller& caller, Effects& effects);
    // To every caller but the sender; held for those waiting for their catch-up.
    void ToOthers(std::uint32_t sender, const Outgoing& message, Effects& effects);
    void SystemToAll(std::uint32_t type, std::uint32_t player, const std::string& name, Effects& effects);
    void Apply(const Effects& effects);
    // What waits for a caller, counted as the limit counts it.
    static std::size_t Pending(const Caller& caller) { return caller.outbox->Queued() + caller.heldBytes; }
    bool HasRoom(const Caller& caller, std::size_t cost) const;
    // The room a sender's message was given goes back.
    void Release(std::uint32_t sender);

    InboundQueue& m_hostQueue;
    std::size_t m_maxQueued;
    std::function<void(std::uint32_t)> m_wake;
    std::function<void(std::uint32_t)> m_overflow;
    mutable std::mutex m_mutex;
    std::map<std::uint32_t, Caller> m_callers;
    std::map<std::uint32_t, Grant> m_grants; // by sender: one message at a time
    std::uint32_t m_nextId = kHostId + 1;
    std::uint64_t m_order = 0;
};

} // namespace platform::net
