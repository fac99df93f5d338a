#pragma once
// A dialog list box whose items show units: 14 pixels high, up to two
// 32-pixel markers at the left (the unit disrupted, when the list shows
// pictures and its pictures are on; the unit unavailable, when its side's
// information is not hidden), then the item's text, grey when the item is
// disabled. The lists built on it say which unit an item shows and which
// items are disabled.

#include <functional>
#include <memory>
#include <string>

#include "platform/gfx/Font.h"
#include "platform/ui/Dialog.h"

class BitmapSurface;
class CGame;
struct PlacedUnit;

class CUnitListBox : public platform::ui::IListItemPainter {
public:
    static constexpr int kItemHeight = 14;
    static constexpr int kMarkerWidth = 32;
    // Cells of the unit icon sheet.
    static constexpr int kDisruptedMarkerCell = 36;
    static constexpr int kUnavailableMarkerCell = 4;

    // The sheet is the program's unit icon sheet, or none (no markers drawn).
    explicit CUnitListBox(const CGame* game, const BitmapSurface* sheet = nullptr);
    ~CUnitListBox() override;
    CUnitListBox(const CUnitListBox&) = delete;
    CUnitListBox& operator=(const CUnitListBox&) = delete;

    // Takes over a dialog's list box: its items are painted here from now on.
    void Subclass(platform::ui::IDialogControls& controls, int id);
    bool IsSubclassed() const { return m_controls != nullptr; }
    int GetDlgCtrlID() const { return m_id; }
    // The new item's index; -1 before Subclass.
    int AddString(const std::string& text);
    void ResetContent();
    int GetCount() const;
    int GetCurSel() const;
    void SetCurSel(int index);
    // The sheet read at each paint, for a list that outlives the sheets of
    // the map's views (the sheet given at construction is then not used).
    void SetSheetSource(std::function<const BitmapSurface*()> source) { m_sheetSource = std::move(source); }
    // Flips the pictures flag and paints the whole list again.
    void ToggleIcons();
    bool PicturesOn() const { return m_pictures; }
    // Forgets the dialog's controls once the dialog is gone.
    void Detach()
    {
        m_controls = nullptr;
        m_id = 0;
    }

    // The unit an item shows; none in the base.
    virtual const PlacedUnit* GetUnitAt(int index) const;
    virtual bool ShowsPictures() const { return false; }
    virtual bool IsItemDisabled(int /*index*/) const { return false; }

    int ItemHeight() const override { return kItemHeight; }
    void PaintItem(
        int index, const std::string& text, platform::ui::ListItemState state, platform::gfx::Surface& item) override;

protected:
    const CGame* m_game;

private:
    void DrawMarker(platform::gfx::Surface& item, int left, int cell) const;

    std::unique_ptr<platform::gfx::Font> m_font;
    bool m_pictures = true;
    const BitmapSurface* m_sheet;
    std::function<const BitmapSurface*()> m_sheetSource;
    platform::ui::IDialogControls* m_controls = nullptr;
    int m_id = 0;
};
