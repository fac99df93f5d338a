#pragma once
// Who has the keyboard in a headless run, by name: "frame", a dialog's
// template, a box. The real hosts' rule: a modal box or dialog takes the
// keyboard while it runs and, as it ends, gives it back to the window that
// had it when it opened, unless that window is gone (hidden or closed)
// meanwhile; and gives it back there again once what is under way has run
// (posted), unless the player or the program gave it elsewhere meanwhile: a
// window that merely came up then loses it again.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform::testing {

class HeadlessKeyboard {
public:
    const std::string& Holder() const { return m_holder; }
    // Where the repeated returns are posted (the loop's tasks); none: no
    // repeat.
    std::function<void(std::function<void()>)> post;
    // A window given the keyboard by the player (clicked) or by the
    // program's word: a return under way does not take it back.
    void Give(std::string holder)
    {
        m_holder = std::move(holder);
        m_pending.clear();
    }
    // A window that takes the keyboard as it comes up (shown, raised): a
    // return under way takes it back.
    void Shown(std::string window) { m_holder = std::move(window); }
    // A window hidden or closed: the keyboard goes back to none there.
    void Gone(const std::string& window)
    {
        if (m_holder == window)
            m_holder.clear();
        if (m_pending == window)
            m_pending.clear();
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
            HeadlessKeyboard& keyboard = *m_keyboard;
            keyboard.m_holder = keyboard.m_before.back();
            keyboard.m_before.pop_back();
            keyboard.m_pending = keyboard.m_holder;
            const std::uint64_t number = ++keyboard.m_returns;
            if (keyboard.post && !keyboard.m_pending.empty())
                keyboard.post([&keyboard, number] {
                    if (keyboard.m_returns == number && keyboard.m_before.empty() && !keyboard.m_pending.empty())
                        keyboard.m_holder = keyboard.m_pending;
                });
        }
        ModalScope(const ModalScope&) = delete;
        ModalScope& operator=(const ModalScope&) = delete;

    private:
        HeadlessKeyboard* m_keyboard;
    };

private:
    std::string m_holder;
    // The window the last return gave the keyboard to, while its repeat
    // may still give it there again; which return that was.
    std::string m_pending;
    std::uint64_t m_returns = 0;
    // The holders the modal runs under way give back to, outermost first.
    std::vector<std::string> m_before;
};

} // namespace platform::testing
