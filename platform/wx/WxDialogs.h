#pragma once
// The toolkit's message boxes, file dialogs and XRC dialogs,
// owned by the program's frame (the application's top window).

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "platform/core/Services.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/Help.h"
#include "platform/ui/MessageBoxes.h"

class wxDialog;
class wxWindow;
class wxFont;
class wxString;

namespace platform::wx {

// The width a dialog's window needs for its whole title in the window
// manager's title bar (beside the bar's icon and buttons), measured with the
// dialog's font; the second with the toolkit's usual dialog font.
int TitleBarWidth(const wxFont& font, const wxString& title);
int TitleBarWidth(const std::string& title);

class WxMessageBoxes final : public ui::MessageBoxes {
public:
    int Show(const std::string& text, const std::string& caption, int type, bool owned = true) override;
};

class WxFileDialogs final : public ui::FileDialogs {
public:
    std::optional<std::string> Run(const ui::FileDialogRequest& request) override;
};

// Dialogs from "<folder>/<Template>.xrc"; control names are numeric ids.
class XrcDialogHost final : public ui::DialogHost {
public:
    explicit XrcDialogHost(ui::Help& help)
        : m_help(help)
    {
    }
    ~XrcDialogHost() override;
    void SetTemplateFolder(std::filesystem::path folder) { m_folder = std::move(folder); }
    int RunModal(ui::Dialog& dialog) override;
    bool ShowModeless(ui::Dialog& dialog) override;
    void CloseModeless(ui::Dialog& dialog) override;
    bool CreateToolDialog(ui::Dialog& dialog) override;
    void ShowToolDialog(ui::Dialog& dialog, bool show) override;
    bool IsToolDialogShown(const ui::Dialog& dialog) const override;
    void GiveToolDialogKeyboard(ui::Dialog& dialog) override;

private:
    // Loads "<Template>.xrc" once; false when it cannot be read.
    bool LoadTemplate(const std::string& name);
    // The loaded template as our reader reads it (its default button); null
    // when it does not read.
    const ui::DialogTemplate* TemplateOf(const std::string& name) const;
    // A dialog of the logic's template, owned by the toolkit once shown;
    // none when the template does not load.
    wxDialog* MakeModelessDialog(const ui::Dialog& logic);

    struct Modeless {
        wxDialog* dialog;
        std::unique_ptr<ui::IDialogControls> controls;
        // A tool dialog's logic while it is made; the window's handlers may
        // outlive it (the toolkit deletes a window later) and look here.
        struct Link {
            ui::Dialog* logic = nullptr;
            std::set<int> keysDown;
            // True while the logic itself changes a tree's selection.
            std::function<bool()> treeQuiet;
            // True while the left button is down on that list.
            std::function<bool(int)> mouseOnList;
            // A control that took the focus.
            std::function<void(wxWindow*)> focused;
        };
        std::shared_ptr<Link> tool;
    };
    // A tool dialog's clicks, lists, close box and keys to its logic.
    void BindToolDialog(
        wxDialog& dialog, const std::shared_ptr<Modeless::Link>& link, const ui::DialogTemplate* dialogTemplate);
    ui::Help& m_help;
    std::filesystem::path m_folder;
    std::set<std::string> m_loaded;
    std::map<std::string, ui::DialogTemplate> m_templates; // by file, as m_loaded
    std::map<const ui::Dialog*, Modeless> m_modeless;
};

} // namespace platform::wx
