#pragma once
// "PlayerDialog": the player's name at the start of network play and, for a
// caller, whether to play the host's side. The host's form shows the box
// checked and fixed. Both values are read back at every end; callers use
// them after OK.

#include <string>

#include "model/String.h"
#include "platform/ui/Dialog.h"

class CPlayerDialog : public platform::ui::Dialog {
public:
    static constexpr int kSameSideCheck = 101;
    static constexpr int kNameEdit = 102;
    // Bytes: a name travels in fixed fields.
    static constexpr int kMaxNameLength = 79;

    CPlayerDialog(String defaultName, bool hostForm)
        : Dialog("PlayerDialog")
        , m_hostForm(hostForm)
        , m_name(std::move(defaultName))
    {
    }

    void OnInitDialog() override;
    void OnDestroy() override;

    const String& GetPlayerName() const { return m_name; }
    bool PlaysHostSide() const { return m_playsHostSide; }

private:
    bool m_hostForm;
    String m_name;
    bool m_playsHostSide = false;
};
