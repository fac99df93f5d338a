/*
 * Turns XRC text into a DialogTemplate. ParseXml builds the element tree, and the first wxDialog
 * object found supplies the name and caption. Collect then walks every object beneath it
 * depth-first and records each control whose name maps to an id. A radio-group counter shared by
 * the whole walk numbers the groups in document order. EnterPresses answers from the filled map
 * and the remembered default button.
 */
#include "platform/ui/DialogTemplate.h"

#include <charconv>

#include "platform/ui/XmlTree.h"

namespace platform::ui {

namespace {

    // Only the two stock names or a whole positive decimal count: "12" gives 12, while "12a" (the
    // parse stops early), "0" and "-3" give nothing, so such objects are not recorded.
    std::optional<int> ControlId(const std::string& name)
    {
        if (name == "wxID_OK")
            return 1;
        if (name == "wxID_CANCEL")
            return 2;
        int value = 0;
        const auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), value);
        if (ec != std::errc() || end != name.data() + name.size() || value <= 0)
            return std::nullopt;
        return value;
    }

    void Collect(const XmlElement& element, DialogTemplate& out, int& group)
    {
        for (const XmlElement& child : element.children) {
            if (child.name != "object")
                continue;
            const std::string* cls = child.Attribute("class");
            const std::string* name = child.Attribute("name");
            // The counter rises before the button is recorded, so the wxRB_GROUP button opens its
            // own group; radio buttons before any group style get 0.
            if (cls && *cls == "wxRadioButton" && child.ChildText("style").find("wxRB_GROUP") != std::string::npos)
                ++group;
            if (cls && name && *cls != "sizeritem") {
                if (const auto id = ControlId(*name)) {
                    const std::string style = child.ChildText("style");
                    const bool edit = *cls == "wxTextCtrl";
                    DialogTemplate::Control& control = out.controls[*id];
                    // Assigning the whole struct resets both flags set just below; a repeated id
                    // replaces the earlier control.
                    control = { *cls, child.ChildText("label"), *cls == "wxRadioButton" ? group : 0,
                        edit && style.find("wxTE_PASSWORD") != std::string::npos };
                    control.isDefault = *cls == "wxButton" && child.ChildText("default") == "1";
                    control.keepsEnter = edit && style.find("wxTE_MULTILINE") != std::string::npos
                        && style.find("wxTE_READONLY") == std::string::npos;
                    // Only the first default button in document order is kept.
                    if (control.isDefault && out.defaultButton == 0)
                        out.defaultButton = *id;
                }
            }
            Collect(child, out, group);
        }
    }

} // namespace

std::optional<DialogTemplate> DialogTemplate::Parse(std::string_view xrc, std::string& error)
{
    const auto root = ParseXml(xrc, error);
    if (!root)
        return std::nullopt;
    const XmlElement* object = root->FindObject("wxDialog");
    if (!object) {
        error = "no dialog in the file";
        return std::nullopt;
    }
    DialogTemplate dialog;
    dialog.name = *object->Attribute("name");
    dialog.caption = object->ChildText("title");
    int group = 0;
    Collect(*object, dialog, group);
    return dialog;
}

// Example: a focused wxButton with id 5 gives 5, an editable multi-line field gives nothing, and a
// check box or an unknown id gives defaultButton, which is 0 without one.
std::optional<int> DialogTemplate::EnterPresses(int focused) const
{
    const auto it = controls.find(focused);
    if (it != controls.end()) {
        if (it->second.kind == "wxButton")
            return focused;
        if (it->second.keepsEnter)
            return std::nullopt;
    }
    return defaultButton;
}

} // namespace platform::ui
