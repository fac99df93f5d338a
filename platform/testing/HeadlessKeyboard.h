#pragma once
// Who has the keyboard in a headless run, by name: "frame", a dialog's
// template, a box. The real hosts' rule: a modal box or dialog takes the
// keyboard while it runs and, as it ends, gives it back to the window that
// had it when it opened, unless that window is gone (hidden or closed)
// meanwhile.

#include <algorithm>
#include <string>
#include <vector>

namespace platform::testing {

class HeadlessKeyboard {
public:
    const std::string& Holder() const { return m_holder; }
    // A window that takes the keyboard (shown, clicked, focused).
    void Give(std::string holder) { m_holder = std::move(holder); }
    // A window hidden or closed: the keyboard goes back to none there.
    void Gone(const std::string& window)
    {
        if (m_holder == window)
            m_holder.clear();
        std::replace(m_before.begin(), m_before.end(), window, std::string());
    }

    // Held by each modal stand-in while it runs; does nothing without a
    // keyboard.
    class ModalScope {
    public:
        ModalScope(HeadlessKeyboard* keyboard, std::string box)
            : m_keyboard(keyboard)
        {
            if (!m_keyboard)
                return;
            m_keyboard->m_before.push_back(m_keyboard->m_holder);
            m_keyboard->m_holder = std::move(box);
        }
        ~ModalScope()
        {
            if (!m_keyboard)
                return;
            m_keyboard->m_holder = m_keyboard->m_before.back();
            m_keyboard->m_before.pop_back();
        }
        ModalScope(const ModalScope&) = delete;
        ModalScope& operator=(const ModalScope&) = delete;

    private:
        HeadlessKeyboard* m_keyboard;
    };

private:
    std::string m_holder;
    // The holders the modal runs under way give back to, outermost first.
    std::vector<std::string> m_before;
};

} // namespace platform::testing
