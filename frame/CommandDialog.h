#pragma once
// The headquarters report at the start of a side's phase ("CommandDialog"):
// modal, centred on the frame, closed by its button, Enter, Esc, or after two
// seconds when the frame plays continuously.

#include "frame/ReportDialog.h"

class CCommandDialog : public CReportDialog {
public:
    static constexpr int kAutoCloseMs = 2000;

    explicit CCommandDialog(platform::Services& services);

    void SetTexts(const std::string& title, const std::string& text);
    void SetAutoClose(bool autoClose) { m_autoClose = autoClose; }
    bool ClosesByItself() const override { return m_autoClose; }
    // Sizes the window for the text (250 x 150 at least).
    void MeasureText() { MeasureLines(); }

    void OnInitDialog() override;
    void OnTimer(int id) override;
    void OnSurfaceMouse(int id, const platform::MouseEvent& event) override;

private:
    bool m_autoClose = false;
};
