#pragma once
// The Target dialog ("TargetDialog"): the targetable units of the hex under
// direct fire, in stack order from the top, one of which the player picks.
// Items some firer cannot reach are greyed; the first that every firer
// reaches starts selected. The chosen ordinal (1-based among the targetable
// units) is read back on every end: 0 for a greyed or empty choice.

#include <vector>

#include "frame/UnitListBox.h"
#include "model/HexSide.h"
#include "platform/ui/Dialog.h"

class CGame;

class CTargetListBox : public CUnitListBox {
public:
    // Without firers (an empty list) no item is greyed.
    CTargetListBox(CGame* game, const BitmapSurface* sheet, std::vector<int> firers, HexPos firerHex, HexPos targetHex);

    // One item per targetable unit: "[" strength "] " name, "?" for a
    // concealed unit's strength and "Unknown" for a hidden side's name.
    void Fill();
    // The first item that every firer reaches, or -1.
    int FirstReachable() const;

    const PlacedUnit* GetUnitAt(int index) const override;
    bool ShowsPictures() const override { return true; }
    bool IsItemDisabled(int index) const override;

private:
    CGame* m_gameObject;
    std::vector<int> m_firers;
    HexPos m_firerHex;
    HexPos m_targetHex;
};

class CTargetDialog : public platform::ui::Dialog {
public:
    static constexpr int kList = 901;

    CTargetDialog(CGame* game, const BitmapSurface* sheet, std::vector<int> firers, HexPos firerHex, HexPos targetHex);

    void OnInitDialog() override;
    void OnListNotice(int id, platform::ui::ListNotice notice) override;
    void OnDestroy() override;

    // Off: the list shows no unit pictures.
    void SetPictures(bool on) { m_pictures = on; }
    bool PicturesOn() const { return m_pictures; }
    int GetChosenOrdinal() const { return m_chosen; }
    CTargetListBox& List() { return m_list; }

private:
    CTargetListBox m_list;
    int m_chosen = 1;
    bool m_pictures = true;
};
