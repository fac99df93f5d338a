// Network play's battle file: the writer's side and the battle as text, the
// byte rule that keeps raw data out, and refusals that leave the battle, its
// side, path and modified flag as they were.

#include <sstream>
#include <string>

#include "model/Scramble.h"
#include "platform/ui/MessageBoxes.h"
#include "tests/frame/ModeFrame.h"

using namespace platform::ui;

namespace {

// Fixture for the battle-file tests: StartHost puts the demo battle in modem-host mode on a chosen
// side, and `sent` records each message the frame sends so a test can check what reached the other
// players.
class NetworkBattleFileTest : public ModeFrameFixture {
protected:
    // The demo battle in modem-host mode, as side `side`, with a sink for
    // what the frame sends.
    ModeFrame& StartHost(int side)
    {
        ModeFrame& frame = StartModeDemo();
        frame.SetMode(CSpecialFrame::kModemHost);
        frame.SetLocalSide(side);
        frame.SetMessageSink(&sent);
        return frame;
    }
    // Writes the battle through WriteBattle and returns the text; tests compare this text before
    // and after an open to see whether any part of the battle changed.
    static std::string BattleText(ModeFrame& frame)
    {
        std::ostringstream out;
        EXPECT_TRUE(frame.Game().WriteBattle(out));
        return out.str();
    }
    // Opens the file through the File menu's Open, answering No to the save
    // question; true when no read error was shown.
    bool Open(ModeFrame& frame, const std::string& name, bool refused)
    {
        // A modified frame asks whether to save before opening, so a No is queued first; for a
        // refused file an OK is queued next for the read-error box.
        if (frame.IsModified())
            services.boxes.Answer(kAnswerNo);
        if (refused)
            services.boxes.Answer(kAnswerOk);
        // Only boxes shown after this count belong to this open, so the scan below ignores earlier
        // ones.
        const std::size_t before = services.boxes.shown.size();
        services.fileDialogs.Choose(dir.Path(name).string());
        frame.OnFileOpen();
        // Fails when a queued answer went unused, such as a save question or error box that never
        // appeared.
        EXPECT_TRUE(services.boxes.AllAnswered());
        for (std::size_t i = before; i < services.boxes.shown.size(); ++i)
            if (services.boxes.shown[i].caption == "File Read Error")
                return false;
        return true;
    }
    MessageRecorder sent;
};

TEST_F(NetworkBattleFileTest, RoundTripCarriesTheWritersSideAndTheBattle)
{
    ModeFrame& writer = StartHost(1);
    const std::string battle = BattleText(writer);
    std::ostringstream out;
    // The file is the writer's side alone on the first line, then the battle exactly as
    // WriteBattle gives it: side 1 yields "1\n" followed by the battle.
    ASSERT_TRUE(writer.WriteEncryptedBattle(out));
    EXPECT_EQ(out.str(), "1\n" + battle);
    dir.Write("net.btx", out.str());

    ModeFrame& reader = StartHost(0);
    // Marked modified so the open must ask the save question and then clear the flag.
    reader.SetModified(true);
    ASSERT_TRUE(Open(reader, "net.btx", false));
    EXPECT_EQ(reader.GetLocalSide(), 1);
    EXPECT_EQ(BattleText(reader), battle);
    EXPECT_EQ(reader.GetPathName(), dir.Path("net.btx").string());
    EXPECT_FALSE(reader.IsModified());
    // The host hands the opened battle to the other players.
    ASSERT_FALSE(sent.messages.empty());
    EXPECT_EQ(sent.messages.back().substr(0, 3), "s1\n");
}

TEST_F(NetworkBattleFileTest, PrintableRuleAsATableOfBytes)
{
    // Bytes below 0x20 are refused except tab through carriage return (0x09 to 0x0d), 0x7f is
    // refused, and every byte from 0x80 up passes, so accented text is kept.
    const struct {
        unsigned char byte;
        bool accepted;
    } cases[] = { { 0x00, false }, { 0x01, false }, { 0x08, false }, { '\t', true }, { '\n', true }, { 0x0b, true },
        { 0x0c, true }, { '\r', true }, { 0x0e, false }, { 0x1b, false }, { 0x1f, false }, { ' ', true }, { 'A', true },
        { '~', true }, { 0x7f, false }, { 0x80, true }, { 0xe9, true }, { 0xff, true } };
    for (const auto& c : cases) {
        // The byte sits between two letters so it is checked mid-text, not at either end.
        const char text[] = { 'a', static_cast<char>(c.byte), 'b' };
        EXPECT_EQ(CSpecialFrame::IsPrintableText(text, 3), c.accepted) << int(c.byte);
    }
    // Only the counted bytes are walked.
    EXPECT_TRUE(CSpecialFrame::IsPrintableText("ab\0\1", 2));
    EXPECT_TRUE(CSpecialFrame::IsPrintableText("", 0));
}

TEST_F(NetworkBattleFileTest, RefusedFilesLeaveEverythingAsItWas)
{
    ModeFrame& frame = StartHost(0);
    const std::string battle = BattleText(frame);
    std::string outside = battle;
    // A map named outside the data folder.
    const std::string mapName = frame.Game().m_mapFileName.str();
    // The map's file name is found in its scrambled form followed by " \n", the way the battle
    // text stores it.
    const std::size_t map = outside.find(ScrambleLine(mapName) + " \n");
    ASSERT_NE(map, std::string::npos);
    // Only the scrambled name's length is replaced, so the " \n" after it stays and only the name
    // gains "../".
    outside.replace(map, ScrambleLine(mapName).size(), ScrambleLine("../" + mapName));
    const struct {
        const char* name;
        std::string content;
    } cases[] = {
        { "side 2", "2\n" + battle },
        { "side -1", "-1\n" + battle },
        { "no side", "\n" + battle },
        { "letters", "a\n" + battle },
        { "side and more", "1 1\n" + battle },
        { "side only", "1" },
        { "empty", "" },
        { "raw bytes", std::string("1\n\x01\x02\x03\xff", 6) },
        { "NUL in the battle", "1\n" + battle.substr(0, 20) + std::string(1, '\0') + battle.substr(20) },
        { "unreadable battle", "1\n10\nA title\n1 2 3\n" },
        { "cut battle", "1\n" + battle.substr(0, battle.size() / 2) },
        { "map outside the folder", "1\n" + outside },
        { "over the size cap", "1\n" + battle + std::string(CSpecialFrame::kMaxBattleFileBytes, ' ') },
    };
    // Set before the loop so each case can check that a refused open kept this path.
    frame.SetPathName(dir.Path("kept.btx").string());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dir.Write("refused.btx", c.content);
        // Set again each round so the save question is asked and the flag can be seen unchanged
        // afterwards.
        frame.SetModified(true);
        services.boxes.shown.clear();
        sent.messages.clear();
        EXPECT_FALSE(Open(frame, "refused.btx", true));
        ASSERT_FALSE(services.boxes.shown.empty());
        // The first 19 characters of the box text are "Error reading file" and its newline; the
        // rest is not compared.
        EXPECT_EQ(services.boxes.shown.back().text.substr(0, 19), "Error reading file\n");
        EXPECT_EQ(BattleText(frame), battle);
        EXPECT_EQ(frame.GetLocalSide(), 0);
        EXPECT_EQ(frame.GetPathName(), dir.Path("kept.btx").string());
        EXPECT_TRUE(frame.IsModified());
        EXPECT_TRUE(sent.messages.empty());
    }
    EXPECT_TRUE(services.boxes.AllAnswered());
}

TEST_F(NetworkBattleFileTest, AccentedTitleReopens)
{
    ModeFrame& frame = StartHost(0);
    std::string battle = BattleText(frame);
    // The title is the second line.
    const std::size_t start = battle.find('\n') + 1;
    // The second line is replaced with a title holding the single bytes 0xe9 and 0xe0, which the
    // printable rule accepts.
    battle.replace(start, battle.find('\n', start) - start, "Bataille de l\xe9glise \xe0 Orvette");
    dir.Write("accent.btx", "0\n" + battle);
    ASSERT_TRUE(Open(frame, "accent.btx", false));
    EXPECT_EQ(BattleText(frame), battle);
    services.boxes.shown.clear();
    std::ostringstream out;
    ASSERT_TRUE(frame.WriteEncryptedBattle(out));
    // Writing the reopened battle gives back exactly the bytes that were read, with side 0 on the
    // first line.
    EXPECT_EQ(out.str(), "0\n" + battle);
}

} // namespace
