/*
 * Holds one file name as the open file and one playing handle; a handle of 0 means nothing is
 * playing.
 */
#include "launcher/shell/MciAudioPlayer.h"

#include <filesystem>

int MciAudioPlayer::Open(const std::string& file)
{
    Close();
    std::error_code ec;
    // The error_code form keeps a bad path from throwing; it just fails.
    if (file.empty() || !std::filesystem::is_regular_file(file, ec))
        return kCannotOpen;
    m_file = file;
    return 0;
}

bool MciAudioPlayer::Play(std::function<void()> onEnd)
{
    if (!IsOpen())
        return false;
    // Only one play at a time: the earlier handle is stopped first.
    if (m_playing != 0)
        m_player.Stop(m_playing);
    m_playing = m_player.Play(m_file, std::move(onEnd));
    return m_playing != 0;
}

void MciAudioPlayer::Stop()
{
    if (m_playing != 0)
        m_player.Stop(m_playing);
    m_playing = 0;
}

void MciAudioPlayer::Close()
{
    Stop();
    // Clearing the name is what makes IsOpen false.
    m_file.clear();
}
