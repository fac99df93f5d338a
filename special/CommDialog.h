#pragma once
// "CommDialog": the chat window of network play, made once and kept with
// the frame. Enter in the input line sends the line (the window stays); the
// conversation keeps its last 255 bytes, the newest line in sight.

#include <memory>
#include <string>

#include "model/Callback.h"
#include "model/String.h"
#include "platform/ui/Dialog.h"

class CCommDialog : public platform::ui::Dialog {
public:
    static constexpr int kInputEdit = 101;
    static constexpr int kConversationEdit = 102;
    static constexpr int kSideOnlyCheck = 105;
    static constexpr std::size_t kMaxInput = 255;
    static constexpr std::size_t kMaxConversation = 255;

    CCommDialog()
        : Dialog("CommDialog")
    {
    }
    ~CCommDialog() override;
    CCommDialog(const CCommDialog&) = delete;
    CCommDialog& operator=(const CCommDialog&) = delete;

    // The host that makes and shows the window; without one the
    // conversation is kept but nothing shows.
    void SetHost(platform::ui::DialogHost* host) { m_host = host; }
    // Makes the window (hidden) when it is not made yet, then shows it with
    // the keyboard: the player opened it, or network play began, to talk.
    void Show();
    bool IsMade() const { return Controls() != nullptr; }
    // Takes the window down (before the frame goes).
    void Close();

    void SetPlayerName(String name) { m_playerName = std::move(name); }
    const String& GetPlayerName() const { return m_playerName; }
    // Run after each line typed, with the line in GetOutgoingText.
    void SetSendCallback(std::unique_ptr<CCallback> callback) { m_send = std::move(callback); }
    const std::string& GetOutgoingText() const { return m_outgoing; }
    // "Send to my side only".
    bool IsSideOnly() const;
    // Shows the window when it is not up (one that is keeps its place and
    // the focus where it is) and the text as the conversation's last line.
    void AddText(const std::string& text);
    const std::string& GetConversation() const { return m_conversation; }

    void OnInitDialog() override;
    // The line typed: shown here and sent; the window stays.
    void OnOk() override;

private:
    // Made and shown, the keyboard not asked for; false without a window.
    bool ShowWindow();

    platform::ui::DialogHost* m_host = nullptr;
    String m_playerName;
    std::string m_outgoing;
    std::string m_conversation;
    std::unique_ptr<CCallback> m_send;
};
