#pragma once
// Plays wave files through the output, shared by both programs. Play gives
// an id from 1 up, or 0 (no output, a file that cannot be read); Stop a bool.
// Each sound plays from a ring of a few seconds in its own format: a short
// sound fits whole, a long one is refilled by the refill thread, woken every
// second and whenever a sound ends. The end notice and refill errors reach
// the GUI thread through the dispatcher; a notice never runs after Stop of
// its sound. Neither the output's thread nor the refill thread calls game
// code or the toolkit.

#include <condition_variable>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/WaveReader.h"
#include "platform/core/Dispatcher.h"

namespace platform::audio {

class StreamPlayer {
public:
    struct Settings {
        int ringSeconds = 4;
        int refillSeconds = 1;
        // Tests leave the thread out and call Sweep themselves.
        bool refillThread = true;
    };

    StreamPlayer(AudioDevice& device, Dispatcher& dispatcher);
    StreamPlayer(AudioDevice& device, Dispatcher& dispatcher, Settings settings);
    ~StreamPlayer();
    StreamPlayer(const StreamPlayer&) = delete;
    StreamPlayer& operator=(const StreamPlayer&) = delete;

    int Play(const std::filesystem::path& path, std::function<void()> onEnd = {});
    // True when the sound was playing and is now stopped; its notice is
    // dropped.
    bool Stop(int id);
    bool IsPlaying(int id) const { return m_mixer.IsPlaying(id); }
    bool HasOutput() const { return m_running; }
    // The error of the last Play that gave 0 (a WaveReader code), else 0.
    int LastOpenError() const { return m_lastOpenError; }
    // Runs on the GUI thread with the text of a refill error; the sound is
    // dropped (and its notice sent).
    void SetErrorHandler(std::function<void(const std::string&)> handler) { m_onError = std::move(handler); }

    // One pass of the refill thread: refills the streaming sounds and lets
    // go of the ended ones. Tests call it in place of the thread.
    void Sweep();

    // The text of a refill error.
    static constexpr const char* kReadError = "Error reading from wave file";

private:
    struct Stream {
        WaveReader reader;
        bool done = false; // every frame of the file is in the ring
    };

    // Reads the frames the ring has room for; false on a read error.
    bool Refill(int id, Stream& stream);
    void Ended(int id);
    void Finish(int id, bool failed);
    void RefillLoop();

    AudioDevice& m_device;
    Dispatcher& m_dispatcher;
    Settings m_settings;
    Mixer m_mixer;
    bool m_running = false;
    int m_lastOpenError = 0;
    std::function<void(const std::string&)> m_onError;

    // The streams and notices (GUI and refill threads).
    std::mutex m_mutex;
    std::map<int, std::shared_ptr<Stream>> m_streams;
    std::map<int, std::function<void()>> m_notices;

    std::mutex m_wakeMutex;
    std::condition_variable m_wake;
    bool m_woken = false;
    bool m_quit = false;
    std::thread m_thread;

    // Tasks posted before we went find this expired and do nothing.
    std::shared_ptr<StreamPlayer*> m_alive;
};

} // namespace platform::audio
