#pragma once
// "TimerDialog": the minutes a side has for its phase in network play
// (0: no limit). Read back at every end; the host stores them after OK.

#include <string>

#include "platform/ui/Dialog.h"

class CTimerDialog : public platform::ui::Dialog {
public:
    static constexpr int kMinutesEdit = 101;
    static constexpr int kMaxTextLength = 255;
    // A day: longer would overflow the timer's milliseconds.
    static constexpr int kMaxMinutes = 1440;

    explicit CTimerDialog(int minutes)
        : Dialog("TimerDialog")
        , m_minutes(minutes)
    {
    }

    void OnInitDialog() override;
    void OnDestroy() override;

    int GetMinutes() const { return m_minutes; }
    // The leading decimal number of the text, held to 0..kMaxMinutes; a text
    // that does not start with a number gives 0.
    static int MinutesFromText(const std::string& text);

private:
    int m_minutes;
};
