#pragma once
// A picture over the whole screen ("BlankDialog" painted black with the
// picture centred and an optional caption box at three quarters of its
// height), with its sound: the sound's end or, without one, the delay timer
// closes it with Cancel; a click or a key with OK. Closing stops its sound or
// its timer. The end-of-battle screen.

#include <memory>
#include <string>

#include "frame/SoundPlayerWnd.h"
#include "platform/core/Services.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/Surface.h"
#include "platform/ui/Dialog.h"

class BitmapSurface;

class CPictureDialog : public platform::ui::Dialog {
public:
    static constexpr int kArea = 1000;
    static constexpr int kDelayTimer = 1;

    // `wave` may be empty; a `delayMs` of 0 sets no timer.
    CPictureDialog(
        platform::Services& services, std::string wave, std::string picture, CSoundPlayerWnd* player, int delayMs);
    ~CPictureDialog() override;

    void SetCaption(std::string caption) { m_caption = std::move(caption); }

    void OnInitDialog() override;
    void OnSurfaceMouse(int id, const platform::MouseEvent& event) override;
    bool OnSurfaceKey(const platform::KeyEvent& event) override;
    void OnTimer(int id) override;
    void OnDestroy() override;

    const std::string& Wave() const { return m_wave; }
    const std::string& PictureName() const { return m_pictureName; }
    int SoundId() const { return m_sound; }
    bool IsTimerStarted() const { return m_timer; }
    const platform::gfx::Surface& Picture() const { return m_picture; }

private:
    void Paint();
    // The sound ended.
    void OnSoundEnd();

    std::string m_wave;
    std::string m_pictureName;
    CSoundPlayerWnd* m_player;
    int m_delayMs;
    std::string m_caption;
    bool m_firstPaint = true;
    int m_sound = 0;
    bool m_timer = false;
    std::unique_ptr<BitmapSurface> m_image;
    std::unique_ptr<platform::gfx::Font> m_font;
    platform::gfx::Surface m_picture;
};
