#include "platform/testing/HeadlessServices.h"

#include <algorithm>

#include "platform/gfx/Bmp.h"

namespace platform::testing {

HeadlessServices::HeadlessServices()
    : HeadlessServices(std::filesystem::current_path())
{
}

HeadlessServices::HeadlessServices(std::filesystem::path workingFolder)
    : assets(std::move(workingFolder))
    , m_services { clock, timers, dispatcher, pump, keys, cursors, screen, assets, profile, processes, boxes,
        fileDialogs, dialogs, windows, help, audio, network, inputHold }
{
    // A picture's waits run what the loop would: posted tasks and due timers.
    inputHold.SetWait([this](int ms) { return pump.WaitFor(ms); });
    keyboard.post = [this](std::function<void()> task) { dispatcher.Post(std::move(task)); };
    boxes.keyboard = &keyboard;
    fileDialogs.keyboard = &keyboard;
    dialogs.keyboard = &keyboard;
    assets.SetReporter([this](const std::string& text, const std::string& caption) {
        reports.push_back({ text, caption });
    });
    // A process on headless services (a test program, a render) opens window
    // after window over the same pictures: each is read once.
    gfx::KeepPicturesRead(true);
}

void HeadlessServices::Pump()
{
    while (dispatcher.RunPending() + timers.FireDue() > 0) { }
}

void HeadlessServices::AdvanceMs(std::int64_t ms)
{
    const std::int64_t end = clock.NowMs() + ms;
    Pump();
    while (true) {
        const auto next = timers.NextDue();
        if (!next || *next > end)
            break;
        clock.SetNowMs(std::max(*next, clock.NowMs()));
        Pump();
    }
    clock.SetNowMs(end);
    Pump();
}

} // namespace platform::testing
