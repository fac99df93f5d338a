/*
 * Holds report text in m_text, cut to its newest kMaxText bytes, and copies it into the edit
 * control while the window exists; Create records the host that Close uses.
 */
#include "special/SpecialReportDialog.h"

#include "special/Utf8Cut.h"

// The window goes with the logic it calls.
CSpecialReportDialog::~CSpecialReportDialog() { Close(); }

void CSpecialReportDialog::Close()
{
    if (m_host && Controls())
        m_host->CloseModeless(*this);
}

bool CSpecialReportDialog::Create(platform::ui::DialogHost& host)
{
    m_host = &host;
    return host.CreateToolDialog(*this);
}

void CSpecialReportDialog::OnInitDialog()
{
    Controls()->SetTextAtEnd(kReportEdit, m_text);
    Controls()->CentreOnParentAt(1, 4, 3, 4);
}

void CSpecialReportDialog::AddReport(const std::string& text)
{
    if (!m_text.empty())
        m_text += "\r\n";
    // The oldest bytes go first, and the cut moves forward past any UTF-8 continuation bytes.
    m_text = utf8cut::Tail(m_text + text, kMaxText);
    if (Controls())
        Controls()->SetTextAtEnd(kReportEdit, m_text);
}
