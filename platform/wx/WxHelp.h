#pragma once
// The help books: the toolkit's HTML help on our own books, each in a
// window owned by the program's main window and placed over it.

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "platform/ui/Help.h"

class wxHtmlHelpController;

namespace platform::wx {

// Books "<folder>/<book>.hhp".
class WxHelp final : public ui::Help {
public:
    WxHelp();
    ~WxHelp() override;
    void SetBookFolder(std::filesystem::path folder) { m_folder = std::move(folder); }
    void ShowContents(const std::string& book) override;
    void ShowKeyword(const std::string& book, const std::string& keyword) override;

private:
    wxHtmlHelpController* Book(const std::string& book);
    // Once the book's window is shown: its page drawn before the caller goes on.
    static void Shown(wxHtmlHelpController& controller);
    static constexpr int kPaintWaitMs = 3000;
    std::filesystem::path m_folder;
    std::map<std::string, std::unique_ptr<wxHtmlHelpController>> m_books;
};

} // namespace platform::wx
