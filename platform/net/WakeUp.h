#pragma once
// The wake-up of a transport: posts the program's message handler to the GUI
// thread, tagged with the transport's generation, so that one posted before
// Retire does nothing when it runs after it.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/core/Dispatcher.h"

namespace platform::net {

class WakeUp {
public:
    WakeUp(Dispatcher& dispatcher, std::function<void()> onMessages)
        : m_dispatcher(dispatcher)
        , m_state(std::make_shared<State>())
    {
        m_state->onMessages = std::move(onMessages);
    }

    // Any thread.
    void operator()() const
    {
        m_dispatcher.Post([state = m_state, generation = m_state->generation.load()] {
            if (state->generation.load() == generation && state->onMessages)
                state->onMessages();
        });
    }
    void Retire() { ++m_state->generation; }

private:
    struct State {
        std::atomic<std::uint64_t> generation { 0 };
        std::function<void()> onMessages;
    };
    Dispatcher& m_dispatcher;
    std::shared_ptr<State> m_state;
};

} // namespace platform::net
