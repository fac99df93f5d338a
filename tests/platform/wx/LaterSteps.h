#pragma once
// For gui tests: runs `steps` from the toolkit's event loop once, shortly
// after a modal window came up (a modal loop does not return to the test).

#include <wx/timer.h>

#include <functional>

class LaterSteps {
public:
    explicit LaterSteps(std::function<void()> steps)
        : m_steps(std::move(steps))
    {
        m_timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { m_steps(); });
        m_timer.StartOnce(400);
    }

private:
    std::function<void()> m_steps;
    wxTimer m_timer;
};
