// Where a window's client points lie on the screen before its top-level
// window is on it: a battle's first steps read the map's place while the
// window manager has not yet let the main window show.
#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/statusbr.h>
#include <wx/utils.h>

#include <chrono>
#include <string>

#include "platform/window/Window.h"
#include "platform/window/PictureWindow.h"
#include "platform/wx/App.h"
#include "platform/wx/PictureFrame.h"
#include "platform/wx/WindowHost.h"
#include "platform/wx/WxServices.h"

using namespace platform;
using namespace platform::wx;

namespace {

// What the toolkit logs while it lives.
class LogRecord final : public wxLog {
public:
    LogRecord()
        : m_previous(wxLog::SetActiveTarget(this))
    {
    }
    ~LogRecord() override { wxLog::SetActiveTarget(m_previous); }
    LogRecord(const LogRecord&) = delete;
    LogRecord& operator=(const LogRecord&) = delete;

    std::string lines;

protected:
    void DoLogTextAtLevel(wxLogLevel, const wxString& text) override { lines += text.ToStdString() + "\n"; }

private:
    wxLog* m_previous;
};

// Whether the toolkit has the frame's client area on the screen.
bool Realized(const wxFrame& frame) { return frame.GTKGetDrawingWindow() != nullptr; }

// The frame on the screen, or two seconds passed.
bool WaitRealized(const wxFrame& frame)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!Realized(frame)) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        ToolkitSession::ProcessPending();
        wxMilliSleep(5);
    }
    return true;
}

// A client point of a frame's child, asked before the frame is shown, is
// where the toolkit puts it once shown, and asking makes no complaint:
// a plain frame, and one with a menu bar, a status bar and a child with
// scroll bars that does not stand in the corner.
TEST(ScreenPointTest, ClientPointOfAWindowNotYetShownIsWhereItWillStand)
{
    struct Case {
        const char* name;
        bool bars;
        wxPoint childAt;
    };
    for (const Case& c : { Case { "plain", false, { 0, 0 } }, Case { "with bars", true, { 12, 34 } } }) {
        SCOPED_TRACE(c.name);
        WxServices services;
        Window logic;
        auto* frame = new wxFrame(nullptr, wxID_ANY, "screen point", wxPoint(40, 40), wxSize(400, 300));
        // The children stay where they were put (the frame's own layout
        // would spread a lone child over its client area).
        frame->Bind(wxEVT_SIZE, [](wxSizeEvent&) {});
        if (c.bars) {
            auto* bar = new wxMenuBar;
            bar->Append(new wxMenu, "File");
            frame->SetMenuBar(bar);
            frame->CreateStatusBar();
        }
        auto* host = new WindowHost(logic, services);
        ASSERT_TRUE(host->CreateHost(frame, c.childAt, wxSize(320, 200)));
        if (c.bars) {
            host->SetScrollBar(Axis::Horizontal, 100, 0, true);
            host->SetScrollBar(Axis::Vertical, 100, 0, true);
        }
        ASSERT_FALSE(Realized(*frame));
        Point before;
        {
            const LogRecord log;
            before = host->ClientToScreen({ 5, 7 });
            EXPECT_EQ(log.lines, "");
        }
        frame->Show();
        ASSERT_TRUE(WaitRealized(*frame));
        EXPECT_EQ(before, host->ClientToScreen({ 5, 7 }));
        frame->Destroy();
        ToolkitSession::ProcessPending();
    }
}

// The same for the launcher's picture frame, which covers the screen.
TEST(ScreenPointTest, PicturePointOfAFrameNotYetShownIsWhereItWillStand)
{
    WxServices services;
    PictureWindow logic;
    auto* frame = new PictureFrame(logic, services, { 64, 48 });
    ASSERT_TRUE(frame->CreateFrame("screen point"));
    ASSERT_FALSE(Realized(*frame));
    Point before;
    {
        const LogRecord log;
        before = frame->ClientToScreen({ 5, 7 });
        EXPECT_EQ(log.lines, "");
    }
    frame->Show();
    ASSERT_TRUE(WaitRealized(*frame));
    EXPECT_EQ(before, frame->ClientToScreen({ 5, 7 }));
    frame->Destroy();
    ToolkitSession::ProcessPending();
}

} // namespace
