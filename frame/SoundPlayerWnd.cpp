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
        // Said once the window it belongs to is on the screen, centred over
        // it, rather than in a corner while the window is still being made.
        ui::MessageBoxes& boxes = m_services.boxes;
        m_services.dispatcher.Post([&boxes] { boxes.Show(kNoDevice, kCaption, ui::kBoxOk); });
        return;
    }
    // Refill errors come to the GUI thread; the sound is already dropped.
    m_player->SetErrorHandler([this](const std::string& text) { m_services.boxes.Show(text, kCaption, ui::kBoxOk); });
}

int CSoundPlayerWnd::PlaySound(const std::filesystem::path& path, std::function<void()> notice)
{
    if (!m_player)
        return 0;
    if (notice)
        notice = [guard = m_guard, notice = std::move(notice)] {
            ui::HandlerScope scope(guard);
            notice();
        };
    return m_player->Play(path, std::move(notice));
}

bool CSoundPlayerWnd::StopSound(int id) { return m_player && m_player->Stop(id); }
