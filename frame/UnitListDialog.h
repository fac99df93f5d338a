#pragma once
// The units of one reinforcement group ("UnitListDialog"), one line a unit.

#include <string>
#include <vector>

#include "platform/ui/Dialog.h"

class CUnitListDialog : public platform::ui::Dialog {
public:
    static constexpr int kList = 101;

    explicit CUnitListDialog(std::vector<std::string> names)
        : Dialog("UnitListDialog")
        , m_names(std::move(names))
    {
    }
    void OnInitDialog() override;

private:
    std::vector<std::string> m_names;
};
