#pragma once
// Find Organization ("Dialog19"): the battle's organisations present on the
// map in a tree; selecting one tells the owner at once, so the map
// highlights it while the dialog is open.

#include <memory>

#include "frame/OrgTreeCtrl.h"
#include "model/Callback.h"
#include "platform/core/AssetFiles.h"
#include "platform/ui/Dialog.h"

class CGame;

class CFindOrgDialog : public platform::ui::Dialog {
public:
    static constexpr int kTree = 101;
    static constexpr const char* kTitle = "Existing Organizations";
    static constexpr const char* kImages = "Nations.bmp";

    CFindOrgDialog(CGame* game, platform::AssetFiles& assets);

    void SetCallback(std::unique_ptr<CCallback> callback) { m_onPicked = std::move(callback); }
    void OnInitDialog() override;
    void OnListNotice(int id, platform::ui::ListNotice notice) override;
    void OnDestroy() override;

    const OrgNode* GetSelectedNode() const { return m_selected; }
    const COrgTreeCtrl& Tree() const { return m_tree; }

private:
    CGame* m_game;
    platform::AssetFiles& m_assets;
    COrgTreeCtrl m_tree;
    const OrgNode* m_selected = nullptr;
    std::unique_ptr<CCallback> m_onPicked;
};
