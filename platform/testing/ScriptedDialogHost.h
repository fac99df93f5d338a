#pragma once
// Dialogs for tests: the dialog's XRC template is read into in-memory
// controls, OnInitDialog runs, then the test's script for that template
// sets values and clicks, and the dialog ends with the code the script
// leaves (Cancel when it leaves none); OnDestroy reads back. A template with
// no script, or a control id the template lacks, is recorded as a failure.

#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Dialog.h"
#include "platform/ui/DialogTemplate.h"

namespace platform::testing {

class ScriptedDialogHost final : public ui::DialogHost {
public:
    class Controls final : public ui::IDialogControls {
    public:
        struct State {
            std::string kind;
            int group = 0;
            bool checked = false;
            bool readOnly = false;
            int minimum = 0, maximum = 100, ticks = 0, position = 0;
            std::string text;
            std::vector<std::string> items; // lists
            int selection = -1;
        };

        Controls(const ui::DialogTemplate& dialogTemplate, ui::Dialog& dialog, std::vector<std::string>& failures);

        // The user's acts: a click on a button, check box or radio button
        // (OK and Cancel end the dialog through the logic), a slider moved.
        void Click(int id);
        void MoveSlider(int id, int position);
        // The user picks a list's entry (one that is not there fails).
        void SelectListItem(int id, int index);
        const State* Find(int id) const;

        bool HasControl(int id) const override { return m_states.count(id) > 0; }
        bool IsChecked(int id) const override;
        void SetChecked(int id, bool checked) override;
        void SetCheckReadOnly(int id, bool readOnly) override;
        void SetSliderRange(int id, int minimum, int maximum) override;
        void SetSliderTicks(int id, int frequency) override;
        void SetSliderPos(int id, int position) override;
        int GetSliderPos(int id) const override;
        std::string GetText(int id) const override;
        void SetText(int id, const std::string& text) override;
        std::string Caption() const override { return m_caption; }
        void ListClear(int id) override;
        int ListAdd(int id, const std::string& text) override;
        int ListCount(int id) const override;
        std::string ListText(int id, int index) const override;
        int GetListSelection(int id) const override;
        void SetListSelection(int id, int index) override;

    private:
        State* Get(int id) const;
        std::map<int, State> m_states;
        std::string m_caption;
        ui::Dialog& m_dialog;
        std::vector<std::string>& m_failures;
    };

    // Plays one showing of a dialog; its end code comes from the dialog's
    // EndDialog (OK/Cancel clicks), else the script's result when not 0.
    using ScriptFn = std::function<int(ui::Dialog&, Controls&)>;

    explicit ScriptedDialogHost(std::filesystem::path templateFolder = {})
        : m_folder(std::move(templateFolder))
    {
    }
    void SetTemplateFolder(std::filesystem::path folder) { m_folder = std::move(folder); }
    // Scripts are used once each, in order, per template.
    void Script(const std::string& templateName, ScriptFn script)
    {
        m_scripts[templateName].push_back(std::move(script));
    }

    int RunModal(ui::Dialog& dialog) override;
    // Modeless dialogs run OnInitDialog and stay up until closed; each
    // showing and closing is recorded.
    bool ShowModeless(ui::Dialog& dialog) override;
    void CloseModeless(ui::Dialog& dialog) override;
    bool IsModelessShown(const ui::Dialog& dialog) const { return m_modeless.count(&dialog) > 0; }

    std::vector<std::string> shown; // templates, in order
    std::vector<std::string> modelessShown;
    std::vector<std::string> modelessClosed;
    std::vector<std::string> failures;

private:
    std::filesystem::path m_folder;
    std::map<std::string, std::deque<ScriptFn>> m_scripts;
    struct Modeless {
        ui::DialogTemplate dialogTemplate;
        std::unique_ptr<Controls> controls;
    };
    std::optional<ui::DialogTemplate> LoadTemplate(const std::string& name);
    std::map<const ui::Dialog*, Modeless> m_modeless;
};

} // namespace platform::testing
