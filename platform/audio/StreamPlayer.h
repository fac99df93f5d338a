#pragma once
// Plays wave files through the output, shared by both programs. Play gives
// an id from 1 up, or 0 (no output, a file that cannot be read); the end
// notice runs on the GUI thread, through the dispatcher, when the sound has
// played to its end (not when it was stopped). The output's thread never
// calls game code.

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/Mixer.h"
#include "platform/core/Dispatcher.h"

namespace platform::audio {

class StreamPlayer {
public:
    StreamPlayer(AudioDevice& device, Dispatcher& dispatcher);
    ~StreamPlayer();
    StreamPlayer(const StreamPlayer&) = delete;
    StreamPlayer& operator=(const StreamPlayer&) = delete;

    int Play(const std::filesystem::path& path, std::function<void()> onEnd = {});
    bool Stop(int id);
    bool IsPlaying(int id) const { return m_mixer.IsPlaying(id); }
    bool HasOutput() const { return m_running; }

private:
    void Ended(int id);

    AudioDevice& m_device;
    Dispatcher& m_dispatcher;
    Mixer m_mixer;
    bool m_running = false;
    std::mutex m_mutex;
    std::map<int, std::function<void()>> m_notices;
    // Tasks posted before we went find this expired and do nothing.
    std::shared_ptr<StreamPlayer*> m_alive;
};

} // namespace platform::audio
