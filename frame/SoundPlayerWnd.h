#pragma once
// The frame's sound player: several wave files at once over the platform's
// stream player (a ring of `seconds` per sound, refilled every `period`
// seconds). A sound's notice runs once on the GUI thread, inside a handler
// scope, when it has played to its end, never after StopSound. Without an
// output the player stays silent and says so once, when its owner asks
// (the frame, once it is on the screen and before any other box).

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/audio/StreamPlayer.h"
#include "platform/core/Services.h"
#include "platform/ui/HandlerGuard.h"

class CSoundPlayerWnd {
public:
    static constexpr const char* kNoDevice = "No sound device: sound effects and music are off";
    static constexpr const char* kCaption = "Velmora";

    CSoundPlayerWnd(platform::Services& services, int seconds, int period);
    ~CSoundPlayerWnd();
    CSoundPlayerWnd(const CSoundPlayerWnd&) = delete;
    CSoundPlayerWnd& operator=(const CSoundPlayerWnd&) = delete;

    // Starts the output.
    void Create(platform::ui::HandlerGuard* guard);
    // The box that says there is no output, the first time only.
    void SayWhenSilent();
    // An id from 1 up, or 0 when nothing plays.
    int PlaySound(const std::filesystem::path& path, std::function<void()> notice = {});
    // True when that sound was playing and is now stopped; its notice is
    // dropped.
    bool StopSound(int id);
    bool HasOutput() const { return m_player && m_player->HasOutput(); }
    platform::audio::StreamPlayer* Player() { return m_player.get(); }

private:
    platform::Services& m_services;
    platform::audio::StreamPlayer::Settings m_settings;
    platform::ui::HandlerGuard* m_guard = nullptr;
    std::unique_ptr<platform::audio::StreamPlayer> m_player;
    bool m_silenceUnsaid = false;
};
