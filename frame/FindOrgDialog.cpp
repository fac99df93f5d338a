/*
 * The dialog fills an organisation tree from the game's top nodes, showing only organisations
 * present and hiding each side the game hides, and reports every selection change through the
 * callback at once. The picture strip is optional: when it cannot be read the tree is still
 * filled, without images.
 */
#include "frame/FindOrgDialog.h"

#include "ai/Game.h"
#include "platform/gfx/Bmp.h"

using namespace platform;

CFindOrgDialog::CFindOrgDialog(CGame* game, AssetFiles& assets)
    : Dialog("Dialog19")
    , m_game(game)
    , m_assets(assets)
    , m_tree(kTitle, game->m_orgTree.m_topNodes)
{
}

void CFindOrgDialog::OnInitDialog()
{
    m_tree.Attach(Controls(), kTree);
    gfx::Surface strip;
    if (const auto path = m_assets.Resolve(kImages); path && gfx::ReadBmpFile(*path, strip) == gfx::BmpError::None)
        m_tree.LoadImageList(strip, COrgTreeCtrl::kImageWidth, gfx::Rgb(255, 255, 255));
    m_tree.SetPresentOnly(true);
    for (int side : { 0, 1 })
        m_tree.SetSideHidden(side, m_game->IsSideHidden(side));
    m_tree.FillTree();
    Controls()->CentreOnParentAt(2, 3, 3, 4);
}

void CFindOrgDialog::OnListNotice(int id, ui::ListNotice notice)
{
    if (id != kTree || notice != ui::ListNotice::SelectionChanged)
        return;
    m_tree.OnSelectionChanged();
    m_selected = m_tree.GetSelectedItemData();
    if (m_onPicked)
        m_onPicked->Invoke();
}

void CFindOrgDialog::OnDestroy()
{
    // The selection is read once more before the tree is detached, so GetSelectedNode still
    // answers after the controls are gone.
    m_tree.OnSelectionChanged();
    m_selected = m_tree.GetSelectedItemData();
    m_tree.Attach(nullptr, 0);
}
