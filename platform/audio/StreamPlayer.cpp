/*
 * Streams wave files into mixer voices. Play opens a file, fills the voice's ring and hands it to
 * the mixer; Sweep, run by the refill thread or by tests, tops each ring up behind the playing
 * position and drops sounds that ended or failed. m_mutex guards the stream and notice maps, and
 * m_wakeMutex guards the thread's wake flags.
 */
#include "platform/audio/StreamPlayer.h"

#include <algorithm>
#include <vector>

namespace platform::audio {

StreamPlayer::StreamPlayer(AudioDevice& device, Dispatcher& dispatcher)
    : StreamPlayer(device, dispatcher, Settings {})
{
}

StreamPlayer::StreamPlayer(AudioDevice& device, Dispatcher& dispatcher, Settings settings)
    : m_device(device)
    , m_dispatcher(dispatcher)
    , m_settings(settings)
    , m_alive(std::make_shared<StreamPlayer*>(this))
{
    // A setting of 0 or less would make a ring of no frames or a loop that never waits, so both
    // are raised to 1.
    m_settings.ringSeconds = std::max(1, m_settings.ringSeconds);
    m_settings.refillSeconds = std::max(1, m_settings.refillSeconds);
    m_mixer.SetEndHandler([this](int id) { Ended(id); });
    m_running = m_device.Start(m_mixer);
    if (m_running && m_settings.refillThread)
        m_thread = std::thread([this] { RefillLoop(); });
}

StreamPlayer::~StreamPlayer()
{
    // Quit is set under the wake mutex so the waiting thread cannot miss it, and the thread is
    // joined before the output stops.
    if (m_thread.joinable()) {
        {
            std::lock_guard lock(m_wakeMutex);
            m_quit = true;
        }
        m_wake.notify_one();
        m_thread.join();
    }
    if (m_running)
        m_device.Stop();
}

int StreamPlayer::Play(const std::filesystem::path& path, std::function<void()> onEnd)
{
    // Cleared first so LastOpenError reports only this call; with no output, 0 is returned and the
    // error stays 0.
    m_lastOpenError = 0;
    if (!m_running)
        return 0;
    auto stream = std::make_shared<Stream>();
    if (const int error = stream->reader.Open(path); error != 0) {
        m_lastOpenError = error;
        return 0;
    }
    const WaveFormat& format = stream->reader.Format();
    const std::uint64_t frames = stream->reader.Frames();
    if (frames == 0) {
        m_lastOpenError = kWaveBadFormat;
        return 0;
    }
    // The ring's size from the rate and the frame size (never the header's
    // byte rate); a short sound fits whole with a frame of silence after it.
    const std::uint64_t ringFrames
        = std::min<std::uint64_t>(std::uint64_t(format.rate) * std::uint64_t(m_settings.ringSeconds), frames + 1);
    // At 44,100 Hz and 4 ring seconds, ringFrames is 176,400; a 1,000-frame sound gets 1,001.
    auto voice = std::make_unique<Voice>(format, frames, ringFrames);
    std::vector<std::uint8_t> bytes(voice->ring.size());
    std::size_t read = 0;
    if (stream->reader.Read(bytes, read) != 0) {
        m_lastOpenError = kWaveReadFailed;
        return 0;
    }
    std::copy_n(bytes.begin(), read, voice->ring.begin());
    voice->filled = voice->ringFrames;
    // When the first read took every byte, the file is closed now, and Refill then writes only
    // silence.
    stream->done = stream->reader.BytesLeft() == 0;
    if (stream->done)
        stream->reader.Close();

    std::lock_guard lock(m_mutex);
    const int id = m_mixer.Add(std::move(voice));
    if (id == 0)
        return 0;
    m_streams[id] = std::move(stream);
    if (onEnd)
        m_notices[id] = std::move(onEnd);
    return id;
}

bool StreamPlayer::Stop(int id)
{
    if (id == 0)
        return false;
    std::lock_guard lock(m_mutex);
    // The notice goes first, under the lock Ended's task takes, so a task already posted finds
    // nothing to run.
    m_notices.erase(id);
    const bool known = m_streams.erase(id) != 0;
    m_mixer.Remove(id);
    return known;
}

bool StreamPlayer::Refill(int id, Stream& stream)
{
    // The span the mix has left behind: from what was written up to a ring
    // ahead of the frame it plays (that one and the next stay).
    std::uint64_t from = 0, to = 0, frames = 0;
    WaveFormat format;
    if (!m_mixer.Update(id, [&](Voice& voice) {
            from = voice.filled;
            to = voice.resampler.Frame() + voice.ringFrames;
            frames = voice.frames;
            format = voice.format;
        }))
        return true;
    // Nothing is due until the voice moves, e.g. at frame 0 with filled 176,400, to is 0 +
    // 176,400.
    if (to <= from)
        return true;
    const std::size_t frameBytes = std::size_t(format.blockAlign);
    // Frames past the file's end, or after it was closed, stay as the silence byte.
    std::vector<std::uint8_t> bytes(std::size_t(to - from) * frameBytes, format.SilenceByte());
    if (!stream.done && from < frames) {
        std::size_t read = 0;
        if (stream.reader.Read(bytes, read) != 0)
            return false;
        stream.done = stream.reader.BytesLeft() == 0;
        if (stream.done)
            stream.reader.Close();
    }
    m_mixer.Update(id, [&](Voice& voice) {
        for (std::uint64_t f = from; f < to; ++f)
            std::copy_n(bytes.begin() + std::ptrdiff_t((f - from) * frameBytes), frameBytes, voice.FrameAt(f));
        voice.filled = to;
    });
    return true;
}

void StreamPlayer::Sweep()
{
    // The map is copied under the lock and walked without it; the shared pointers keep each Stream
    // alive if Stop erases it meanwhile.
    std::vector<std::pair<int, std::shared_ptr<Stream>>> streams;
    {
        std::lock_guard lock(m_mutex);
        streams.assign(m_streams.begin(), m_streams.end());
    }
    for (auto& [id, stream] : streams) {
        if (!m_mixer.IsPlaying(id))
            Finish(id, false);
        else if (!Refill(id, *stream))
            Finish(id, true);
    }
}

void StreamPlayer::Finish(int id, bool failed)
{
    {
        std::lock_guard lock(m_mutex);
        if (m_streams.erase(id) == 0)
            return; // stopped meanwhile
        m_mixer.Remove(id);
    }
    // On a failed read the error text is posted to the GUI thread, and Ended sends the notice.
    if (failed) {
        std::weak_ptr<StreamPlayer*> alive = m_alive;
        m_dispatcher.Post([alive, this] {
            if (!alive.expired() && m_onError)
                m_onError(kReadError);
        });
        Ended(id);
    }
}

void StreamPlayer::Ended(int id)
{
    // The notice is looked up on the GUI thread, so that a Stop made before
    // the task runs still drops it.
    std::weak_ptr<StreamPlayer*> alive = m_alive;
    m_dispatcher.Post([alive, this, id] {
        if (alive.expired())
            return;
        // The notice is moved out under m_mutex but called after the lock is released, so it may
        // call Play or Stop.
        std::function<void()> notice;
        {
            std::lock_guard lock(m_mutex);
            const auto it = m_notices.find(id);
            if (it == m_notices.end())
                return;
            notice = std::move(it->second);
            m_notices.erase(it);
        }
        notice();
    });
    {
        std::lock_guard lock(m_wakeMutex);
        m_woken = true;
    }
    m_wake.notify_one();
}

void StreamPlayer::RefillLoop()
{
    std::unique_lock lock(m_wakeMutex);
    while (!m_quit) {
        // The wait ends on quit, on a wake, or after refillSeconds; a sweep follows the last two.
        m_wake.wait_for(lock, std::chrono::seconds(m_settings.refillSeconds), [this] { return m_quit || m_woken; });
        if (m_quit)
            break;
        m_woken = false;
        // Released during Sweep because a failed refill reaches Ended, which locks this mutex on
        // this same thread.
        lock.unlock();
        Sweep();
        lock.lock();
    }
}

} // namespace platform::audio
