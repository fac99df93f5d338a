#pragma once
// A dialog template read from its XRC file: caption and the controls by id
// with their kinds. The headless host plays dialogs on it, the resource
// tests check it.

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace platform::ui {

struct DialogTemplate {
    struct Control {
        std::string kind; // the XRC class: wxButton, wxCheckBox, wxRadioButton, wxSlider ...
        std::string label;
        int group = 0; // radio buttons: their group (a wxRB_GROUP style starts one)
        bool masked = false; // edit fields: what is typed shows as dots (wxTE_PASSWORD)
        bool isDefault = false; // the button Enter presses (<default>1</default>)
        bool keepsEnter = false; // an editable multi-line edit field: Enter starts a new line there
    };
    std::string name;
    std::string caption;
    std::map<int, Control> controls; // numeric names; OK and Cancel as 1 and 2
    int defaultButton = 0; // 0: none

    // The button Enter presses while the control `focused` has the keyboard
    // (0, or an id the template lacks, for none of its controls): a focused
    // push button itself, else the default button; 0 when there is no
    // button to press. Nothing when the key is the focused control's own (a
    // new line in a multi-line edit field). Enter never ticks a check box,
    // picks a radio button or opens a list's entry.
    std::optional<int> EnterPresses(int focused) const;

    static std::optional<DialogTemplate> Parse(std::string_view xrc, std::string& error);
};

} // namespace platform::ui
