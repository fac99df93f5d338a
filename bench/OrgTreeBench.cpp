// The organisation tree of the Find Organization dialog on a large battle:
// 300 platoons a side under their companies, battalions, regiments and a
// division, grouped by nation with images and an item map. Goal: under 5 ms.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "frame/OrgTreeCtrl.h"
#include "model/OrgTree.h"

namespace {

// One side: a division of 5 regiments of 2 battalions of 3 companies of 10
// platoons; ids from `firstId` up.
void AddSide(OrgTree& tree, int nation, int firstId)
{
    int id = firstId;
    auto make = [&](int level, const std::string& name) {
        std::unique_ptr<OrgNode> node
            = level ? std::unique_ptr<OrgNode>(std::make_unique<FormationNode>(level)) : std::make_unique<OrgNode>(0);
        node->m_code = level ? std::uint32_t(nation) * 100000 + 1 : std::uint32_t(nation) * 1000 + 101;
        node->m_id = id++;
        node->m_nodeName = name;
        return node;
    };
    FormationNode* division = tree.m_topNodes.Append(make(5, "Division"))->AsFormation();
    for (int r = 0; r < 5; ++r) {
        auto* regiment = division->AppendChild(make(3, "Regiment " + std::to_string(r + 1)))->AsFormation();
        for (int b = 0; b < 2; ++b) {
            auto* battalion = regiment->AppendChild(make(2, "Battalion " + std::to_string(b + 1)))->AsFormation();
            for (int c = 0; c < 3; ++c) {
                auto* company = battalion->AppendChild(make(1, "Company " + std::to_string(c + 1)))->AsFormation();
                for (int p = 0; p < 10; ++p)
                    company->AppendChild(make(0, "Platoon " + std::to_string(p + 1)));
            }
        }
    }
}

void BM_OrgTreeFillByNation(benchmark::State& state)
{
    OrgTree organisation;
    AddSide(organisation, 10, 1000);
    AddSide(organisation, 1, 5000);
    const platform::gfx::Surface strip(18 * 38, 18, platform::gfx::Rgb(255, 255, 255));
    COrgTreeCtrl tree("Existing Organizations", organisation.m_topNodes);
    tree.LoadImageList(strip, 18, platform::gfx::Rgb(255, 255, 255));
    tree.SetByNation(true);
    for (auto _ : state) {
        tree.ResetItemMap();
        tree.FillTree();
        benchmark::DoNotOptimize(tree.ItemCount());
    }
    state.counters["items"] = tree.ItemCount();
}
BENCHMARK(BM_OrgTreeFillByNation)->Unit(benchmark::kMillisecond);

} // namespace
