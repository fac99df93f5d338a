// The keyboard after a box or dialog closes, on the virtual display (and
// under a window manager when the run has one): back with the control that
// had it when the box opened, whichever top-level window holds it (the
// main window's map, the chat beside it, the help book, a window of its
// own), so that keys typed next reach it.

#include <gtest/gtest.h>

#include <wx/bookctrl.h>
#include <wx/dialog.h>
#include <wx/filedlg.h>
#include <wx/frame.h>
#include <wx/html/helpfrm.h>
#include <wx/html/helpwnd.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "platform/wx/App.h"
#include "platform/wx/WindowManagerProbe.h"
#include "platform/wx/WindowPlacement.h"
#include "platform/wx/WxServices.h"
#include "tests/TempDir.h"
#include "tests/platform/ui/KeyboardProbes.h"
#include "tests/platform/wx/ToolkitTestSupport.h"

using namespace platform;
using namespace platform::wx;

namespace {

using platform::wx::testing::PumpUntil;

// The modal window up now, if any: the file chooser is no top-level
// window of the toolkit's list, only a child of its owner.
wxDialog* ModalOne()
{
    for (wxWindow* window : wxTopLevelWindows) {
        if (auto* dialog = dynamic_cast<wxDialog*>(window); dialog && dialog->IsModal())
            return dialog;
        for (wxWindow* child : window->GetChildren())
            if (auto* dialog = dynamic_cast<wxDialog*>(child); dialog && dialog->IsModal())
                return dialog;
    }
    return nullptr;
}

// Cancel pressed, as the user presses it (the file chooser waits for its
// folder's list before it ends).
void Cancel(wxDialog& box)
{
    wxCommandEvent cancel(wxEVT_BUTTON, wxID_CANCEL);
    cancel.SetEventObject(&box);
    box.HandleWindowEvent(cancel);
}

// Ends the modal window once it is up and has the keyboard, as the user's
// Esc would, from the modal loop; notes that it came.
class EndWhenUp {
public:
    EndWhenUp()
    {
        m_timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
            wxDialog* box = ModalOne();
            // A box that never took the keyboard ends all the same.
            if (box && ++m_ticks > kMostTicks) {
                m_timer.Stop();
                Cancel(*box);
                return;
            }
            if (!box || !box->IsShownOnScreen())
                return;
            // A window manager gives a new window the keyboard; without
            // one, the box takes it as the user's click would give it.
            if (!box->IsActive()) {
                if (!m_asked)
                    box->Raise();
                m_asked = true;
                return;
            }
            came = true;
            m_timer.Stop();
            Cancel(*box);
        });
        m_timer.Start(20);
    }
    bool came = false;

private:
    wxTimer m_timer;
    bool m_asked = false;
    static constexpr int kMostTicks = 250;
    int m_ticks = 0;
};

using platform::ui::probes::ChatProbe;

// The chat closed before its logic goes, whatever fails.
struct ChatClosing {
    WxServices& services;
    ChatProbe& chat;
    ~ChatClosing() { services.dialogs.CloseModeless(chat); }
};
using platform::ui::probes::ModalProbe;

class KeyboardReturnTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Under tools/run-gui-test.sh --wm, the window manager starts beside
        // the test program: the windows are made once it runs.
        if (std::getenv("VL_WINDOW_MANAGER")) {
            ASSERT_TRUE(PumpUntil([] { return WindowManagerProbe::IsRunning(); }, 10));
        }
        m_frame = new wxFrame(nullptr, wxID_ANY, "keyboard test", wxPoint(0, 0), wxSize(900, 700));
        wxTheApp->SetTopWindow(m_frame);
        m_map = new wxTextCtrl(m_frame, wxID_ANY);
        m_frame->Show();
        ASSERT_TRUE(PumpUntil([&] { return m_frame->IsShownOnScreen(); }));
        services.dialogs.SetTemplateFolder(std::filesystem::path(VL_RESOURCES) / "vl" / "dialogs");
        MakeBook();
    }
    void TearDown() override
    {
        for (wxWindow* window : wxTopLevelWindows)
            if (window != m_frame)
                window->Close(true);
        wxTheApp->SetTopWindow(nullptr);
        m_frame->Destroy();
        ToolkitSession::ProcessPending();
    }

    void MakeBook()
    {
        const auto book = m_dir.Path() / "help";
        platform::wx::testing::WriteProbeHelpBook(book);
        services.help.SetBookFolder(book);
    }

    // The chat shown beside the main window; its input line (none when it
    // could not be made).
    wxTextCtrl* ShowChat(ChatProbe& chat)
    {
        if (!services.dialogs.CreateToolDialog(chat))
            return nullptr;
        services.dialogs.ShowToolDialog(chat, true);
        for (wxWindow* window : wxTopLevelWindows)
            if (auto* dialog = dynamic_cast<wxDialog*>(window); dialog && dialog->GetTitle() == "Comm Dialog")
                return dynamic_cast<wxTextCtrl*>(dialog->FindWindow(101));
        return nullptr;
    }

    // The keyboard given to the edit as the user gives it: its window
    // activated, the edit focused; false when it did not get there.
    bool Give(wxTextCtrl* edit)
    {
        auto* top = dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(edit));
        // A window manager may leave a window it has not framed yet alone.
        if (!PumpUntil([&] { return IsOnScreen(*top); }))
            return false;
        top->Raise();
        edit->SetFocus();
        return PumpUntil([&] { return top->IsActive() && wxWindow::FindFocus() == edit; });
    }

    // The chat shown and given the keyboard, the line typed into it; its
    // edit, or null when a step failed.
    wxTextCtrl* ChatHolding(ChatProbe& chat, const std::string& line)
    {
        wxTextCtrl* edit = ShowChat(chat);
        if (!edit || !Give(edit))
            return nullptr;
        m_input.Text(line.c_str());
        return PumpUntil([&] { return edit->GetValue() == line; }) ? edit : nullptr;
    }

    // Whether the edit has the keyboard: keys typed now reach it.
    ::testing::AssertionResult TypedReaches(wxTextCtrl* edit, const std::string& word)
    {
        auto* top = dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(edit));
        if (!PumpUntil([&] { return top->IsActive() && wxWindow::FindFocus() == edit; }))
            return ::testing::AssertionFailure()
                << "the keyboard is not back: the focus is on "
                << (wxWindow::FindFocus() ? wxWindow::FindFocus()->GetClassInfo()->GetClassName() : L"nothing")
                << ", its window " << (top->IsActive() ? "active" : "not active");
        edit->ChangeValue("");
        m_input.Text(word.c_str());
        if (!PumpUntil([&] { return edit->GetValue() == word; }))
            return ::testing::AssertionFailure()
                << "typed \"" << word << "\", the edit holds \"" << edit->GetValue() << "\"";
        return ::testing::AssertionSuccess();
    }

    TempDir m_dir;
    wxFrame* m_frame = nullptr;
    wxTextCtrl* m_map = nullptr;
    WxServices services;
    wxUIActionSimulator m_input;
};

TEST_F(KeyboardReturnTest, ABoxOrDialogGivesTheKeyboardBackToTheWindowThatHadIt)
{
    // The windows that may hold the keyboard when a box comes.
    ChatProbe chat;
    wxFrame* other = nullptr;
    struct Holder {
        const char* name;
        std::function<wxTextCtrl*()> make;
    };
    const Holder holders[] = {
        { "the main window's map", [&] { return m_map; } },
        { "the chat beside it", [&] { return ShowChat(chat); } },
        { "the help book",
            [&]() -> wxTextCtrl* {
                services.help.ShowKeyword("probe", "Probe Page");
                wxTextCtrl* search = nullptr;
                for (wxWindow* window : wxTopLevelWindows)
                    if (auto* book = dynamic_cast<wxHtmlHelpFrame*>(window); book && book->GetHelpWindow())
                        search = dynamic_cast<wxTextCtrl*>(book->GetHelpWindow()->FindWindow(wxID_HTML_SEARCHTEXT));
                // The search field, on its page of the book's tabs.
                wxWindow* page = search;
                while (page && page->GetParent() && !dynamic_cast<wxBookCtrlBase*>(page->GetParent()))
                    page = page->GetParent();
                if (auto* tabs = page ? dynamic_cast<wxBookCtrlBase*>(page->GetParent()) : nullptr)
                    tabs->SetSelection(static_cast<size_t>(tabs->FindPage(page)));
                return search;
            } },
        { "a window of its own",
            [&] {
                other = new wxFrame(nullptr, wxID_ANY, "other window", wxPoint(500, 300), wxSize(400, 200));
                auto* edit = new wxTextCtrl(other, wxID_ANY);
                other->Show();
                return edit;
            } },
    };
    struct Box {
        const char* name;
        std::function<void()> run;
    };
    const Box boxes[] = {
        { "a message box", [&] { services.boxes.Show("Continuous mode on", "Velmora", ui::kBoxOk); } },
        { "an unowned message box", [&] { services.boxes.Show("No", "Velmora", ui::kBoxOk, false); } },
        { "two message boxes in a row",
            [&] {
                services.boxes.Show("You are the Commander for your side", "Velmora", ui::kBoxOk);
                EndWhenUp next;
                services.boxes.Show("Continuous mode on", "Velmora", ui::kBoxOk);
                EXPECT_TRUE(next.came) << "no second box with the keyboard";
            } },
        { "a modal dialog",
            [&] {
                ModalProbe dialog;
                services.dialogs.RunModal(dialog);
            } },
    };
    for (const Holder& holder : holders) {
        wxTextCtrl* edit = holder.make();
        ASSERT_NE(edit, nullptr) << holder.name;
        const wxWeakRef<wxTextCtrl> alive(edit);
        for (const Box& box : boxes) {
            SCOPED_TRACE(std::string(box.name) + " over " + holder.name);
            ASSERT_TRUE(alive);
            ASSERT_TRUE(Give(edit)) << "the keyboard did not go there first";
            EndWhenUp end;
            box.run();
            EXPECT_TRUE(end.came) << "no box with the keyboard";
            EXPECT_TRUE(TypedReaches(edit, "back"));
        }
    }
    if (other)
        other->Destroy();
    services.dialogs.CloseModeless(chat);
}

// The chat that the program shows and gives the keyboard just after a box
// over the map closed (as network play starts after its last dialog) keeps
// it: the box's return to the map, repeated once the loop has run, does not
// take it back. Its line keeps what was typed before, the caret at its end.
TEST_F(KeyboardReturnTest, TheChatGivenTheKeyboardJustAfterABoxKeepsItAndItsLine)
{
    ChatProbe chat;
    wxTextCtrl* edit = ChatHolding(chat, "hold ");
    ASSERT_NE(edit, nullptr) << "the chat did not take its first words";
    services.dialogs.ShowToolDialog(chat, false);
    ASSERT_TRUE(Give(m_map));
    {
        EndWhenUp end;
        services.boxes.Show("Session", "Velmora", ui::kBoxOk);
        EXPECT_TRUE(end.came) << "no box with the keyboard";
    }
    services.dialogs.ShowToolDialog(chat, true);
    services.dialogs.GiveToolDialogKeyboard(chat);
    auto* top = dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(edit));
    EXPECT_TRUE(PumpUntil([&] { return top->IsActive() && wxWindow::FindFocus() == edit; }))
        << "the chat did not get the keyboard";
    // The box's repeated return has its turn first.
    ToolkitSession::ProcessPending();
    m_input.Text("fast");
    EXPECT_TRUE(PumpUntil([&] { return edit->GetValue() == "hold fast"; })) << edit->GetValue();
    EXPECT_EQ(m_map->GetValue(), "");
    services.dialogs.CloseModeless(chat);
}

// Keys that reach the chat go to its line, also when the program's last
// focus request went to the main window's map (a box's return, or a busy
// program whose focus news lags behind the keys): they are the chat's, and
// none runs a command of the main window.
TEST_F(KeyboardReturnTest, AKeyReachingTheChatGoesToItsLineWhateverWasFocusedLast)
{
    auto* canvas = new wxWindow(m_frame, wxID_ANY, wxPoint(0, 40), wxSize(300, 200), wxWANTS_CHARS);
    int canvasKeys = 0;
    canvas->Bind(wxEVT_CHAR_HOOK, [&](wxKeyEvent& event) {
        ++canvasKeys;
        event.Skip();
    });
    ChatProbe chat;
    const ChatClosing closing { services, chat };
    wxTextCtrl* edit = ChatHolding(chat, "hold ");
    ASSERT_NE(edit, nullptr) << "the chat did not take its first words";
    // The map asked for the keyboard; the chat's window keeps it.
    canvas->SetFocus();
    m_input.Text("fast");
    EXPECT_TRUE(PumpUntil([&] { return edit->GetValue() == "hold fast"; })) << edit->GetValue();
    EXPECT_EQ(canvasKeys, 0);
    canvas->Destroy();
}

// A box closed from the desktop after the player went to another program
// (the host's dialog closed while the player types in a caller's chat):
// the keyboard stays in that program; the chat that had it before the box
// gets it back at the player's return, its line as it was.
TEST_F(KeyboardReturnTest, ABoxClosedWhileAnotherProgramHasTheKeyboardLeavesItThere)
{
    // The main window settled first: a window manager framing it late
    // would give it the keyboard after the chat got it.
    ASSERT_TRUE(Give(m_map));
    ChatProbe chat;
    // Whatever fails, the chat goes before its logic.
    const ChatClosing closing { services, chat };
    wxTextCtrl* edit = ChatHolding(chat, "hold ");
    ASSERT_NE(edit, nullptr) << "the chat did not take its first words";

    // The other program: a window of a connection of its own.
    Display* other = XOpenDisplay(nullptr);
    ASSERT_NE(other, nullptr);
    const ::Window elsewhere = XCreateSimpleWindow(other, DefaultRootWindow(other), 700, 500, 300, 200, 0, 0, 0);
    // Its process named on it, as toolkits do: not this one.
    const unsigned long otherPid = static_cast<unsigned long>(getppid());
    XChangeProperty(other, elsewhere, XInternAtom(other, "_NET_WM_PID", False), XA_CARDINAL, 32, PropModeReplace,
        reinterpret_cast<const unsigned char*>(&otherPid), 1);
    XMapWindow(other, elsewhere);
    XSync(other, False);
    const auto focusOf = [other] {
        ::Window focus = None;
        int revert = 0;
        XGetInputFocus(other, &focus, &revert);
        return focus;
    };
    // The chat's window, as the X server knows it while it has the keyboard.
    const ::Window chatWindow = focusOf();
    wxTimer away;
    bool up = false;
    bool asked = false;
    int ticks = 0;
    away.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        wxDialog* box = ModalOne();
        if (!box || !box->IsShownOnScreen())
            return;
        // A box that never took the keyboard, or kept it, ends all the same.
        if (++ticks > 250) {
            away.Stop();
            box->EndModal(wxID_CANCEL);
            return;
        }
        // Without a window manager the box takes the keyboard as the
        // user's click would give it.
        if (!up && !box->IsActive()) {
            if (!asked)
                box->Raise();
            asked = true;
            return;
        }
        if (!up) {
            // The player goes to the other program, then the box is closed.
            up = true;
            XSetInputFocus(other, elsewhere, RevertToParent, CurrentTime);
            XSync(other, False);
            return;
        }
        if (focusOf() != elsewhere)
            return;
        away.Stop();
        box->EndModal(wxID_CANCEL);
    });
    away.Start(20);
    services.boxes.Show("Victory Conditions", "Velmora", ui::kBoxOk);
    EXPECT_TRUE(up) << "the box never had the keyboard";
    // The return and its repeat once the loop has run: a second for the
    // keyboard to move, which it must not.
    EXPECT_FALSE(PumpUntil([&] { return focusOf() != elsewhere; }, 1))
        << "closing the box took the keyboard from the other program";

    // The player comes back to the chat (as a window manager moves the
    // keyboard on a click): its line as it was, focused.
    auto* top = dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(edit));
    XSetInputFocus(other, chatWindow, RevertToParent, CurrentTime);
    XDestroyWindow(other, elsewhere);
    XCloseDisplay(other);
    EXPECT_TRUE(PumpUntil([&] { return top->IsActive() && wxWindow::FindFocus() == edit; }))
        << "the chat's line was not focused on the player's return";
    m_input.Text("fast");
    EXPECT_TRUE(PumpUntil([&] { return edit->GetValue() == "hold fast"; })) << edit->GetValue();
}

// A box whose opener's window goes while it is up gives the keyboard to
// nothing: the box ends as usual and the program goes on.
TEST_F(KeyboardReturnTest, AWindowGoneMeanwhileIsLeftAlone)
{
    auto* other = new wxFrame(nullptr, wxID_ANY, "other window", wxPoint(500, 300), wxSize(400, 200));
    auto* edit = new wxTextCtrl(other, wxID_ANY);
    other->Show();
    ASSERT_TRUE(Give(edit));
    const wxWeakRef<wxFrame> alive(other);
    wxTimer end;
    end.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        wxDialog* box = ModalOne();
        if (!box || !box->IsShownOnScreen())
            return;
        if (alive) {
            alive->Destroy();
            return;
        }
        end.Stop();
        box->EndModal(wxID_CANCEL);
    });
    end.Start(20);
    EXPECT_EQ(services.boxes.Show("Gone", "Velmora", ui::kBoxOk), ui::kAnswerCancel);
    EXPECT_FALSE(alive);
    EXPECT_TRUE(Give(m_map));
}

} // namespace
