#include "special/SpecialReportDialog.h"

#include "special/Utf8Cut.h"

void CSpecialReportDialog::OnInitDialog()
{
    Controls()->SetTextAtEnd(kReportEdit, m_text);
    Controls()->CentreOnParentAt(1, 4, 3, 4);
}

void CSpecialReportDialog::AddReport(const std::string& text)
{
    if (!m_text.empty())
        m_text += "\r\n";
    m_text = utf8cut::Tail(m_text + text, kMaxText);
    if (Controls())
        Controls()->SetTextAtEnd(kReportEdit, m_text);
}
