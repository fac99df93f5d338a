/*
 * Puts the stored address in the edit box when the dialog opens; on close it keeps the typed text,
 * cut to 255 characters and trimmed of spaces and tabs.
 */
#include "special/NetAddressDialog.h"

void CNetAddressDialog::OnInitDialog()
{
    auto& controls = *Controls();
    controls.SetTextLimit(kAddressEdit, kMaxAddressLength);
    controls.SetText(kAddressEdit, m_address);
    controls.SetFocus(kAddressEdit);
    controls.Centre(true);
}

void CNetAddressDialog::OnDestroy()
{
    const std::string text = Controls()->GetText(kAddressEdit).substr(0, kMaxAddressLength);
    const auto first = text.find_first_not_of(" \t");
    // Text of blanks alone has no first non-blank, so the address becomes empty; "  a:1 " becomes
    // "a:1".
    m_address
        = first == std::string::npos ? std::string() : text.substr(first, text.find_last_not_of(" \t") - first + 1);
}
