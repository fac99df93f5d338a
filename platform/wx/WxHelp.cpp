#include "platform/wx/WxHelp.h"

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/display.h>
#include <wx/html/helpctrl.h>
#include <wx/html/helpfrm.h>
#include <wx/html/helpwnd.h>
#include <wx/textctrl.h>
#include <wx/weakref.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/wx/App.h"
#include "platform/wx/FocusReturn.h"
#include "platform/wx/FrameHost.h"
#include "platform/wx/WindowPlacement.h"

namespace platform::wx {

namespace {

    // Where a help window stands: three quarters of the main window (a
    // readable page at least), centred over it.
    wxRect HelpPlace(const wxWindow* window)
    {
        const wxRect screen = wxDisplay(static_cast<unsigned>(0)).GetClientArea();
        const wxWindow* top = TopWindow();
        wxRect over = top && top != window && top->IsShown() ? top->GetScreenRect() : screen;
        if (over.width < 400 || over.height < 300)
            over = screen;
        const int width = std::min(screen.width, std::max(800, over.width * 3 / 4));
        const int height = std::min(screen.height, std::max(600, over.height * 3 / 4));
        const int x = std::clamp(over.x + (over.width - width) / 2, screen.x, screen.GetRight() + 1 - width);
        const int y = std::clamp(over.y + (over.height - height) / 2, screen.y, screen.GetBottom() + 1 - height);
        return { x, y, width, height };
    }

    // The modal boxes that are up, in the order they were made.
    std::vector<wxWeakRef<wxDialog>> ModalBoxes()
    {
        std::vector<wxWeakRef<wxDialog>> boxes;
        for (wxWindow* window : wxTopLevelWindows)
            if (auto* dialog = dynamic_cast<wxDialog*>(window); dialog && dialog->IsModal() && dialog->IsShown())
                boxes.emplace_back(dialog);
        return boxes;
    }

    // A book's window shown as soon as it is asked to be: held back until
    // the window manager has told the toolkit its frame's size, it is laid
    // out meanwhile at a few pixels, below its tool bar's and scroll bar's
    // least size (GTK says so on the terminal).
    class BookFrame final : public wxHtmlHelpFrame {
    public:
        explicit BookFrame(wxHtmlHelpData* data)
            : wxHtmlHelpFrame(data)
        {
#ifdef __WXGTK__
            m_deferShow = false;
#endif
        }
    };

    // Each book's window is owned by the main window, as a dialog is: the
    // window manager keeps an owned window above its owner (the battle's
    // window covers the screen and takes the focus back after each of its
    // boxes). It is sized and placed before it is first shown. It has no
    // Index tab: the toolkit lays that page's list out at a negative size
    // when the window first shows (GTK says so on the terminal); the
    // contents and the search find the pages, and a keyword opens its page.
    class HelpBook final : public wxHtmlHelpController {
    public:
        HelpBook()
            : wxHtmlHelpController(wxHF_DEFAULT_STYLE & ~wxHF_INDEX, TopWindow())
        {
        }
        wxTopLevelWindow* Window() const { return m_helpFrame; }

    protected:
        wxHtmlHelpFrame* CreateHelpFrame(wxHtmlHelpData* data) override
        {
            auto* frame = new BookFrame(data);
            // The keys typed in the book are the book's: none climbs to the
            // main window's accelerators (the letters of a search would
            // otherwise run battle commands). Esc closes the book.
            frame->SetExtraStyle(frame->GetExtraStyle() | wxTOPLEVEL_EX_DIALOG | wxWS_EX_BLOCK_EVENTS);
            frame->Bind(wxEVT_CHAR_HOOK, [frame](wxKeyEvent& event) {
                if (event.GetKeyCode() == WXK_ESCAPE && event.GetModifiers() == wxMOD_NONE)
                    frame->Close();
                else
                    event.Skip();
            });
            frame->SetController(this);
            frame->Create(GetParentWindow(), wxID_ANY, wxEmptyString, m_FrameStyle, m_Config, m_ConfigRoot);
            // The keyboard goes back where it was when the book closes: the
            // window manager activates the owner again but may leave none of
            // its controls focused, and the battle's keys (F1 among them)
            // reach the frame through its focused control.
            const wxWeakRef<wxWindow> focusedBefore(wxWindow::FindFocus());
            const wxWeakRef<wxWindow> owner(GetParentWindow());
            frame->Bind(wxEVT_CLOSE_WINDOW, [focusedBefore, owner](wxCloseEvent& event) {
                event.Skip();
                wxTheApp->CallAfter([focusedBefore, owner] {
                    // The battle's window when it takes input again, else
                    // the box that opened the book.
                    if (auto* host = dynamic_cast<FrameHost*>(owner.get()); host && host->IsEnabled())
                        ReturnKeyboardTo(host->KeyboardTarget(), owner);
                    else
                        ReturnKeyboardTo(focusedBefore, owner);
                });
            });
            // A battle box that comes up while the book is open holds the
            // program, the book with it (one opened from the box answers):
            // a click on the book, which the window manager answers by
            // raising it, puts such a box back above it, so that the box is
            // never hidden under a book that takes no input.
            auto before = std::make_shared<std::vector<wxWeakRef<wxDialog>>>(ModalBoxes());
            frame->Bind(wxEVT_ACTIVATE, [frame, before](wxActivateEvent& event) {
                event.Skip();
                if (!event.GetActive())
                    return;
                frame->CallAfter([before] {
                    for (wxDialog* box : ModalBoxes())
                        if (std::find(before->begin(), before->end(), box) == before->end())
                            box->Raise();
                });
            });
            frame->SetTitleFormat(m_titleFormat);
            m_helpFrame = frame;
            // The search holds every window while it runs, and the book
            // comes back without a focused control, deaf to the keys (Esc
            // among them): the search field or button that ran it gets the
            // focus back.
            if (wxHtmlHelpWindow* help = frame->GetHelpWindow()) {
                const auto search = [help](wxCommandEvent& event) {
                    auto* text = dynamic_cast<wxTextCtrl*>(help->FindWindow(wxID_HTML_SEARCHTEXT));
                    if (!text) {
                        event.Skip();
                        return;
                    }
                    const wxWeakRef<wxWindow> from(dynamic_cast<wxWindow*>(event.GetEventObject()));
                    if (!text->GetValue().empty())
                        help->KeywordSearch(text->GetValue());
                    if (from)
                        from->SetFocus();
                };
                help->Bind(wxEVT_TEXT_ENTER, search, wxID_HTML_SEARCHTEXT);
                help->Bind(wxEVT_BUTTON, search, wxID_HTML_SEARCHBUTTON);
            }
            const wxRect place = HelpPlace(frame);
            frame->SetSize(place);
            // A window manager places a new window where it likes once it
            // maps it: the place is given again when the window first comes up.
            auto placed = std::make_shared<bool>(false);
            frame->Bind(wxEVT_ACTIVATE, [frame, place, placed](wxActivateEvent& event) {
                event.Skip();
                if (*placed || !event.GetActive())
                    return;
                *placed = true;
                frame->CallAfter([frame, place] { frame->SetSize(place); });
            });
            return frame;
        }
    };

} // namespace

WxHelp::WxHelp() = default;
WxHelp::~WxHelp() = default;

wxHtmlHelpController* WxHelp::Book(const std::string& book)
{
    const auto it = m_books.find(book);
    if (it != m_books.end())
        return it->second.get();
    const auto file = m_folder / (book + ".hhp");
    std::error_code ec;
    if (!std::filesystem::exists(file, ec))
        return nullptr;
    auto controller = std::make_unique<HelpBook>();
    if (!controller->AddBook(wxString::FromUTF8(file.string())))
        return nullptr;
    return (m_books[book] = std::move(controller)).get();
}

void WxHelp::Shown(wxHtmlHelpController& controller)
{
    wxTopLevelWindow* window = static_cast<HelpBook&>(controller).Window();
    if (!window)
        return;
    // The caller may not come back to the event loop for a while (the
    // computer's turn goes on): the page is drawn before it returns.
    wxHtmlHelpWindow* help = controller.GetHelpWindow();
    wxWindow* page = help ? help->GetHtmlWindow() : nullptr;
    if (!page)
        return;
    struct PaintNote {
        bool painted = false;
        void OnPaint(wxPaintEvent& event)
        {
            painted = true;
            event.Skip();
        }
    } note;
    page->Bind(wxEVT_PAINT, &PaintNote::OnPaint, &note);
    page->Refresh();
    // The player may close the window meanwhile.
    const wxWeakRef<wxWindow> alive(page);
    DispatchUntil([&] { return note.painted || !alive; }, kPaintWaitMs);
    if (alive)
        alive->Unbind(wxEVT_PAINT, &PaintNote::OnPaint, &note);
}

void WxHelp::ShowContents(const std::string& book)
{
    auto* controller = Book(book);
    if (!controller)
        return;
    controller->DisplayContents();
    Shown(*controller);
}

void WxHelp::ShowKeyword(const std::string& book, const std::string& keyword)
{
    auto* controller = Book(book);
    if (!controller)
        return;
    // Only a keyword of the book's index opens the window, on its page.
    const wxString wanted = wxString::FromUTF8(keyword);
    const wxHtmlHelpDataItems& index = controller->GetHelpData()->GetIndexArray();
    for (std::size_t i = 0; i < index.GetCount(); ++i)
        if (index[i].name.CmpNoCase(wanted) == 0) {
            controller->Display(index[i].name);
            Shown(*controller);
            return;
        }
}

} // namespace platform::wx
