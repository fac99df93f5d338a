#pragma once
// A side's players in the Multi-Player dialog: one 14-pixel row each, the
// player's mark of the "Players" pictures at the left, the name in bold for
// the Commander (row 0) and in red for a player done with the phase.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/Font.h"
#include "platform/gfx/Surface.h"
#include "platform/ui/Dialog.h"
#include "special/GamePlayer.h"

class CPlayerListBox : public platform::ui::IListItemPainter {
public:
    static constexpr int kItemHeight = 14;
    static constexpr int kImageWidth = 18;
    static constexpr int kImageHeight = 12;
    static constexpr int kImages = 9;
    static constexpr int kTextLeft = kImageWidth + 20;
    static constexpr platform::gfx::Pixel kBack = 0xFFFFFF;
    static constexpr platform::gfx::Pixel kText = 0x000000;
    static constexpr platform::gfx::Pixel kDoneText = 0xFF0000;
    static constexpr platform::gfx::Pixel kMask = 0xFFFFFF;

    explicit CPlayerListBox(int side);
    ~CPlayerListBox() override;
    CPlayerListBox(const CPlayerListBox&) = delete;
    CPlayerListBox& operator=(const CPlayerListBox&) = delete;

    int Side() const { return m_side; }
    // The "Players" pictures (nine 18 x 12 images, white transparent); none
    // draws no marks.
    void SetImages(const platform::gfx::Surface* strip) { m_images = strip; }
    // Takes over a dialog's list box; Detach forgets it.
    void Subclass(platform::ui::IDialogControls& controls, int id);
    void Detach() { m_controls = nullptr; }

    // One row per player, the row's data the player's flags.
    void Fill(const std::vector<GamePlayer>& players);
    int AddRow(const GamePlayer& player);
    void DeleteRow(int index);
    int GetCount() const { return int(m_data.size()); }
    int GetCurSel() const;
    void SetCurSel(int index);
    void SetItemData(int index, std::uint8_t flags);
    std::uint8_t GetItemData(int index) const;
    void Redraw();

    int ItemHeight() const override { return kItemHeight; }
    void PaintItem(
        int index, const std::string& text, platform::ui::ListItemState state, platform::gfx::Surface& item) override;

private:
    int m_side;
    std::unique_ptr<platform::gfx::Font> m_normal;
    std::unique_ptr<platform::gfx::Font> m_bold;
    const platform::gfx::Surface* m_images = nullptr;
    platform::ui::IDialogControls* m_controls = nullptr;
    int m_id = 0;
    std::vector<std::uint8_t> m_data;
};
