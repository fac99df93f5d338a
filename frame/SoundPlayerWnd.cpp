/*
 * Wraps the platform stream player. Create builds it from the ring and refill seconds given at
 * construction, and notes a missing output so SayWhenSilent can show one box later. PlaySound
 * wraps each end notice in a handler scope of the guard Create received. Before Create, PlaySound
 * returns 0 and StopSound false.
 */
#include "frame/SoundPlayerWnd.h"

#include "platform/ui/MessageBoxes.h"

using namespace platform;

CSoundPlayerWnd::CSoundPlayerWnd(Services& services, int seconds, int period)
    : m_services(services)
{
    m_settings.ringSeconds = seconds;
    m_settings.refillSeconds = period;
}

CSoundPlayerWnd::~CSoundPlayerWnd() = default;

void CSoundPlayerWnd::Create(ui::HandlerGuard* guard)
{
    m_guard = guard;
    m_player = std::make_unique<audio::StreamPlayer>(m_services.audio, m_services.dispatcher, m_settings);
    if (!m_player->HasOutput()) {
        m_silenceUnsaid = true;
        return;
    }
    // Refill errors come to the GUI thread; the sound is already dropped.
    m_player->SetErrorHandler([this](const std::string& text) { m_services.boxes.Show(text, kCaption, ui::kBoxOk); });
}

void CSoundPlayerWnd::SayWhenSilent()
{
    // Cleared before the box, so any later call shows nothing.
    if (!m_silenceUnsaid)
        return;
    m_silenceUnsaid = false;
    m_services.boxes.Show(kNoDevice, kCaption, ui::kBoxOk);
}

int CSoundPlayerWnd::PlaySound(const std::filesystem::path& path, std::function<void()> notice)
{
    if (!m_player)
        return 0;
    // An empty notice stays empty; a non-empty one is wrapped and captures the guard as it is at
    // this call.
    if (notice)
        notice = [guard = m_guard, notice = std::move(notice)] {
            ui::HandlerScope scope(guard);
            notice();
        };
    return m_player->Play(path, std::move(notice));
}

bool CSoundPlayerWnd::StopSound(int id) { return m_player && m_player->Stop(id); }
