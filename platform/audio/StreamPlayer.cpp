#include "platform/audio/StreamPlayer.h"

#include "platform/audio/WaveReader.h"

namespace platform::audio {

StreamPlayer::StreamPlayer(AudioDevice& device, Dispatcher& dispatcher)
    : m_device(device)
    , m_dispatcher(dispatcher)
    , m_alive(std::make_shared<StreamPlayer*>(this))
{
    m_mixer.SetEndHandler([this](int id) { Ended(id); });
    m_running = m_device.Start(m_mixer);
}

StreamPlayer::~StreamPlayer()
{
    if (m_running)
        m_device.Stop();
}

int StreamPlayer::Play(const std::filesystem::path& path, std::function<void()> onEnd)
{
    if (!m_running)
        return 0;
    auto sound = ReadWaveFile(path);
    if (!sound)
        return 0;
    std::lock_guard lock(m_mutex);
    const int id = m_mixer.Add(std::make_shared<const WaveSound>(std::move(*sound)));
    if (id != 0 && onEnd)
        m_notices[id] = std::move(onEnd);
    return id;
}

bool StreamPlayer::Stop(int id)
{
    std::lock_guard lock(m_mutex);
    m_notices.erase(id);
    return m_mixer.Remove(id);
}

void StreamPlayer::Ended(int id)
{
    std::function<void()> notice;
    {
        std::lock_guard lock(m_mutex);
        const auto it = m_notices.find(id);
        if (it == m_notices.end())
            return;
        notice = std::move(it->second);
        m_notices.erase(it);
    }
    std::weak_ptr<StreamPlayer*> alive = m_alive;
    m_dispatcher.Post([alive, notice = std::move(notice)] {
        if (!alive.expired())
            notice();
    });
}

} // namespace platform::audio
