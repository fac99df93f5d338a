// The modal dialogs of the start of network play on their templates: the
// values shown when they open and the values read back at OK and Cancel.

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/testing/ScriptedDialogHost.h"
#include "special/ConnectionDialog.h"
#include "special/NetAddressDialog.h"
#include "special/PlayerDialog.h"
#include "special/SessionDialog.h"
#include "special/TimerDialog.h"

using namespace platform::ui;
using Controls = platform::testing::ScriptedDialogHost::Controls;

namespace {

class NetStartDialogsTest : public ::testing::Test {
protected:
    // Points the scripted host at the dialog templates under the resource folder.
    NetStartDialogsTest() { dialogs.SetTemplateFolder(std::filesystem::path(VL_RESOURCE_DIR) / "dialogs"); }
    // The message reads failures.front() only when the expectation fails, that is, only when the
    // list is not empty.
    void TearDown() override { EXPECT_TRUE(dialogs.failures.empty()) << dialogs.failures.front(); }

    platform::testing::ScriptedDialogHost dialogs;
};

TEST_F(NetStartDialogsTest, PlayerDialogShowsTheDefaultNameAndFixesTheBoxInTheHostForm)
{
    // At 100 bytes the name is longer than the 79 bytes kept, so it shows the cut.
    const std::string longName(100, 'n');
    // "é" is two bytes: the 79-byte cut does not split it.
    const std::string accented = std::string(78, 'a') + "\xC3\xA9";
    // In the host form the same-side box opens checked and disabled, so a click leaves it checked.
    // In the caller form it opens unchecked and enabled, and a click checks it. The last case
    // shows that the name and box are still read back after Cancel.
    const struct {
        const char* defaultName;
        bool hostForm;
        const std::string typed; // empty: the default kept
        bool clickBox;
        bool ok;
        std::string name;
        bool sameSide;
    } cases[] = {
        { "Host", true, "", false, true, "Host", true },
        { "Host", true, "Anna", true, true, "Anna", true }, // the click does not uncheck it
        { "Caller", false, "", false, true, "Caller", false },
        { "Caller", false, "Boris", true, true, "Boris", true },
        { "Caller", false, longName, false, true, std::string(79, 'n'), false },
        { "Caller", false, accented, false, true, std::string(78, 'a'), false },
        { "Caller", false, "Cancelled", true, false, "Cancelled", true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed + (c.hostForm ? " host" : " caller"));
        CPlayerDialog dialog(c.defaultName, c.hostForm);
        dialogs.Script("PlayerDialog", [&](Dialog& d, Controls& controls) {
            EXPECT_EQ(controls.Caption(), "Player Dialog");
            EXPECT_EQ(controls.GetText(CPlayerDialog::kNameEdit), c.defaultName);
            EXPECT_EQ(controls.IsChecked(CPlayerDialog::kSameSideCheck), c.hostForm);
            EXPECT_EQ(controls.IsControlEnabled(CPlayerDialog::kSameSideCheck), !c.hostForm);
            if (!c.typed.empty())
                controls.Type(CPlayerDialog::kNameEdit, c.typed);
            if (c.clickBox)
                controls.Click(CPlayerDialog::kSameSideCheck);
            // The script ends the dialog itself, and RunModal reports which button was used.
            c.ok ? d.OnOk() : d.OnCancel();
            return 0;
        });
        EXPECT_EQ(dialogs.RunModal(dialog), c.ok ? kEndOk : kEndCancel);
        // The 79-byte cut applies to the name read back, not to what the edit showed.
        EXPECT_EQ(dialog.GetPlayerName().str(), c.name);
        EXPECT_EQ(dialog.PlaysHostSide(), c.sameSide);
    }
}

// The connection list opens with row 0 selected. The -2 case changes nothing, so OK returns that
// first entry.
TEST_F(NetStartDialogsTest, EntryListsOpenOnTheFirstRowAndGiveTheChosenEntry)
{
    const std::vector<ConnectionEntry> connections {
        { "TCP/IP", 26101, "" },
        { "Modem", 26101, "" },
        { "Serial", 26101, "" },
    };
    // Rows to select before OK: -2 leaves the first; -1 clears the selection.
    const struct {
        int select;
        const char* chosen; // nullptr: none
    } cases[] = { { -2, "TCP/IP" }, { 1, "Modem" }, { 2, "Serial" }, { -1, "Serial" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.select);
        CConnectionDialog dialog;
        dialog.SetConnections(connections);
        dialogs.Script("ConnectionDialog", [&](Dialog& d, Controls& controls) {
            EXPECT_EQ(controls.Caption(), "Connection Dialog");
            EXPECT_EQ(controls.ListCount(CConnectionDialog::kList), 3);
            EXPECT_EQ(controls.ListText(CConnectionDialog::kList, 1), "Modem");
            EXPECT_EQ(controls.GetListSelection(CConnectionDialog::kList), 0);
            // SelectListItem picks a row the way a user would, while SetListSelection(-1) sets the
            // selection directly.
            if (c.select >= 0)
                controls.SelectListItem(CConnectionDialog::kList, c.select);
            else if (c.select == -1)
                controls.SetListSelection(CConnectionDialog::kList, -1);
            d.OnOk();
            return 0;
        });
        EXPECT_EQ(dialogs.RunModal(dialog), kEndOk);
        ASSERT_TRUE(dialog.GetSelectedConnection());
        EXPECT_EQ(dialog.GetSelectedConnection()->name, c.chosen);
    }

    // Sessions show their names; a double click chooses; an empty list gives none.
    CSessionDialog sessions;
    // Reading back instance 9 and port 26102 shows that the whole chosen entry is returned, not
    // only its name.
    sessions.SetSessions({ { 7, String("Demo"), "10.0.0.1", 26101 }, { 9, String("Second"), "10.0.0.2", 26102 } });
    dialogs.Script("SessionDialog", [&](Dialog&, Controls& controls) {
        EXPECT_EQ(controls.Caption(), "Session Dialog");
        EXPECT_EQ(controls.ListText(CSessionDialog::kList, 0), "Demo");
        EXPECT_EQ(controls.GetListSelection(CSessionDialog::kList), 0);
        // The double click alone ends the dialog with OK; the script never calls OnOk.
        controls.DoubleClickListItem(CSessionDialog::kList, 1);
        return 0;
    });
    EXPECT_EQ(dialogs.RunModal(sessions), kEndOk);
    ASSERT_TRUE(sessions.GetSelectedSession());
    EXPECT_EQ(sessions.GetSelectedSession()->instance, 9u);
    EXPECT_EQ(sessions.GetSelectedSession()->port, 26102);

    // With no sessions nothing is selected (-1), and OK then yields no session.
    CSessionDialog empty;
    dialogs.Script("SessionDialog", [&](Dialog& d, Controls& controls) {
        EXPECT_EQ(controls.ListCount(CSessionDialog::kList), 0);
        EXPECT_EQ(controls.GetListSelection(CSessionDialog::kList), -1);
        d.OnOk();
        return 0;
    });
    EXPECT_EQ(dialogs.RunModal(empty), kEndOk);
    EXPECT_FALSE(empty.GetSelectedSession());
}

// The constructor's 25 is shown first. Parsing skips leading spaces, accepts a plus sign and
// ignores trailing text. Anything above 1440, including a number too large for any integer, gives
// 1440, while negatives, words and empty text give 0.
TEST_F(NetStartDialogsTest, TimerMinutesComeFromTheTextHeldToADay)
{
    const struct {
        const char* text;
        int minutes;
    } cases[] = {
        { "5", 5 },
        { "  12 minutes", 12 },
        { "+7", 7 },
        { "0", 0 },
        { "1440", 1440 },
        { "1441", 1440 },
        { "99999999999999999999999", 1440 },
        { "-3", 0 },
        { "ten", 0 },
        { "", 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        CTimerDialog dialog(25);
        dialogs.Script("TimerDialog", [&](Dialog& d, Controls& controls) {
            EXPECT_EQ(controls.Caption(), "Timer Dialog");
            EXPECT_EQ(controls.GetText(CTimerDialog::kMinutesEdit), "25");
            controls.Type(CTimerDialog::kMinutesEdit, c.text);
            d.OnOk();
            return 0;
        });
        EXPECT_EQ(dialogs.RunModal(dialog), kEndOk);
        EXPECT_EQ(dialog.GetMinutes(), c.minutes);
    }
}

// The dialog opens on the address it was given, with focus in the edit. OK trims surrounding
// spaces, and text of only spaces gives an empty address.
TEST_F(NetStartDialogsTest, NetAddressShowsTheLastAddressAndReadsTheTypedOne)
{
    const struct {
        const char* typed; // nullptr: kept
        bool ok;
        const char* address;
    } cases[] = {
        { nullptr, true, "example.org:26101" },
        { "  127.0.0.1:4000 ", true, "127.0.0.1:4000" },
        { "   ", true, "" },
        { "host", false, "host" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed ? c.typed : "kept");
        CNetAddressDialog dialog("example.org:26101");
        dialogs.Script("NetAddressDialog", [&](Dialog& d, Controls& controls) {
            EXPECT_EQ(controls.Caption(), "Network Address");
            EXPECT_EQ(controls.GetText(CNetAddressDialog::kAddressEdit), "example.org:26101");
            EXPECT_EQ(controls.Focus(), CNetAddressDialog::kAddressEdit);
            if (c.typed)
                controls.Type(CNetAddressDialog::kAddressEdit, c.typed);
            // Even at Cancel, GetAddress returns the text typed, as the last case expects.
            c.ok ? d.OnOk() : d.OnCancel();
            return 0;
        });
        EXPECT_EQ(dialogs.RunModal(dialog), c.ok ? kEndOk : kEndCancel);
        EXPECT_EQ(dialog.GetAddress(), c.address);
    }
}

} // namespace
