#pragma once
// "ReportDialog": the window of network play for the other side's report
// texts, made hidden with the frame. (frame/ReportDialog.h's CReportDialog is
// the report windows' dialog, a different one.) It keeps the last 32 KiB.

#include <string>

#include "platform/ui/Dialog.h"

class CSpecialReportDialog : public platform::ui::Dialog {
public:
    static constexpr int kReportEdit = 101;
    static constexpr std::size_t kMaxText = 32 * 1024;

    CSpecialReportDialog()
        : Dialog("ReportDialog")
    {
    }
    ~CSpecialReportDialog() override;
    CSpecialReportDialog(const CSpecialReportDialog&) = delete;
    CSpecialReportDialog& operator=(const CSpecialReportDialog&) = delete;

    // Makes the window hidden; false when the template does not load.
    bool Create(platform::ui::DialogHost& host);
    // Takes the window down (before the frame goes).
    void Close();
    // A report text appended as the last line, the newest in sight.
    void AddReport(const std::string& text);
    const std::string& GetText() const { return m_text; }

    void OnInitDialog() override;

private:
    std::string m_text;
    platform::ui::DialogHost* m_host = nullptr;
};
