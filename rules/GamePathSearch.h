#pragma once
// Path search: the hexes a stack can reach with its action points, and a
// route to a goal hex. Nothing here moves a unit; the step costs are the
// orders layer's.

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

#include "model/IntRange.h"
#include "model/Lists.h"
#include "model/PlacedUnit.h"
#include "rules/GameSession.h"

struct SearchStep;
using SearchNode = ListNode<SearchStep>;

// One hex of a search with its least cost so far and the node it was
// reached from (null for the start). The empty step has column and row -1.
struct SearchStep {
    int column = -1;
    int row = -1;
    int cost = 0;
    const SearchNode* parent = nullptr;

    bool IsValid() const { return column != -1 && row != -1; }
};
// A search's nodes. Parents point into the same list, so a list is never
// copied, only read and freed; its nodes never move.
using SearchList = RecordList<SearchStep>;

class CGamePathSearch : public CGameSession {
public:
    CGamePathSearch();
    ~CGamePathSearch() override = default;

    // Every hex the listed units of (x, y) can reach, with its least cost,
    // the start first at cost 0. A refused selection (no units, a position
    // past the stack or given twice, a hex off the map) leaves the list
    // empty.
    void FindReachableHexes(int x, int y, const int* positions, int count, SearchList& nodes);
    // The way from the start to the first node at the goal, start first;
    // empty when the list holds no node there or its chain misses the start.
    static void ExtractPath(HexList& path, const SearchList& nodes, int startX, int startY, int goalX, int goalY);
    // A greedy walk toward the goal: the path to the last hex it reached.
    // Returns how close to the goal the walk came (0 when it got there);
    // a refused selection or a hex off the map gives an empty path and
    // kNoSearch.
    int FindMovePath(int startX, int startY, int goalX, int goalY, const int* positions, int count, HexList& path);
    // The same walk, trying a detour step wherever it gets stuck.
    int FindMovePathWithDetours(
        int startX, int startY, int goalX, int goalY, const int* positions, int count, HexList& path);
    // The walk for a movement profile the caller gives (the computer
    // opponent's planning); only its result is kept.
    int FindPathForProfile(const PlacedUnit& profile, int startX, int startY, int goalX, int goalY, int side,
        int selectedCount, int selectedStrength);

    // The result of a search that could not start.
    static constexpr int kNoSearch = 2147483647;

    HexGrid<int> m_searchState; // per hex: 0 not yet seen, 1 open, 2 expanded
    HexPos m_start { -1, -1 };
    HexPos m_goal { -1, -1 };
    int m_selectedCount = 0;
    int m_selectedStrength = 0;
    int m_side = 0;
    PlacedUnit m_profile;
    int m_budget = 0;

private:
    enum StepCostKind { kFullStep, kStepWithoutEnemyTest, kStepMinesOnly, kStepCostKinds };
    static constexpr int kStateUnseen = 0;
    static constexpr int kStateOpen = 1;
    static constexpr int kStateExpanded = 2;
    // A step cost not asked yet in this search.
    static constexpr int kUnknownStepCost = std::numeric_limits<int>::min();
    static constexpr int kNoDetourOffer = std::numeric_limits<int>::max();

    // Counts, strength, side, profile and budget from the start hex's
    // listed units; false for a selection the resolver refuses.
    bool SetUpSelection(const int* positions, int count);
    // Empties the state grid and forgets the step costs of the last search.
    void BeginSearch();
    SearchNode* AddSearchNode(SearchList& nodes, const SearchStep& step);
    void ExpandReachable(SearchList& nodes);
    // The two selection searches differ only in whether the walk may detour.
    int FindSelectionPath(
        int startX, int startY, int goalX, int goalY, const int* positions, int count, HexList& path, bool withDetours);
    int WalkTowardGoal(bool withDetours);
    SearchNode* AddWalkStep(const SearchStep& step);
    SearchStep ChooseNextStep(int& bound, bool keepAll);
    SearchStep ChooseDetourStep(int& bound);
    static void CopyPathFromNode(HexList& path, const SearchNode* last);
    int& State(int x, int y) { return m_searchState.At(x, y); }
    bool OnGrid(int x, int y) const { return m_searchState.Contains(x, y); }
    // The step cost of the kind from the node's hex across the side; the
    // costs cannot change during one search, so each is asked once.
    int StepCost(StepCostKind kind, const SearchStep& from, int direction, const HexPos& to);
    // The orders layer's step cost of the kind, asked afresh.
    int AskStepCost(StepCostKind kind, const SearchStep& from, const HexPos& to);

    // One neighbour of a walk node: its hex, its distance to the goal, the
    // cost of the plain walk's step there once asked, and each kind of step
    // cost once asked. A walk has one node per hex, so the costs kept with
    // its neighbours are the search's costs from that hex, next to the data
    // the scans read anyway.
    // Every kind of step cost is 0 or the same cost, that of the mines-only
    // step: the other kinds only refuse more. That cost is kept once any
    // kind tells it (a cost not 0, or the mines-only kind asked).
    struct WalkNeighbour {
        int column;
        int row;
        int distance;
        int cost;
        int costs[kStepCostKinds];
        int minesCost;
    };
    // The step cost of the kind to the walk node's neighbour, asked once.
    int WalkStepCost(StepCostKind kind, const SearchStep& from, WalkNeighbour& neighbour);
    // A walk node with what its neighbours not yet known to be seen still
    // allow: the least distance to the goal among those not known to refuse
    // the plain walk's step, among all, and among those whose step cost is
    // not asked yet, and the least total of the steps asked. Where no
    // neighbour within the bound can step, or every one that can costs more
    // than the best offer of the scan so far, the node can change nothing
    // and its neighbours are not looked at.
    // What the plain walk's scan reads of every node, kept apart from the
    // rest so that the nodes it passes over cost it little to read.
    struct WalkKey {
        static constexpr int kHole = std::numeric_limits<int>::min();
        int nearest;
        int nearestUnasked;
        int cheapest;

        bool IsHole() const { return cheapest == kHole; }
    };
    struct WalkNode {
        SearchNode* node;
        int column;
        int row;
        int nearest; // the plain walk's offers
        int nearestAny; // the detour's
        int nearestUnasked;
        int cheapest;
        // The detour's offers: the least distance among those whose
        // mines-only cost is not known (the goal's counted there too: a
        // detour may step onto it at no cost), and the least total of the
        // others' steps (kNoDetourOffer for none; a total as large counts
        // as one less).
        int nearestUnknown;
        int cheapestDetour;
        std::uint32_t first; // its neighbours in m_walkNeighbours
        std::uint32_t count;

        // Takes in a neighbour still unseen. Here, to be inlined into the
        // scans that call it for every neighbour.
        void Note(const WalkNeighbour& neighbour, int stepCost)
        {
            if (neighbour.minesCost == kUnknownStepCost || neighbour.distance == 0)
                nearestUnknown = std::min(nearestUnknown, neighbour.distance);
            else if (neighbour.minesCost != 0)
                cheapestDetour = std::min(cheapestDetour,
                    std::min(ClampToInt(std::int64_t { stepCost } + neighbour.minesCost), kNoDetourOffer - 1));
            nearestAny = std::min(nearestAny, neighbour.distance);
            if (neighbour.cost == kUnknownStepCost)
                nearestUnasked = std::min(nearestUnasked, neighbour.distance);
            if (neighbour.cost == 0)
                return;
            nearest = std::min(nearest, neighbour.distance);
            if (neighbour.cost != kUnknownStepCost)
                cheapest = std::min(cheapest, ClampToInt(std::int64_t { stepCost } + neighbour.cost));
        }
        void Forget();
        bool IsSpent() const;
        // A node left out of the list keeps its place empty until the
        // holes are removed.
        void MakeHole();
        bool IsHole() const { return node == nullptr; }
        WalkKey Key() const;
    };
    void AddWalkNode(SearchNode* node);

    // The walk's open nodes in list order, those that may still offer a
    // step; and those set aside while none of their neighbours lies within
    // the bound (only a detour, which raises it, takes them back). The set
    // aside are kept by the least distance of their neighbours: a detour
    // passes over those beyond its reach, so they wait for a later one.
    std::vector<WalkNode> m_walkNodes;
    std::vector<WalkKey> m_walkKeys; // one per node of m_walkNodes
    std::size_t m_walkHoles = 0;
    void RemoveWalkHoles();
    void RebuildWalkKeys();
    // The walk's hexes in the order taken, room for every hex of the map
    // held from the start: the parents point into it, so it never moves.
    std::vector<SearchNode> m_walkSteps;
    std::vector<std::vector<WalkNode>> m_farNodes;
    std::size_t m_farLowest = 0; // no node set aside below
    std::size_t m_farHighest = 0; // nor above
    void SetAside(const WalkNode& node);
    // The detour's nodes taken back and its merge, kept so their storage is
    // reused.
    std::vector<WalkNode> m_returningNodes;
    std::vector<WalkNode> m_mergedNodes;
    std::vector<WalkNeighbour> m_walkNeighbours;
    std::vector<std::uint32_t> m_costStamp;
    std::vector<int> m_stepCosts;
    std::uint32_t m_searchNumber = 0;
};
