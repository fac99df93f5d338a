#pragma once
// The combat results window ("ResultsDialog"), one per frame, shown for
// every fire, assault, mine and air result and every computer announcement.
// Header lines (a leading '>') show only at Report Details 2 and up; below 2
// the window closes itself after a delay that grows with the text. Its
// details button switches between details 2 and 1; the player drags it
// anywhere, and it opens again where it was last, unless that would put it
// off the map's area: then where the frame placed it.

#include "frame/ReportDialog.h"

class CResultsDialog : public CReportDialog {
public:
    static constexpr int kDetailsButton = 101;
    static constexpr const char* kDefaultCaption = "Damage Report";
    static constexpr const char* kDetailsFaces = "detailbtn.bmp";

    // `details` is the frame's Report Details setting (0-3), kept there.
    CResultsDialog(platform::Services& services, int* details);

    // The caption: the default one when null.
    void SetTexts(const std::string& text, const char* caption);
    // The bottom-left corner, in screen pixels, of the next showing; the
    // place it goes back to when a dragged one would leave the map's area.
    void SetPosition(int left, int bottom)
    {
        m_left = left;
        m_bottom = bottom;
        m_home = { left, bottom };
    }
    // The map's area on the screen; an empty one keeps every place.
    void SetArea(platform::Rect area) { m_area = area; }
    platform::Point GetPosition() const { return { m_left, m_bottom }; }
    // Sizes the window and sets the auto-close delay; the lines counted.
    int MeasureText();
    int AutoCloseMs() const { return m_delayMs; }
    // Below Report Details 2 its time closes it.
    bool ClosesByItself() const override { return !ShowsDetails(); }
    const CGameBitmapButton& DetailsButton() const { return m_details; }

    void OnInitDialog() override;
    bool OnCommand(int id) override;
    void OnTimer(int id) override;
    void OnSurfaceMouse(int id, const platform::MouseEvent& event) override;
    void OnDestroy() override;

protected:
    bool IsLineShown(const std::string& line) const override;
    std::string ShownLine(const std::string& line) const override;
    void DrawButtons(platform::gfx::Canvas& canvas) override;

private:
    bool ShowsDetails() const { return m_reportDetails && *m_reportDetails >= 2; }
    void Layout();

    int* m_reportDetails;
    CGameBitmapButton m_details { kDetailsButton };
    int m_delayMs = 2000;
    int m_left = -1;
    int m_bottom = -1;
    platform::Point m_home { -1, -1 };
    platform::Rect m_area;
    platform::Point m_dragAnchor { -1, -1 };
};
