#include "platform/wx/WxHelp.h"

#include <wx/display.h>
#include <wx/frame.h>
#include <wx/html/helpctrl.h>

#include <algorithm>
#include <memory>

#include "platform/wx/WindowPlacement.h"

namespace platform::wx {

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
    auto controller = std::make_unique<wxHtmlHelpController>(wxHF_DEFAULT_STYLE, TopWindow());
    if (!controller->AddBook(wxString::FromUTF8(file.string())))
        return nullptr;
    return (m_books[book] = std::move(controller)).get();
}

namespace {

    // A help window the toolkit has just made stands small in a corner: it is
    // given three quarters of the main window (a readable page at least) and
    // centred over it.
    void PlaceNewHelpWindow(wxHtmlHelpController& controller)
    {
        wxFrame* frame = controller.GetFrame();
        if (!frame)
            return;
        const wxRect screen = wxDisplay(static_cast<unsigned>(0)).GetClientArea();
        const wxWindow* top = TopWindow();
        wxRect over = top && top != frame && top->IsShown() ? top->GetScreenRect() : screen;
        if (over.width < 400 || over.height < 300)
            over = screen;
        const int width = std::min(screen.width, std::max(800, over.width * 3 / 4));
        const int height = std::min(screen.height, std::max(600, over.height * 3 / 4));
        const int x = std::clamp(over.x + (over.width - width) / 2, screen.x, screen.GetRight() + 1 - width);
        const int y = std::clamp(over.y + (over.height - height) / 2, screen.y, screen.GetBottom() + 1 - height);
        const wxRect place(x, y, width, height);
        frame->SetSize(place);
        // A window manager places a new window where it likes once it maps
        // it: the place is given again when the window first comes up.
        auto placed = std::make_shared<bool>(false);
        frame->Bind(wxEVT_ACTIVATE, [frame, place, placed](wxActivateEvent& event) {
            event.Skip();
            if (*placed || !event.GetActive())
                return;
            *placed = true;
            frame->CallAfter([frame, place] { frame->SetSize(place); });
        });
    }

} // namespace

void WxHelp::ShowContents(const std::string& book)
{
    auto* controller = Book(book);
    if (!controller)
        return;
    const bool made = !controller->GetFrame();
    controller->DisplayContents();
    if (made)
        PlaceNewHelpWindow(*controller);
}

void WxHelp::ShowKeyword(const std::string& book, const std::string& keyword)
{
    auto* controller = Book(book);
    if (!controller)
        return;
    // The toolkit's search opens its window even on an empty result: only a
    // keyword of the book's index is shown.
    const wxString wanted = wxString::FromUTF8(keyword);
    const wxHtmlHelpDataItems& index = controller->GetHelpData()->GetIndexArray();
    for (std::size_t i = 0; i < index.GetCount(); ++i)
        if (index[i].name.CmpNoCase(wanted) == 0) {
            const bool made = !controller->GetFrame();
            controller->KeywordSearch(wanted, wxHELP_SEARCH_INDEX);
            if (made)
                PlaceNewHelpWindow(*controller);
            return;
        }
}

} // namespace platform::wx
