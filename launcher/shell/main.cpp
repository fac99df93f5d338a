// `Velmora`: the launcher. The toolkit, the program's services with its own
// profile, the sound output, the shell and its full-screen picture frame.

#include <wx/app.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "launcher/campaignscreens/BriefingScreen.h"
#include "launcher/campaignscreens/CampaignHistoryScreen.h"
#include "launcher/campaignscreens/CampaignSelectScreen.h"
#include "launcher/campaignscreens/CampaignStatusScreen.h"
#include "launcher/campaignscreens/CommandReviewScreen.h"
#include "launcher/campaignscreens/FateScreen.h"
#include "launcher/campaignscreens/NewCampaignScreen.h"
#include "launcher/randommap/RandomMapScreen.h"
#include "launcher/shell/LauncherScreens.h"
#include "launcher/shell/LauncherShell.h"
#include "platform/audio/StreamPlayer.h"
#include "platform/audio/sdl/SdlAudioDevice.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/wx/App.h"
#include "platform/wx/PictureFrame.h"
#include "platform/wx/WxServices.h"

namespace {

// Set only once OnInit runs, which is how main tells whether the toolkit started at all.
bool g_toolkitStarted = false;

// The launcher's resources: $VELMORA_RESOURCE_DIR, else resources/velmora of
// the data folder it runs in.
std::filesystem::path ResourceFolder()
{
    // A set, non-empty variable wins; otherwise the path is made absolute against the current
    // directory at the time of the call.
    if (const char* dir = std::getenv("VELMORA_RESOURCE_DIR"); dir && *dir)
        return dir;
    return std::filesystem::absolute(std::filesystem::path("resources") / "velmora");
}

class VelmoraApp final : public platform::wx::App {
public:
    bool OnInit() override
    {
        g_toolkitStarted = true;
        // Ended from outside: at once, with the profile written.
        platform::wx::CatchTerminationSignals([this](int) {
            // A signal that arrives before the services exist flushes nothing.
            if (m_services)
                m_services->profile.Flush();
        });
        std::string commandLine;
        // The arguments after the program name are joined with single spaces, converted as UTF-8,
        // so the arguments "a b" and "c" both end up as "a b c".
        for (int i = 1; i < argc; ++i) {
            if (i > 1)
                commandLine.push_back(' ');
            commandLine.append(argv[i].ToStdString(wxConvUTF8));
        }
        // The services are rooted at the current directory and use the audio device member, which
        // is declared before the player and the shell that depend on it.
        m_services = std::make_unique<platform::wx::WxServices>(std::filesystem::current_path(), "Velmora", m_audio);
        m_services->assets.SetReporter([this](const std::string& text, const std::string& caption) {
            m_services->boxes.Show(text, caption, platform::ui::kBoxOk, false);
        });
        m_services->dialogs.SetTemplateFolder(ResourceFolder() / "dialogs");
        // The player needs the services' audio and dispatcher, so it is made after them.
        m_player = std::make_unique<platform::audio::StreamPlayer>(m_services->Get().audio, m_services->dispatcher);

        // The shell takes the services and the player; every screen is registered before Start
        // runs.
        m_shell = std::make_unique<LauncherShell>(m_services->Get(), *m_player);
        RegisterLauncherScreens(*m_shell);
        m_shell->RegisterScreen(RandomMapScreen::kId, std::make_unique<RandomMapScreen>(*m_shell));
        m_shell->RegisterScreen(CampaignSelectScreen::kId, std::make_unique<CampaignSelectScreen>(*m_shell));
        m_shell->RegisterScreen(NewCampaignScreen::kId, std::make_unique<NewCampaignScreen>(*m_shell));
        m_shell->RegisterScreen(CampaignStatusScreen::kId, std::make_unique<CampaignStatusScreen>(*m_shell));
        m_shell->RegisterScreen(BriefingScreen::kId, std::make_unique<BriefingScreen>(*m_shell));
        m_shell->RegisterScreen(CampaignHistoryScreen::kId, std::make_unique<CampaignHistoryScreen>(*m_shell));
        m_shell->RegisterScreen(CommandReviewScreen::kId, std::make_unique<CommandReviewScreen>(*m_shell));
        m_shell->RegisterScreen(FateScreen::kId, std::make_unique<FateScreen>(*m_shell));
        m_shell->Start(commandLine);
        // The frame's size is the shell's fixed width and height; as a top-level window it is
        // owned by the toolkit, not by this object.
        auto* frame = new platform::wx::PictureFrame(
            *m_shell, m_services->Get(), { LauncherShell::kWidth, LauncherShell::kHeight });
        // Returning false stops the application from starting.
        if (!frame->CreateFrame("Brindlewick"))
            return false;
        frame->SetIconPicture("velmoraicon.bmp");
        SetTopWindow(frame);
        frame->Show();
        frame->SetFocus();
        return true;
    }

    int OnExit() override
    {
        // The shell goes first because it holds a reference to the player; both are gone before
        // the base class's exit runs.
        m_shell.reset();
        m_player.reset();
        return platform::wx::App::OnExit();
    }

private:
    std::unique_ptr<platform::wx::WxServices> m_services;
    platform::audio::SdlAudioDevice m_audio;
    std::unique_ptr<platform::audio::StreamPlayer> m_player;
    std::unique_ptr<LauncherShell> m_shell;
};

} // namespace

// Registers the factory, so wxEntry creates a VelmoraApp.
const wxAppInitializer g_appMaker(platform::wx::MakeApp<VelmoraApp>);

int main(int argc, char** argv)
{
    platform::wx::PrepareToolkitEnvironment();
    const int code = wxEntry(argc, argv);
    // If OnInit never ran, the toolkit is taken to have found no display, and main exits with 1
    // whatever wxEntry returned.
    if (!g_toolkitStarted) {
        std::fprintf(stderr, "Velmora: no display to show the launcher on (is DISPLAY set?)\n");
        return 1;
    }
    return code;
}
