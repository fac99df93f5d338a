/*
 * Fills the service bundle from its own members: each constructor binds the Services references to
 * the member objects, then sets failure reporting for assets and the wait used by the input hold.
 * The two-argument constructor delegates with the silent audio device.
 */
#include "platform/wx/WxServices.h"

#include <wx/msgdlg.h>

#include "platform/wx/FocusReturn.h"

namespace platform::wx {

namespace {

    void ShowFailure(const std::string& text, const std::string& caption)
    {
        // The FocusReturn lives exactly as long as the modal message box.
        const FocusReturn keyboard;
        wxMessageBox(wxString::FromUTF8(text), wxString::FromUTF8(caption), wxOK | wxICON_EXCLAMATION);
    }

} // namespace

// m_services is declared after every member it refers to, so all of them are constructed before it
// binds them.
WxServices::WxServices()
    : profile("vl")
    , m_services { clock, timers, dispatcher, pump, keys, cursors, screen, assets, profile, processes, boxes,
        fileDialogs, dialogs, windows, help, silence, network, inputHold }
{
    assets.SetReporter(ShowFailure);
    // The hold waits through the event pump; the lambda captures this, which is safe because the
    // hold is a member of the same object.
    inputHold.SetWait([this](int ms) { return pump.WaitFor(ms); });
}

WxServices::WxServices(std::filesystem::path workingFolder, const std::string& program)
    : WxServices(std::move(workingFolder), program, silence)
{
}

WxServices::WxServices(std::filesystem::path workingFolder, const std::string& program, audio::AudioDevice& output)
    : assets(std::move(workingFolder))
    , profile(program)
    , m_services { clock, timers, dispatcher, pump, keys, cursors, screen, assets, profile, processes, boxes,
        fileDialogs, dialogs, windows, help, output, network, inputHold }
{
    assets.SetReporter(ShowFailure);
    inputHold.SetWait([this](int ms) { return pump.WaitFor(ms); });
}

} // namespace platform::wx
