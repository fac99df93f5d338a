// One repaint of a busy launcher screen shown at twice its size (a 1280 x
// 1024 screen): the backdrop, 20 buttons and their faces keyed, 16 lines of
// text over the copy, the copy scaled onto the screen. Goal: under 2 ms.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "launcher/shell/Blitters.h"
#include "launcher/shell/ImageButton.h"
#include "launcher/shell/LauncherOverlay.h"
#include "launcher/shell/LauncherShell.h"
#include "platform/audio/NullAudioDevice.h"
#include "platform/audio/StreamPlayer.h"
#include "platform/gfx/Bmp.h"
#include "platform/testing/HeadlessPictureHost.h"
#include "platform/testing/HeadlessServices.h"
#include "tests/TempDir.h"

using namespace platform;

namespace {

// A backdrop of bands, and a sheet of round-cornered button faces on black
// (transparent), as the menu screens have.
Image16 Pattern(int width, int height, bool faces)
{
    Image16 image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const bool hole = faces && ((x % 97 < 3 || x % 97 > 93) && (y % 27 < 3 || y % 27 > 23));
            if (!hole)
                image.Surface().SetPixel(x, y,
                    Widen16(MakeColour16(std::uint16_t(40 + (x * 3 + y) % 200), std::uint16_t(60 + y % 150),
                        std::uint16_t(30 + x % 180))));
        }
    return image;
}

class BusyScreen final : public LauncherScreen {
public:
    BusyScreen()
        : m_backdrop(Pattern(640, 480, false))
        , m_sheet(Pattern(388, 108, true))
    {
        for (int i = 0; i < 20; ++i) {
            auto button = std::make_unique<ImageButton>(20 + (i % 5) * 120, 40 + (i / 5) * 40, 97, 27);
            button->CopyFace(0, m_sheet, (i % 4) * 97, 0);
            button->CopyFace(1, m_sheet, (i % 4) * 97, 27);
            button->SetState(i % 3 == 0 ? 1 : 0);
            m_buttons.push_back(std::move(button));
        }
    }
    void OnPaint(gfx::Surface& back) override
    {
        BlitToTarget(back, 0, 0, m_backdrop, 0, 0, 640, 480);
        for (const auto& button : m_buttons)
            button->Draw(back);
    }
    void OnOverlay(LauncherOverlay& overlay) override
    {
        for (int line = 0; line < 16; ++line)
            overlay.DrawTextLine(40, 210 + line * 16,
                "Line " + std::to_string(line) + ": 2nd Battalion, 41st Rifle Regiment", 0xFFFFFF,
                { 36, 206, 604, 470 });
    }
    bool OnTimer() override { return true; }

private:
    Image16 m_backdrop;
    Image16 m_sheet;
    std::vector<std::unique_ptr<ImageButton>> m_buttons;
};

void BM_LauncherRepaintAtTwice(benchmark::State& state)
{
    TempDir dir("vl-bench-");
    gfx::WriteBmpFile(dir.Path("IDB_FONT.bmp"), gfx::Surface(256, 256, 0));
    testing::HeadlessServices services(dir.Path());
    audio::NullAudioDevice device;
    audio::StreamPlayer player(device, services.dispatcher);
    LauncherShell shell(services, player);
    shell.RegisterScreen(0, std::make_unique<BusyScreen>());
    shell.Start("-i");
    testing::HeadlessPictureHost host(shell, services, { 640, 480 }, { 1280, 1024 });
    host.Create();
    for (auto _ : state)
        shell.OnTimer(LauncherShell::kTimerId); // the screen changed: one repaint
    benchmark::DoNotOptimize(host.ScreenSurface().GetPixel(640, 512));
    state.counters["paints"] = shell.PaintCount();
}
BENCHMARK(BM_LauncherRepaintAtTwice)->Unit(benchmark::kMillisecond);

} // namespace
