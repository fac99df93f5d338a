#pragma once
// The Status menu's layer: strengths, objectives, air support and the
// victory standing. It keeps the scenario's text (title, subtitle and
// description lines) that scenario and battle files carry after the battle.

#include <istream>
#include <ostream>
#include <string>
#include <vector>

#include <memory>

#include "frame/ReinforceFrame.h"
#include "frame/StatusDialogs.h"

class CStatusFrame : public CReinforceFrame {
public:
    CStatusFrame(platform::Services& services, FrameResources resources);
    ~CStatusFrame() override;

    bool OnCommand(int id) override;
    bool OnUpdateCommand(platform::ui::CmdUI& ui) override;
    void OnScenarioInfo(int id);
    void OnStrength(int id);
    void OnObjectives(int id);
    void OnAirSupport(int id);
    // Also at the end of a scenario.
    void OnVictory(int id);
    // A selected objective: the map scrolls to it without re-centring.
    void ScrollToObjective(HexPos hex);

    void ClearScenarioText();
    // Skips the rest of the current line, reads the title and subtitle
    // lines, then each further line ended by a line break.
    void ReadScenarioText(std::istream& in);
    // The title, the subtitle and each description line, each ended by '\n'.
    bool WriteScenarioText(std::ostream& out) const;

    const std::string& GetScenarioTitle() const { return m_scenarioTitle; }
    const std::string& GetScenarioSubtitle() const { return m_scenarioSubtitle; }
    const std::vector<std::string>& GetDescriptionLines() const { return m_description; }

private:
    std::unique_ptr<CObjectivesDialog> m_objectives;
    std::string m_scenarioTitle;
    std::string m_scenarioSubtitle;
    std::vector<std::string> m_description;
};
