// A play-by-e-mail game between two frames, each in its own data folder,
// carried only by the battle files: passwords asked once per side, the
// other side's moves offered as a replay, control passing each turn.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "platform/ui/Dialog.h"
#include "platform/ui/MessageBoxes.h"
#include "special/KeyDialog.h"
#include "tests/ScopedCurrentDir.h"
#include "tests/frame/ModeFrame.h"

using namespace platform::ui;

namespace {

constexpr int kNextPhase = 201;

class PemGameTest : public ModeFrameFixture {
protected:
    struct Player {
        ModeFrame* frame = nullptr;
        platform::testing::HeadlessFrameHost* host = nullptr;
        std::filesystem::path folder;
        std::string password;
        bool saved = false;
    };

    int KeyDialogs() const
    {
        return static_cast<int>(std::count(services.dialogs.shown.begin(), services.dialogs.shown.end(), "KeyDialog"));
    }
    // The key typed into the Key Dialog, which names the side it is for.
    void TypeKey(const std::string& key, int side)
    {
        services.dialogs.Script("KeyDialog", [key, side](Dialog& d, auto& controls) {
            EXPECT_EQ(controls.GetText(CKeyDialog::kSideLabel), side == 1 ? "Side: Soviet Bloc" : "Side: NATO");
            controls.Type(CKeyDialog::kKeyEdit, key);
            d.OnOk();
            return 0;
        });
    }
    static std::string FileText(const std::filesystem::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    static std::string BattleText(ModeFrame& frame)
    {
        std::ostringstream out;
        EXPECT_TRUE(frame.Game().WriteBattle(out));
        return out.str();
    }

    // The player's phases until his turn ends with the battle saved.
    void PlayTurn(Player& p)
    {
        ScopedCurrentDir here(p.folder);
        ModeFrame& frame = *p.frame;
        ASSERT_TRUE(frame.IsLocalInControl());
        const int asked = KeyDialogs();
        if (!p.saved) {
            TypeKey(p.password, frame.GetLocalSide());
            if (frame.GetPathName().empty())
                services.fileDialogs.Choose((p.folder / "battle.bte").string());
        }
        const std::size_t boxes = services.boxes.shown.size();
        for (int phase = 0; phase < 12 && frame.IsLocalInControl(); ++phase) {
            const std::size_t dialogs = services.dialogs.shown.size();
            ASSERT_TRUE(p.host->Command(kNextPhase));
            services.Pump();
            if (frame.IsLocalInControl())
                continue;
            // The Next that hands over: the other side's phase start (its
            // report, its phase box) is not this player's to see.
            for (std::size_t i = dialogs; i < services.dialogs.shown.size(); ++i)
                EXPECT_TRUE(services.dialogs.shown[i] != "CommandDialog" && services.dialogs.shown[i] != "BlankDialog")
                    << services.dialogs.shown[i];
        }
        ASSERT_FALSE(frame.IsLocalInControl());
        // Which file to send, and where it is.
        int ready = 0;
        for (std::size_t i = boxes; i < services.boxes.shown.size(); ++i)
            if (services.boxes.shown[i].text.rfind("Battle file is ready", 0) == 0) {
                ++ready;
                EXPECT_EQ(services.boxes.shown[i].text,
                    "Battle file is ready to be E-Mailed to your opponent\n\nFile: battle.bte\nFolder: "
                        + p.folder.string());
            }
        EXPECT_EQ(ready, 1);
        EXPECT_EQ(KeyDialogs() - asked, p.saved ? 0 : 1);
        p.saved = true;
        EXPECT_FALSE(frame.IsModified());
        EXPECT_EQ(FileText(frame.GetPathName()).find("----- PEM Header -----\n"), 0u);
    }

    // The other player's file opened, its replay watched to the end.
    void TakeTurn(Player& from, Player& p)
    {
        std::filesystem::copy_file(
            from.folder / "battle.bte", p.folder / "battle.bte", std::filesystem::copy_options::overwrite_existing);
        ScopedCurrentDir here(p.folder);
        ModeFrame& frame = *p.frame;
        frame.SetModified(false);
        const int asked = KeyDialogs();
        if (p.saved)
            TypeKey(p.password, 1 - from.frame->GetLocalSide());
        services.boxes.Answer(kAnswerYes);
        services.fileDialogs.Choose((p.folder / "battle.bte").string());
        const std::size_t boxes = services.boxes.shown.size();
        frame.OnFileOpen();
        EXPECT_EQ(KeyDialogs() - asked, p.saved ? 1 : 0);
        ASSERT_GT(services.boxes.shown.size(), boxes);
        EXPECT_EQ(services.boxes.shown[boxes].text, "Do you want to see the battle replay?");
        for (int step = 0; step < 100000 && frame.IsReplaying(); ++step)
            frame.OnTimer(CSpecialFrame::kReplayTimer);
        EXPECT_FALSE(frame.IsReplaying());
        // The state taken is the other player's battle byte for byte.
        EXPECT_EQ(FileText(p.folder / "pbemail.xxx"), BattleText(*from.frame));
        EXPECT_TRUE(frame.IsLocalInControl());
        EXPECT_EQ(FileText(p.folder / "pbemail.yyy").substr(0, 1), "s");
        EXPECT_EQ(frame.GetPathName(), (p.folder / "battle.bte").string());
    }
};

TEST_F(PemGameTest, TwoFramesPlayTurnsThroughTheFilesAlone)
{
    // Arrivals are left off the map for later, as a player may.
    services.dialogs.ScriptEvery("ArrivedDialog", [](Dialog& d, auto&) {
        d.OnCancel();
        return 0;
    });
    // Player A: the demo battle, play by e-mail switched on.
    ModeFrame& a = StartModeDemo();
    a.SetModified(false);
    ASSERT_TRUE(host->Command(1003));
    Player playerA { &a, host.get(), dir.Path(), "Alpha", false };

    // Player B: a frame of its own in a folder of its own.
    TempDir other;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        if (entry.is_regular_file() && entry.path().filename().string().rfind("pbemail", 0) != 0)
            std::filesystem::copy_file(entry.path(), other.Path() / entry.path().filename());
    std::unique_ptr<ModeFrame> b;
    std::unique_ptr<platform::testing::HeadlessFrameHost> hostB;
    {
        ScopedCurrentDir here(other.Path());
        b = std::make_unique<ModeFrame>(services.Get(), Resources(), CommandLine {});
        hostB = std::make_unique<platform::testing::HeadlessFrameHost>(*b, services.Get());
        ASSERT_TRUE(hostB->Create());
        ASSERT_TRUE(hostB->Command(1003));
        ASSERT_EQ(b->GetSpecialMode(), CSpecialFrame::kPbem);
    }
    Player playerB { b.get(), hostB.get(), other.Path(), "Bravo", false };

    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        PlayTurn(playerA);
        TakeTurn(playerA, playerB);
        EXPECT_EQ(b->GetLocalSide(), 1 - a.GetLocalSide());
        PlayTurn(playerB);
        TakeTurn(playerB, playerA);
    }
    EXPECT_EQ(a.GetSidePassword(a.GetLocalSide()), "Alpha");
    EXPECT_EQ(b->GetSidePassword(b->GetLocalSide()), "Bravo");
    for (const std::string& failure : services.dialogs.failures)
        ADD_FAILURE() << failure;
    hostB.reset();
    b.reset();
}

} // namespace
