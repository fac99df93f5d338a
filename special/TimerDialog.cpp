/*
 * Shows the stored minutes in the edit control and, when the window is destroyed, parses the
 * edit's text back through MinutesFromText, so GetMinutes gives the typed value only after the
 * dialog ends.
 */
#include "special/TimerDialog.h"

#include <algorithm>
#include <cctype>

void CTimerDialog::OnInitDialog()
{
    auto& controls = *Controls();
    controls.SetTextLimit(kMinutesEdit, kMaxTextLength);
    controls.SetText(kMinutesEdit, std::to_string(m_minutes));
    controls.SetFocus(kMinutesEdit);
}

void CTimerDialog::OnDestroy() { m_minutes = MinutesFromText(Controls()->GetText(kMinutesEdit)); }

int CTimerDialog::MinutesFromText(const std::string& text)
{
    const std::string head = text.substr(0, kMaxTextLength);
    std::size_t at = 0;
    while (at < head.size() && std::isspace(static_cast<unsigned char>(head[at])))
        ++at;
    bool negative = false;
    if (at < head.size() && (head[at] == '+' || head[at] == '-'))
        negative = head[at++] == '-';
    // Counted past the limit only as far as the limit, so no length of
    // digits overflows.
    long value = 0;
    for (; at < head.size() && std::isdigit(static_cast<unsigned char>(head[at])); ++at)
        value = std::min<long>(value * 10 + (head[at] - '0'), kMaxMinutes + 1);
    // A minus sign gives 0 whatever digits follow.
    if (negative)
        return 0;
    return int(std::clamp<long>(value, 0, kMaxMinutes));
}
