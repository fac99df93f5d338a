#pragma once
// The launcher's music player: one sound file "opened" at a time, played
// with or without an end notice. Over the platform's stream player; no
// output or an unreadable file just leaves it silent (nothing is told).

#include <functional>
#include <string>

#include "platform/audio/StreamPlayer.h"

class MciAudioPlayer {
public:
    static constexpr int kNoDevice = -1;
    static constexpr int kCannotOpen = 1; // the error code of a failed Open

    MciAudioPlayer(platform::audio::StreamPlayer& player, std::string deviceType)
        : m_player(player)
        , m_deviceType(std::move(deviceType))
    {
    }
    ~MciAudioPlayer() { Close(); }
    MciAudioPlayer(const MciAudioPlayer&) = delete;
    MciAudioPlayer& operator=(const MciAudioPlayer&) = delete;

    // Closes, then opens the file: 0, or kCannotOpen when it is missing.
    int Open(const std::string& file);
    // Plays the open file from its start; `onEnd` runs when it has played
    // to its end. False when nothing is open or it cannot play.
    bool Play(std::function<void()> onEnd = {});
    void Stop();
    void Close();

    bool IsOpen() const { return !m_file.empty(); }
    const std::string& DeviceType() const { return m_deviceType; }
    const std::string& File() const { return m_file; }

private:
    platform::audio::StreamPlayer& m_player;
    std::string m_deviceType;
    std::string m_file;
    int m_playing = 0;
};
