/*
 * Shows one picture over the whole screen with an optional caption, and closes on its sound's end,
 * a delay timer, a click or a key. OnInitDialog cancels at once when the picture did not load,
 * else covers the screen and paints. Only the first Paint starts the sound or, when none plays,
 * the timer; m_sound and m_timer record which of them OnDestroy must stop.
 */
#include "frame/PictureDialog.h"

#include "frame/Pacing.h"
#include "mapview/BitmapSurface.h"
#include "mapview/graphics/FontObjects.h"
#include "platform/gfx/Canvas.h"

using namespace platform;

CPictureDialog::CPictureDialog(
    Services& services, std::string wave, std::string picture, CSoundPlayerWnd* player, int delayMs)
    : Dialog("BlankDialog")
    , m_wave(std::move(wave))
    , m_pictureName(std::move(picture))
    , m_player(player)
    , m_delayMs(delayMs)
    , m_image(std::make_unique<BitmapSurface>(services.assets, m_pictureName))
    , m_font(CreateFontObject("Times Roman", 18, 700))
{
}

CPictureDialog::~CPictureDialog() = default;

void CPictureDialog::OnInitDialog()
{
    if (!m_image->IsLoaded()) {
        OnCancel();
        return;
    }
    Controls()->CoverScreen();
    Paint();
}

void CPictureDialog::Paint()
{
    const Rect client = Controls()->ScreenRect();
    // At least 1 x 1, even for an empty screen rect.
    m_picture = gfx::Surface(std::max(1, client.Width()), std::max(1, client.Height()), 0x000000);
    gfx::Canvas canvas(m_picture);
    // A 640 x 480 picture on a 1024 x 768 screen goes at (192, 144); a picture larger than the
    // screen gets negative offsets.
    const Point at { (client.Width() - m_image->Width()) / 2, (client.Height() - m_image->Surface().Height()) / 2 };
    canvas.DrawSurface(at, m_image->Surface(), Rect::FromSize({ m_image->Width(), m_image->Surface().Height() }));
    if (!m_caption.empty() && m_font) {
        const Size text = m_font->Extent(m_caption);
        // The white box is 10 pixels wider than the text and half again its height, centred on the
        // text's baseline point three quarters down: text 100 x 20 gives a 110 x 30 box.
        const int width = text.width + 10;
        const int height = text.height * 3 / 2;
        const Point middle { client.Width() / 2, client.Height() * 3 / 4 };
        canvas.FillRect({ middle.x - width / 2, middle.y - height / 2, middle.x - width / 2 + width,
                            middle.y - height / 2 + height },
            0xFFFFFF);
        canvas.SetFont(m_font.get());
        canvas.SetTransparentText(true);
        canvas.SetTextColour(0x000000);
        canvas.SetTextAlign(gfx::HAlign::Centre, gfx::VAlign::Baseline);
        canvas.TextOut(middle, m_caption);
    }
    Controls()->ShowSurface(kArea, m_picture);
    if (!m_firstPaint)
        return;
    m_firstPaint = false;
    // The sound's end closes the page; one that does not play leaves it to
    // the timer, else the page would wait for a notice that never comes.
    if (!m_wave.empty() && m_player)
        m_sound = m_player->PlaySound(m_wave, [this] { OnSoundEnd(); });
    // A sound id of 0 means no sound plays, whether there was no wave, no player, or PlaySound
    // gave 0.
    if (m_sound == 0 && m_delayMs > 0) {
        Controls()->StartTimer(kDelayTimer, ReadingTimeMs(m_delayMs));
        m_timer = true;
    }
}

void CPictureDialog::OnSoundEnd()
{
    // Cleared first so OnDestroy does not stop a sound that has already ended.
    m_sound = 0;
    if (IsRunning())
        OnCancel();
}

void CPictureDialog::OnSurfaceMouse(int /*id*/, const MouseEvent& event)
{
    if (event.kind == MouseKind::LeftDown)
        OnOk();
}

bool CPictureDialog::OnSurfaceKey(const KeyEvent& event)
{
    if (event.kind != KeyKind::Down)
        return false;
    OnOk();
    return true;
}

void CPictureDialog::OnTimer(int id)
{
    if (id == kDelayTimer)
        OnCancel();
}

void CPictureDialog::OnDestroy()
{
    if (m_sound != 0) {
        m_player->StopSound(m_sound);
        m_sound = 0;
    } else if (m_timer && Controls()) {
        Controls()->StopTimer(kDelayTimer);
    }
    m_timer = false;
}
