// The players of network play: each side's list, who commands which units,
// and the control messages that keep the lists of every copy equal.

#include <algorithm>
#include <charconv>
#include <initializer_list>
#include <string>

#include "ai/Game.h"
#include "platform/net/HostRelay.h"
#include "platform/ui/MessageBoxes.h"
#include "special/GameMessage.h"
#include "special/MultiPlayerDialog.h"
#include "special/NetSession.h"
#include "special/SpecialFrame.h"

using namespace platform::ui;

namespace {

// Any value but 1 maps to list 0, so an index built from a side read off the map or a message
// always stays within the two player lists; for example -1 gives 0.
int SideIndex(int side) { return side == 1 ? 1 : 0; }

// The letter, then the numbers separated by blanks.
std::string Fields(char letter, std::initializer_list<long long> numbers)
{
    // The first number follows the letter with no blank: Fields('H', {3, 1}) gives "H3 1".
    // FieldReader skips leading blanks, so it reads either form.
    std::string text(1, letter);
    bool first = true;
    for (long long number : numbers) {
        if (!first)
            text += ' ';
        first = false;
        text += std::to_string(number);
    }
    return text;
}

// Exactly one blank goes before the name. FieldReader::Name skips exactly one character after the
// last number it read, so "A1 42 Ann" yields the name "Ann".
std::string WithName(std::string text, const String& name)
{
    text += ' ';
    text += name.str();
    return text;
}

// Reads the fields of a control message the way its sender wrote them:
// decimal numbers after optional blanks, and a name after exactly one
// separator up to a line end.
class FieldReader {
public:
    // Only a view is kept, so the text passed in must outlive the reader.
    explicit FieldReader(std::string_view text)
        : m_text(text)
    {
    }

    // Blanks, tabs and line ends are skipped, because an 'F' message puts each node id on its own
    // line. One leading '+' is passed over, since from_chars does not take it. On failure,
    // including a value beyond long long, the position stays where it was. Example: "0 12 2\n5\n9"
    // yields 0, 12, 2, 5, 9.
    bool Number(long long& value)
    {
        while (m_pos < m_text.size() && (m_text[m_pos] == ' ' || m_text[m_pos] == '\t' || m_text[m_pos] == '\n'))
            ++m_pos;
        const char* begin = m_text.data() + m_pos;
        const char* end = m_text.data() + m_text.size();
        if (begin != end && *begin == '+')
            ++begin;
        const auto [next, error] = std::from_chars(begin, end, value);
        if (error != std::errc())
            return false;
        m_pos = static_cast<std::size_t>(next - m_text.data());
        return true;
    }
    // Only 0 or 1 is accepted; on any other value the side is left untouched.
    bool Side(int& side)
    {
        long long value = 0;
        if (!Number(value) || (value != 0 && value != 1))
            return false;
        side = static_cast<int>(value);
        return true;
    }
    // The range check keeps the cast to 32 bits exact: 4294967296 or -1 is refused, not wrapped.
    bool Id(std::uint32_t& id)
    {
        long long value = 0;
        if (!Number(value) || value < 0 || value > 0xffffffffLL)
            return false;
        id = static_cast<std::uint32_t>(value);
        return true;
    }
    // Values outside the 32-bit signed range are refused rather than truncated.
    bool Int(int& out)
    {
        long long value = 0;
        if (!Number(value) || value < INT32_MIN || value > INT32_MAX)
            return false;
        out = static_cast<int>(value);
        return true;
    }
    // The one character after the last number read is the separator that WithName wrote. The rest
    // up to the first line end is the name. With nothing left, the view is empty and the cleaned
    // name becomes "Unknown".
    String Name()
    {
        std::string_view rest = m_pos < m_text.size() ? m_text.substr(m_pos + 1) : std::string_view();
        rest = rest.substr(0, rest.find('\n'));
        return CSpecialFrame::CleanPlayerName(rest);
    }

private:
    std::string_view m_text;
    std::size_t m_pos = 0;
};

} // namespace

// An empty cleaned name would leave a blank row, so "Unknown" takes its place.
String CSpecialFrame::CleanPlayerName(std::string_view name)
{
    // The transport cleans the names of its records the same way, so the
    // player list, the chat and the status bar show one name.
    const std::string clean = platform::net::CleanName(name);
    return clean.empty() ? String("Unknown") : String(clean);
}

// Without a session the id is 0, which IsAllowedSender and ActsWithSendersUnits treat as a file or
// this copy's own entry.
std::uint32_t CSpecialFrame::OwnPlayerId() const { return m_netSession ? m_netSession->OwnPlayerId() : 0; }

// The host knows its own id; a caller names the host by the relay's fixed host id.
std::uint32_t CSpecialFrame::HostPlayerId() const
{
    if (!m_netSession)
        return 0;
    return m_netSession->IsHost() ? m_netSession->OwnPlayerId() : platform::net::HostRelay::kHostId;
}

// The pointer goes into the vector and is invalid after any add or remove on that side's list.
GamePlayer* CSpecialFrame::FindPlayer(std::uint32_t id, int side)
{
    std::vector<GamePlayer>& list = m_playerLists[SideIndex(side)];
    const auto found = std::find_if(list.begin(), list.end(), [id](const GamePlayer& p) { return p.id == id; });
    return found == list.end() ? nullptr : &*found;
}

// ---- queries ----

bool CSpecialFrame::IsFirstPlayerOfSide(int side) const
{
    // Throughout this code the front of a side's list is its Commander. AddPlayer gives the first
    // player the side's organisations, and PromoteToCommander rotates the chosen player to the
    // front.
    const std::vector<GamePlayer>& list = m_playerLists[SideIndex(side)];
    return !list.empty() && list.front().id == OwnPlayerId();
}

bool CSpecialFrame::IsLocalCommander()
{
    if (IsReplaying())
        return false;
    // In play by e-mail and hot seat too, a phase is started by the seat that
    // plays it: the player who hands over sees nothing of the other side's
    // phase start (its report, its air strikes and artillery landing), which
    // the next seat runs once it has taken the battle.
    if (!IsLocalInControl())
        return false;
    // Without a session the seat in control commands alone; in network play only the side's first
    // player does.
    return !m_netSession || IsFirstPlayerOfSide(m_localSide);
}

// The id is widened to 64 bits so that -1 can mean no holder. For each player of the node's side,
// the deepest of its assignments that contains the node is found, then the deepest of those across
// players wins. Example: A holds a division, B holds a brigade in it; a unit of the brigade gives
// B, a unit elsewhere in the division gives A.
std::int64_t CSpecialFrame::FindCommandingPlayer(const OrgNode* node) const
{
    if (!node)
        return -1;
    const OrgTree& tree = Game().m_orgTree;
    const OrgNode* best = nullptr;
    std::int64_t holder = -1;
    for (const GamePlayer& player : m_playerLists[SideIndex(node->GetSide())]) {
        const OrgNode* own = nullptr;
        for (int id : player.assignments) {
            const OrgNode* assigned = tree.FindNode(id);
            if (assigned && assigned->IsAncestorOf(node) && (!own || own->IsAncestorOf(assigned)))
                own = assigned;
        }
        // The most specific assignment wins; on equal nodes the later player.
        if (own && (!best || best->IsAncestorOf(own))) {
            best = own;
            holder = player.id;
        }
    }
    return holder;
}

// A position that names no unit in the stack at that hex refuses the whole order.
bool CSpecialFrame::AreUnitsUnderLocalCommand(const std::vector<int>& positions, int column, int row) const
{
    // Only network play assigns units to players.
    if (!m_netSession)
        return true;
    const CGame& game = Game();
    const std::uint32_t own = OwnPlayerId();
    for (int position : positions) {
        const UnitNode* unit = game.GetStackNode(column, row, position);
        if (!unit)
            return false;
        // A carrier's loaded units are checked on their own.
        if (HasStatus(unit->value, kUnitCarrying))
            continue;
        if (!unit->value.m_node) {
            // A unit outside the tree is its side's Commander's.
            const std::vector<GamePlayer>& list = m_playerLists[SideIndex(game.SideInHex(column, row))];
            if (list.empty() || list.front().id != own)
                return false;
            continue;
        }
        // One unit held by another player refuses the whole stack.
        if (FindCommandingPlayer(unit->value.m_node) != static_cast<std::int64_t>(own))
            return false;
    }
    return true;
}

// ---- list operations ----

void CSpecialFrame::AddPlayer(const String& name, int side, std::uint32_t id)
{
    // Other side values are dropped rather than mapped, unlike SideIndex.
    if (side != 0 && side != 1)
        return;
    // Removing first keeps each id in one list only, once. A player added again, as by Switch,
    // goes to the end of the new side's list.
    RemovePlayer(id);
    std::vector<GamePlayer>& list = m_playerLists[side];
    GamePlayer player { id, name, {}, 0 };
    // The first player of a side is its Commander and starts with all of its top organisations.
    if (list.empty())
        AssignSideOrganisations(player, side);
    list.push_back(std::move(player));
    // The row marks the player's organisations with its position.
    m_multiPlayerDialog->AddPlayerRow(list.back(), side);
    // The host tells the callers. A caller reaches here from an 'A' message and sends nothing
    // back.
    if (m_specialMode == kModemHost) {
        SendGameMessage(BuildPlayerAddedMessage(side, id, name));
    } else if (!m_playsHostSide && id == OwnPlayerId() && list.size() == 1) {
        ShowBox("You are the Commander for your side", kDefaultCaption, kBoxOk);
        m_multiPlayerDialog->SetCommanderControls(true);
    }
    // Once the other side has a second player, the flag stays cleared until ResetPlayerLists sets
    // it again.
    if (side != m_localSide && list.size() > 1)
        m_scrollToEnemyAction = false;
}

void CSpecialFrame::RemovePlayer(std::uint32_t id)
{
    for (int side = 0; side < 2; ++side) {
        std::vector<GamePlayer>& list = m_playerLists[side];
        const auto found = std::find_if(list.begin(), list.end(), [id](const GamePlayer& p) { return p.id == id; });
        if (found == list.end())
            continue;
        // A copy is kept because erase invalidates the iterator, and the row's position is 1-based
        // like the dialog rows.
        const GamePlayer removed = *found;
        const int position = static_cast<int>(found - list.begin()) + 1;
        list.erase(found);
        m_multiPlayerDialog->RemovePlayerRow(removed, position, side);
    }
}

// After clearing, the host adds itself back, so it heads its own side as Commander.
void CSpecialFrame::ResetPlayerLists()
{
    m_playerLists[0].clear();
    m_playerLists[1].clear();
    m_multiPlayerDialog->RefreshPlayerLists();
    m_multiPlayerDialog->RefreshTrees();
    m_scrollToEnemyAction = true;
    if (m_specialMode == kModemHost && m_netSession) {
        AddPlayer(m_netSession->GetLocalPlayerName(), m_localSide, OwnPlayerId());
        m_multiPlayerDialog->SetHostControls(true);
        m_multiPlayerDialog->SetCommanderControls(true);
    }
}

void CSpecialFrame::SwapPlayerLists()
{
    // The lists are indexed by side, so swapping them follows a change of the local side.
    std::swap(m_playerLists[0], m_playerLists[1]);
    m_multiPlayerDialog->RefreshPlayerLists();
    m_multiPlayerDialog->RefreshTrees();
}

void CSpecialFrame::ResetAssignments(int side)
{
    std::vector<GamePlayer>& list = m_playerLists[SideIndex(side)];
    // Each turn the Commander gets every top organisation of the side back, and every other player
    // loses theirs.
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (i == 0)
            AssignSideOrganisations(list[i], side);
        else
            list[i].assignments.clear();
    }
}

void CSpecialFrame::AssignSideOrganisations(GamePlayer& player, int side) const
{
    player.assignments.clear();
    for (const OrgNode* node : Game().m_orgTree.m_topNodes)
        if (node->GetSide() == side)
            player.assignments.push_back(node->m_id);
}

// The old marks are cleared before the ids are replaced, then the new ones are marked with the
// 1-based row.
void CSpecialFrame::SetPlayerAssignments(std::uint32_t id, int side, const std::vector<int>& nodeIds)
{
    std::vector<GamePlayer>& list = m_playerLists[SideIndex(side)];
    bool found = false;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].id != id)
            continue;
        found = true;
        m_multiPlayerDialog->ClearAssignments(list[i].assignments, side);
        list[i].assignments = nodeIds;
        m_multiPlayerDialog->MarkAssignments(list[i], static_cast<int>(i) + 1, side);
    }
    // Only changes to this copy's own player bring up the dialog and box.
    if (found && id == OwnPlayerId() && m_netSession) {
        // Within a drain the box waits for its end: many changes, one box.
        m_assignmentsNotice = true;
        if (!m_draining)
            ShowAssignmentsNotice();
    }
}

void CSpecialFrame::MarkPlayerDone(std::uint32_t id, int side)
{
    if (GamePlayer* player = FindPlayer(id, side)) {
        player->flags |= GamePlayer::kDone;
        m_multiPlayerDialog->RefreshDoneMarks();
    }
}

// 'C' carries only the id; each receiver marks it in both lists.
void CSpecialFrame::MarkLocalPlayerDone()
{
    if (!m_netSession)
        return;
    MarkPlayerDone(OwnPlayerId(), m_localSide);
    SendGameMessage(Fields('C', { OwnPlayerId() }));
}

// The position is 1-based, and 0 means the last player. Example: list [A, B, C] with position 3
// gives index 2, and the rotation makes [C, A, B], with C as Commander and the order of the rest
// kept.
void CSpecialFrame::PromoteToCommander(int position, int side)
{
    if (side != 0 && side != 1)
        return;
    std::vector<GamePlayer>& list = m_playerLists[side];
    const int count = static_cast<int>(list.size());
    if (position < 0 || position > count || count == 0)
        return;
    const std::size_t index = position == 0 ? list.size() - 1 : static_cast<std::size_t>(position - 1);
    const std::uint32_t oldCommander = list.front().id;
    const std::uint32_t newCommander = list[index].id;
    std::rotate(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(index),
        list.begin() + static_cast<std::ptrdiff_t>(index) + 1);
    m_multiPlayerDialog->RefreshPlayerLists();
    m_multiPlayerDialog->RefreshTrees();
    // The host and play without a session show no boxes, and a Commander promoted in place sees
    // none either.
    if (m_specialMode == kModemHost || !m_netSession || oldCommander == newCommander)
        return;
    if (oldCommander == OwnPlayerId()) {
        ShowBox("You have been demoted from Commander of your side", kDefaultCaption, kBoxOk);
        m_multiPlayerDialog->SetCommanderControls(false);
    }
    if (newCommander == OwnPlayerId()) {
        ShowBox("You have been promoted to Commander of your side", kDefaultCaption, kBoxOk);
        m_multiPlayerDialog->SetCommanderControls(true);
    }
}

void CSpecialFrame::SetLocalSide(int side)
{
    side = SideIndex(side);
    const bool changed = side != m_localSide;
    m_localSide = side;
    if (changed && m_netSession) {
        SwapPlayerLists();
        // Each receiver swaps its own lists and flips its own m_localSide.
        SendGameMessage("E");
    }
}

bool CSpecialFrame::HasOtherPlayers() const
{
    const std::uint32_t own = OwnPlayerId();
    for (const std::vector<GamePlayer>& list : m_playerLists)
        for (const GamePlayer& player : list)
            if (player.id != own)
                return true;
    return false;
}

// ---- frame hooks ----

bool CSpecialFrame::BeginPlayerTurn(const String& text)
{
    // Assignments of both sides go back to the Commander before the turn begins.
    ResetAssignments(0);
    ResetAssignments(1);
    m_multiPlayerDialog->RefreshTrees();
    m_multiPlayerDialog->RefreshPlayerLists();
    return COptionsFrame::BeginPlayerTurn(text);
}

bool CSpecialFrame::EndPhase(bool flag)
{
    // Only the side to move has its done marks cleared.
    for (GamePlayer& player : m_playerLists[SideIndex(Game().m_map.GetSide())])
        player.flags &= static_cast<std::uint8_t>(~GamePlayer::kDone);
    m_multiPlayerDialog->RefreshDoneMarks();
    return COptionsFrame::EndPhase(flag);
}

// ---- the Multi-Player dialog's actions ----

void CSpecialFrame::OnAssign()
{
    const CMultiPlayerDialog& dialog = *m_multiPlayerDialog;
    const int side = dialog.SelectedSide();
    const OrgNode* node = Game().m_orgTree.FindNode(dialog.SelectedNodeId());
    // The node lookup runs before the id check, so an id of -1 is refused either way.
    if (side == -1 || dialog.SelectedNodeId() == -1 || !node) {
        ReportError("No selections have been made for assignment");
        return;
    }
    if (side != m_localSide) {
        ReportError("Cannot make assignments for other side");
        return;
    }
    if (node->GetSide() != side) {
        ReportError("Cannot make assignments across sides");
        return;
    }
    std::vector<GamePlayer>& list = m_playerLists[SideIndex(side)];
    const int position = dialog.SelectedPosition();
    // A row the list lacks takes nothing away from its holder either.
    if (position < 0 || position >= static_cast<int>(list.size()))
        return;
    // OnDeassign reads the same selected node and takes it from its current holder first, so a
    // node stays with one player. It changes no list sizes, so the reference below stays valid.
    OnDeassign();
    GamePlayer& player = list[static_cast<std::size_t>(position)];
    player.assignments.push_back(node->m_id);
    m_multiPlayerDialog->MarkAssignments(player, position + 1, side);
    // 'F' carries the player's full list, which replaces the one each receiver holds.
    SendGameMessage(BuildAssignmentsMessage(player, side));
}

// Only the first player found holding the node loses it, and the loop then stops.
void CSpecialFrame::OnDeassign()
{
    const OrgNode* node = Game().m_orgTree.FindNode(m_multiPlayerDialog->SelectedNodeId());
    if (!node || node->GetSide() != m_localSide)
        return;
    const int side = node->GetSide();
    std::vector<GamePlayer>& list = m_playerLists[SideIndex(side)];
    for (std::size_t i = 0; i < list.size(); ++i) {
        GamePlayer& player = list[i];
        const auto held = std::find(player.assignments.begin(), player.assignments.end(), node->m_id);
        if (held == player.assignments.end())
            continue;
        m_multiPlayerDialog->ClearAssignments(player.assignments, side);
        player.assignments.erase(held);
        m_multiPlayerDialog->MarkAssignments(player, static_cast<int>(i) + 1, side);
        SendGameMessage(BuildAssignmentsMessage(player, side));
        return;
    }
}

void CSpecialFrame::OnPromote()
{
    const int position = m_multiPlayerDialog->SelectedPosition();
    const int side = m_multiPlayerDialog->SelectedSide();
    // The selected row is 0-based, and row 0 is already Commander, so it is skipped.
    if (position <= 0 || (side != 0 && side != 1) || position >= static_cast<int>(m_playerLists[side].size()))
        return;
    PromoteToCommander(position + 1, side);
    // 'H' carries the same 1-based position, which receivers pass to PromoteToCommander.
    SendGameMessage(Fields('H', { position + 1, side }));
}

void CSpecialFrame::OnSwitch()
{
    const int position = m_multiPlayerDialog->SelectedPosition();
    const int side = m_multiPlayerDialog->SelectedSide();
    if (position < 0 || (side != 0 && side != 1) || position >= static_cast<int>(m_playerLists[side].size()))
        return;
    // A copy is kept because AddPlayer removes the entry from this list.
    const GamePlayer player = m_playerLists[side][static_cast<std::size_t>(position)];
    if (player.id == OwnPlayerId())
        return;
    AddPlayer(player.name, 1 - side, player.id);
    // 'G' gives the new side first, then the id and name.
    SendGameMessage(WithName(Fields('G', { 1 - side, player.id }), player.name));
}

void CSpecialFrame::HighlightSelectedOrganisation()
{
    MapView().HighlightOrganization(Game().m_orgTree.FindNode(m_multiPlayerDialog->SelectedNodeId()));
}

void CSpecialFrame::OnMultiPlayerDialog()
{
    if (!m_netSession) {
        ReportError("Multi-Player dialog only available under network play");
        return;
    }
    m_multiPlayerDialog->Show(Services().dialogs);
}

// ---- the network play timer ----

void CSpecialFrame::UpdateControlIndicator()
{
    // Icon 0 means no mode, 1 in control, 4 not. The timer fires one minute early so
    // OnNetworkTimer can warn: 5 minutes arms 240000 ms, then another 60000.
    StopTimer(kNetworkTimer);
    if (m_specialMode == kNone) {
        StatusBar().SetControlIcon(0);
        return;
    }
    StatusBar().SetControlIcon(IsLocalInControl() ? 1 : 4);
    if (IsModemMode() && m_timerMinutes > 0 && IsLocalCommander())
        StartTimer(kNetworkTimer, (m_timerMinutes - 1) * 60000);
}

void CSpecialFrame::OnNetworkTimer()
{
    StopTimer(kNetworkTimer);
    const int icon = StatusBar().GetControlIcon();
    // A second firing, after the warning icon is up, ends the phase. The first firing sets the
    // warning icon, rearms for one minute and sends 'y' so that other copies show it too.
    if (icon == 2 || icon == 3) {
        SendNextPhase();
        EndPhase(true);
        return;
    }
    StatusBar().SetControlIcon(IsLocalInControl() ? 2 : 3);
    StartTimer(kNetworkTimer, 60000);
    SendGameMessage("y");
}

// ---- the control messages ----

std::string CSpecialFrame::BuildPlayerAddedMessage(int side, std::uint32_t id, const String& name)
{
    // "A<side> <id> <name>", read in that order by the 'A' case.
    return WithName(Fields('A', { side, id }), name);
}

std::string CSpecialFrame::BuildPlayerAnnouncedMessage() const
{
    const String name = m_netSession ? m_netSession->GetLocalPlayerName() : String();
    // The id comes before the side here, unlike 'A', and the 'B' case reads them in that order.
    return WithName(Fields('B', { OwnPlayerId(), m_localSide }), name);
}

std::string CSpecialFrame::BuildAssignmentsMessage(const GamePlayer& player, int side)
{
    // Example: a player 12 of side 0 holding nodes 5 and 9 gives "F0 12 2\n5\n9".
    std::string text = Fields('F', { side, player.id, static_cast<long long>(player.assignments.size()) });
    for (int id : player.assignments) {
        text += '\n';
        text += std::to_string(id);
    }
    return text;
}

bool CSpecialFrame::IsAllowedSender(std::string_view text, std::uint32_t senderId) const
{
    // Files, and this copy's own entries, are checked by what they hold.
    if (senderId == 0 || !m_netSession || text.empty())
        return true;
    const CGame& game = Game();
    const int toMove = SideIndex(game.m_map.GetSide());
    const std::vector<GamePlayer>& moving = m_playerLists[toMove];
    // On a caller this is the relay's host id, which is what the relay reports for the host.
    const bool fromHost = senderId == HostPlayerId();
    const bool fromMovingSide
        = std::any_of(moving.begin(), moving.end(), [senderId](const GamePlayer& p) { return p.id == senderId; });
    const bool fromMovingCommander = !moving.empty() && moving.front().id == senderId;
    // The reader starts past the letter.
    FieldReader fields(text.substr(1));
    switch (text.front()) {
    case 's':
    case 'A':
    case 'E':
    case 'G':
    case 'H':
    case 'u':
        // These letters change the game or the lists for everyone, so only the host may send them.
        return fromHost;
    case 'B': {
        // A caller's side is set once, at its announce; only the host's
        // Switch changes it after.
        std::uint32_t id = 0;
        // Only the host takes 'B', and only from an unlisted sender that names itself.
        return m_specialMode == kModemHost && fields.Id(id) && id == senderId && !IsListedPlayer(id);
    }
    case 'C': {
        std::uint32_t id = 0;
        // A player may mark only itself done, and only while its side moves.
        return fields.Id(id) && id == senderId && fromMovingSide;
    }
    case 'D':
    case 'k':
    case 'p':
    case 'y':
        return fromMovingCommander;
    // The host may send any player's assignments; otherwise only the Commander of the side named.
    case 'F': {
        int side = 0;
        if (fromHost)
            return true;
        if (!fields.Side(side))
            return false;
        const std::vector<GamePlayer>& list = m_playerLists[side];
        return !list.empty() && list.front().id == senderId;
    }
    case 'c':
        return true;
    default:
        // An order comes from a player of the side to move that commands
        // units of it: the Commander, or one holding organisations.
        return fromHost || (fromMovingSide && CommandsUnits(senderId, toMove));
    }
}

// The host and the moving Commander act for everything; other players only for units they command.
bool CSpecialFrame::ActsWithSendersUnits(const game_message::GameMessage& message, std::uint32_t senderId) const
{
    if (senderId == 0 || !m_netSession || senderId == HostPlayerId())
        return true;
    const CGame& game = Game();
    const int toMove = SideIndex(game.m_map.GetSide());
    const std::vector<GamePlayer>& moving = m_playerLists[toMove];
    // The Commander acts for the whole side (what lands at a phase start too).
    if (!moving.empty() && moving.front().id == senderId)
        return true;
    // A unit of the other side acts in this phase only as the mover's
    // copy computes it (opportunity fire); one of the side to move is the
    // sender's when its organisation is; one outside the tree, the Commander's.
    const auto own = [&](const PlacedUnit& unit) {
        if (!unit.m_type || unit.m_type->GetSide() != toMove)
            return true;
        return unit.m_node && FindCommandingPlayer(unit.m_node) == static_cast<std::int64_t>(senderId);
    };
    switch (message.letter) {
    case 'j':
        // A carrier followed by a carried unit is skipped, and each loaded unit is checked on its
        // own.
        for (std::size_t i = 0; i < message.moved.size(); ++i) {
            // A carrier's loaded units answer for it.
            const bool carrier = i + 1 < message.moved.size() && HasStatus(message.moved[i + 1].unit, kUnitCarried);
            if (!carrier && !own(message.moved[i].unit))
                return false;
        }
        return true;
    case 'f':
        return own(message.unit);
    case 'n': {
        // A non-negative position passes unchecked; otherwise the firer is found in the stack at
        // the hex.
        if (message.position >= 0)
            return true;
        const UnitNode* firer = game.GetStackNode(message.hex.column, message.hex.row, message.stackPosition);
        return firer && own(firer->value);
    }
    default:
        return true;
    }
}

bool CSpecialFrame::IsListedPlayer(std::uint32_t id) const
{
    for (const std::vector<GamePlayer>& list : m_playerLists)
        for (const GamePlayer& player : list)
            if (player.id == id)
                return true;
    return false;
}

// The Commander always commands units, and so does any player holding organisations.
bool CSpecialFrame::CommandsUnits(std::uint32_t id, int side) const
{
    const std::vector<GamePlayer>& list = m_playerLists[SideIndex(side)];
    if (!list.empty() && list.front().id == id)
        return true;
    for (const GamePlayer& player : list)
        if (player.id == id && !player.assignments.empty())
            return true;
    // A side without organisations has nothing to assign: its units are
    // everybody's of the side.
    for (const OrgNode* node : Game().m_orgTree.m_topNodes)
        if (node->GetSide() == SideIndex(side))
            return false;
    return true;
}

// 'c' is accepted from anyone; 's', 'A' and 'F' only from the host.
bool CSpecialFrame::MayComeToOneAlone(char letter, std::uint32_t senderId) const
{
    if (letter == 'c')
        return true;
    return senderId == HostPlayerId() && (letter == 's' || letter == 'A' || letter == 'F');
}

void CSpecialFrame::ShowAssignmentsNotice()
{
    // The flag lets a drain collect several changes into one box.
    if (!m_assignmentsNotice)
        return;
    m_assignmentsNotice = false;
    OnMultiPlayerDialog();
    ShowBox("Your org assignments have been changed", kDefaultCaption, kBoxOk);
}

bool CSpecialFrame::DispatchControlMessage(std::string_view text, std::uint32_t /*senderId*/)
{
    // False hands other letters on to other handlers. True means the message is consumed, even
    // when its fields do not parse.
    if (text.empty() || std::string_view("ABCEFGHuy").find(text.front()) == std::string_view::npos)
        return false;
    // Only network play speaks of players; a file's such entry does nothing.
    if (!m_netSession)
        return true;
    FieldReader fields(text.substr(1));
    switch (text.front()) {
    case 'A': {
        int side = 0;
        std::uint32_t id = 0;
        if (fields.Side(side) && fields.Id(id))
            AddPlayer(fields.Name(), side, id);
        return true;
    }
    case 'B': {
        int side = 0;
        std::uint32_t id = 0;
        // Only the host takes announces; a caller ignores them.
        if (m_specialMode != kModemHost || !fields.Id(id) || !fields.Side(side))
            return true;
        // The caller counts sides from the host's.
        AddPlayer(fields.Name(), m_localSide == 1 ? 1 - side : side, id);
        // Admission follows listing, so the caller is in the lists before the session admits it.
        m_netSession->Admit(id);
        return true;
    }
    case 'C': {
        std::uint32_t id = 0;
        if (fields.Id(id)) {
            // 'C' names no side, so both lists are tried.
            MarkPlayerDone(id, 1);
            MarkPlayerDone(id, 0);
        }
        return true;
    }
    case 'E':
        SwapPlayerLists();
        // Only the host may send 'E', and each receiver flips its own side along with the lists.
        m_localSide = 1 - m_localSide;
        UpdateControlIndicator();
        return true;
    case 'F':
        OnAssignmentsChanged(text.substr(1));
        return true;
    case 'G':
        OnPlayerSwitched(text.substr(1));
        return true;
    case 'H': {
        int position = 0;
        int side = 0;
        if (fields.Int(position) && fields.Side(side))
            PromoteToCommander(position, side);
        return true;
    }
    case 'u': {
        int minutes = 0;
        // A time outside 0 to kMaxTimerMinutes is ignored.
        if (fields.Int(minutes) && minutes >= 0 && minutes <= kMaxTimerMinutes)
            OnTimerSet(minutes);
        return true;
    }
    case 'y':
        StatusBar().SetControlIcon(IsLocalInControl() ? 2 : 3);
        return true;
    default:
        return true;
    }
}

void CSpecialFrame::OnAssignmentsChanged(std::string_view text)
{
    FieldReader fields(text);
    int side = 0;
    std::uint32_t id = 0;
    int count = 0;
    if (!fields.Side(side) || !fields.Id(id) || !fields.Int(count))
        return;
    // Assignments for a player absent from that side are dropped.
    if (!FindPlayer(id, side))
        return;
    const OrgTree& tree = Game().m_orgTree;
    ConstOrgNodeList all;
    tree.CollectAllNodes(all);
    // Never more ids than the tree has nodes, whatever the count says.
    const int most = std::min(count, static_cast<int>(all.Count()));
    std::vector<int> nodes;
    for (int i = 0; i < most; ++i) {
        int nodeId = 0;
        if (!fields.Int(nodeId))
            break;
        if (tree.FindNode(nodeId))
            nodes.push_back(nodeId);
    }
    SetPlayerAssignments(id, side, nodes);
}

void CSpecialFrame::OnPlayerSwitched(std::string_view text)
{
    FieldReader fields(text);
    int side = 0;
    std::uint32_t id = 0;
    if (!fields.Side(side) || !fields.Id(id))
        return;
    const String name = fields.Name();
    // Other players' moves only refresh the list; this copy's own move changes its side and its
    // view.
    if (id != OwnPlayerId()) {
        m_multiPlayerDialog->RefreshPlayerLists();
        ShowBox(std::string("Player '").append(name.str()).append("' has changed sides"), kDefaultCaption, kBoxOk);
    } else {
        CGame& game = Game();
        m_localSide = side;
        // The switched player plays the other side, so whether it plays the host's side flips.
        m_playsHostSide = !m_playsHostSide;
        // The new side's hidden state is read before it is revealed, then passed to the other
        // side. Example: if side 1 was hidden, after the switch side 1 shows and side 0 is hidden.
        const bool hidden = game.IsSideHidden(side);
        game.SetSideFogOfWar(side, 0);
        game.SetSideFogOfWar(1 - side, hidden ? 1 : 0);
        MapView().Redraw();
        RefreshCurrentHex();
        m_multiPlayerDialog->RefreshPlayerLists();
        m_multiPlayerDialog->RefreshTrees();
        ShowBox("You have been switched to the other side", kDefaultCaption, kBoxOk);
    }
    // Commander controls follow whether this copy now heads its side.
    m_multiPlayerDialog->SetCommanderControls(IsFirstPlayerOfSide(m_localSide));
}

void CSpecialFrame::OnTimerSet(int minutes)
{
    m_timerMinutes = minutes;
    // Run for 0 too, so that a cancelled timer is disarmed.
    UpdateControlIndicator();
    if (minutes != 0)
        ShowBox(std::string("Timer has been set to ").append(std::to_string(minutes)).append(" minutes"),
            "Timer Message", kBoxOk);
    else
        ShowBox("Timer has been canceled", "Timer Message", kBoxOk);
}
