#include "special/CommDialog.h"

#include "special/Utf8Cut.h"

// The window goes with the logic it calls.
CCommDialog::~CCommDialog() { Close(); }

void CCommDialog::Close()
{
    if (m_host && IsMade())
        m_host->CloseModeless(*this);
}

bool CCommDialog::ShowWindow()
{
    if (!m_host || (!IsMade() && !m_host->CreateToolDialog(*this)))
        return false;
    m_host->ShowToolDialog(*this, true);
    return true;
}

void CCommDialog::Show()
{
    if (ShowWindow())
        m_host->GiveToolDialogKeyboard(*this);
}

bool CCommDialog::IsSideOnly() const { return Controls() && Controls()->IsChecked(kSideOnlyCheck); }

void CCommDialog::OnInitDialog()
{
    auto& controls = *Controls();
    controls.SetTextLimit(kInputEdit, int(kMaxInput));
    controls.SetTextAtEnd(kConversationEdit, m_conversation);
    controls.SetFocus(kInputEdit);
    controls.CentreOnParentAt(3, 4, 3, 4);
}

void CCommDialog::OnOk()
{
    auto& controls = *Controls();
    m_outgoing.clear();
    if (controls.IsChecked(kSideOnlyCheck))
        m_outgoing.push_back('*');
    if (!m_playerName.IsEmpty()) {
        m_outgoing.append(m_playerName.str());
        m_outgoing.append(": ");
    }
    m_outgoing += utf8cut::Head(controls.GetText(kInputEdit), kMaxInput);
    controls.SetText(kInputEdit, "");
    AddText(m_outgoing);
    if (m_send)
        m_send->Invoke();
}

void CCommDialog::AddText(const std::string& text)
{
    // A window already up is left where it stands: raised again, it would
    // take the keyboard from the battle window, or give its input line the
    // focus anew with the whole line selected, and the player's next key
    // would replace what is being typed there.
    if (!m_host || !m_host->IsToolDialogShown(*this))
        ShowWindow();
    if (!m_conversation.empty())
        m_conversation += "\r\n";
    m_conversation = utf8cut::Tail(m_conversation + text, kMaxConversation);
    if (Controls())
        Controls()->SetTextAtEnd(kConversationEdit, m_conversation);
}
