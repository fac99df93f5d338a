// The frame's sounds: effects by unit class with a random variant, the
// effect sequences of the map view, each step of a move, music piece after
// piece and the end-of-battle screen.

#include <cstdio>

#include "frame/GameFrame.h"
#include "frame/PictureDialog.h"

namespace {

// Program-wide: the effect sound a later one stops, and the steps moved
// since the last movement sound.
int g_lastEffectSound = 0;
// Raised only while the 3D view shows a step that made no sound, so after a sound four silent
// steps pass and the fifth sounds (0→1→2→3→4, then 4 >= kStepsPerSound); in the 2D view only
// forced steps sound.
int g_moveSteps = 0;

constexpr int kWater = 1;
constexpr int kShallowWater = 10;
constexpr int kSnowClass = 3;
constexpr int kSplashClass = 8;
// Bits of PlatoonType::m_moveFlags: a movement sound only on a snow surface, a splash in unfrozen
// water unless the no-splash bit is also set, and a carrier shown as its load (ShowMoveStep).
constexpr std::uint32_t kMoveOnSnow = 0x100;
constexpr std::uint32_t kMoveSwims = 0x80;
constexpr std::uint32_t kMoveNoSplash = 0x400;
constexpr std::uint32_t kMoveCarriesAcross = 0x1000;
constexpr int kStepsPerSound = 4;
constexpr int kEndScreenDelayMs = 2000;

// Output longer than 63 characters is cut short by snprintf.
std::string Format(const char* pattern, int a)
{
    char text[64];
    std::snprintf(text, sizeof text, pattern, a);
    return text;
}

std::string Format(const char* pattern, int a, int b)
{
    char text[64];
    std::snprintf(text, sizeof text, pattern, a, b);
    return text;
}

// A valid index into the sound table's classes; the aircraft and bomb sounds stay silent outside
// it.
bool IsSoundClass(int soundClass) { return soundClass >= 0 && soundClass < SoundTable::kClasses; }

} // namespace

void CGameFrame::ResetProgramSoundState()
{
    g_lastEffectSound = 0;
    g_moveSteps = 0;
}

// A separator is added only when the folder is non-empty and does not already end in one: "." and
// "load0.wav" give "./load0.wav". When the assets cannot resolve the file, the joined path is
// returned as it is.
std::string CGameFrame::SoundPath(const std::string& folder, const std::string& name) const
{
    std::string path = folder;
    if (!path.empty() && path.back() != '/' && path.back() != '\\')
        path += '/';
    path += name;
    if (const auto found = Services().assets.Resolve(path))
        return found->string();
    return path;
}

// The draw is scaled to the count and truncated: count 3 and a draw of 0.7 give 2. The clamp keeps
// a draw of 1.0 or more inside the range.
int CGameFrame::DrawVariant(int count)
{
    if (count <= 0)
        return 0;
    const int variant = static_cast<int>(m_soundDraws->Next() * count);
    return std::clamp(variant, 0, count - 1);
}

// With Sound Effects off nothing is recorded, so LastSoundPath keeps the previous path. A sound
// played without `keep` clears the kept id, so no later effect will stop it.
void CGameFrame::PlayWave(const std::string& name, bool keep)
{
    if (!m_options.sound)
        return;
    m_lastSoundPath = SoundPath(m_soundsFolder, name);
    if (g_lastEffectSound != 0)
        m_soundPlayer->StopSound(g_lastEffectSound);
    const int id = m_soundPlayer->PlaySound(m_lastSoundPath);
    g_lastEffectSound = keep ? id : 0;
}

// The snow bit wins: such a type is silent (class 0) off snow, before the splash test. A swimmer
// in unfrozen water splashes; every other case takes the type's own class.
int CGameFrame::GetMovementSoundClass(const PlatoonType& type, int x, int y) const
{
    const TerrainConditions& conditions = m_game->m_terrain;
    if ((type.m_moveFlags & kMoveOnSnow) != 0 && conditions.surface != kSnowClass)
        return 0;
    if ((type.m_moveFlags & kMoveSwims) != 0 && (type.m_moveFlags & kMoveNoSplash) == 0
        && m_game->GetEffectiveTerrain(x, y) == kWater && conditions.water != TerrainConditions::kFrozen)
        return kSplashClass;
    return type.MovementSoundClass();
}

// A class with no variants in the table stays silent. For example, class 2 with variant 1 plays
// "2movement1.wav".
void CGameFrame::PlayMovementSound(const PlacedUnit& unit, int x, int y)
{
    if (!unit.m_type)
        return;
    const int soundClass = GetMovementSoundClass(*unit.m_type, x, y);
    const int count = m_sounds->Movement(soundClass);
    if (count > 0)
        PlayWave(Format("%dmovement%d.wav", soundClass, DrawVariant(count)), true);
}

void CGameFrame::PlayWeaponSound(const PlatoonType* type, bool firing)
{
    if (!type)
        return;
    const int soundClass = type->WeaponSoundClass();
    const int count = m_sounds->Weapon(soundClass);
    if (count > 0)
        PlayWave(Format(firing ? "%dweapon%d.wav" : "%dexplosion%d.wav", soundClass, DrawVariant(count)), true);
}

// With no load variants DrawVariant gives 0, so "load0.wav" is still asked for.
void CGameFrame::PlayLoadSound() { PlayWave(Format("load%d.wav", DrawVariant(m_sounds->Load())), false); }

// Neither sound is kept, so the weapon sound does not stop the movement sound and both play
// together.
void CGameFrame::PlayAircraftSound(const PlatoonType* aircraft)
{
    if (!aircraft) {
        PlayWave("airplane.wav", false);
        return;
    }
    const int soundClass = aircraft->WeaponSoundClass();
    if (!IsSoundClass(soundClass))
        return;
    PlayWave(Format("%dmovement0.wav", soundClass), false);
    PlayWave(Format("%dweapon0.wav", soundClass), false);
}

void CGameFrame::PlayBombSound(const PlatoonType* aircraft)
{
    if (!aircraft) {
        PlayWave("bomb.wav", false);
        return;
    }
    const int soundClass = aircraft->WeaponSoundClass();
    if (IsSoundClass(soundClass))
        PlayWave(Format("%dexplosion0.wav", soundClass), false);
}

void CGameFrame::PlayMineEffect(int x, int y, int hexside)
{
    PlayWave("mine.wav", false);
    m_mapView->UpdateHexFireEffect(x, y);
    if (m_mapView->Is3D())
        m_mapView->PlayMineAnimation(x, y, hexside);
}

// In the 2D view only the bomb sound and the hex's fire effect are shown.
void CGameFrame::PlayAirStrikeEffect(const PlatoonType* aircraft, int x, int y)
{
    const bool idle = m_mapView->Is3D();
    if (idle) {
        PlayAircraftSound(aircraft);
        m_mapView->AnimateAirStrike(aircraft, x, y);
    }
    PlayBombSound(aircraft);
    if (idle)
        m_mapView->PlayBombExplosion(x, y);
    m_mapView->UpdateHexFireEffect(x, y);
}

// The assault marker is taken off and the hex repainted before the sound and animation, so the
// animation plays over the cleared hex.
void CGameFrame::PlayAssaultEffect(int x, int y)
{
    m_mapView->SetAssaultMarker(false);
    m_mapView->RepaintHex(x, y);
    PlayWave(Format("assault%d.wav", DrawVariant(m_sounds->Assault())), false);
    if (m_mapView->Is3D())
        m_mapView->PlayAssaultAnimation(x, y);
}

// With the Unit List option on, the stack window is left as it is. A contact value of 1 in the
// hex, on the map, is what counts here as spotted by the enemy.
void CGameFrame::ShowFiringUnit(const PlacedUnit& firer, int x, int y)
{
    if (m_options.list)
        return;
    // A hidden side's firer shows only where its enemy has spotted it.
    const int side = firer.m_type ? firer.m_type->GetSide() : 0;
    const bool hidden = m_game->IsSideInfoHidden(side) || (FollowsWatchersFog() && m_game->IsSideHidden(side));
    if (!hidden || (m_game->m_map.IsOnMap(x, y) && m_game->GetEnemyContact(x, y) == 1))
        m_stackWnd->ShowUnitRecord(firer, x, y);
}

// Markers are refreshed and the firer shown even when a same-hex shot is skipped. Each step runs
// in order: shot sound, shot animation, impact sound, then impact.
void CGameFrame::PlayFireEffect(const PlacedUnit& firer, int x1, int y1, int x2, int y2, bool skipSameHex)
{
    m_mapView->RefreshMarkers();
    ShowFiringUnit(firer, x1, y1);
    if (skipSameHex && x1 == x2 && y1 == y2)
        return;
    PlayWeaponSound(firer.m_type, true);
    m_mapView->AnimateShot(firer, x1, y1, x2, y2);
    PlayWeaponSound(firer.m_type, false);
    m_mapView->PlayImpact(firer.m_type, x2, y2, false);
}

// The starshell sound is kept, so the next effect sound stops it.
void CGameFrame::PlayStarshellEffect(const PlacedUnit& firer, int x1, int y1, int x2, int y2)
{
    ShowFiringUnit(firer, x1, y1);
    PlayWave("starshell.wav", true);
    m_mapView->AnimateShot(firer, x1, y1, x2, y2);
    m_mapView->AnimateStarshell(x2, y2);
}

// Campaign setup shows no steps. The view scrolls only for a side played by the computer, and only
// to a hex the mover can see. Playing a sound clears m_forceSound, so the forced sound applies to
// the first step only.
void CGameFrame::ShowMoveStep(const LastMove& step)
{
    if (m_campaignSetupMode || step.m_units.empty())
        return;
    const PlacedUnit* unit = &step.m_units.front();
    // A carrier that takes its load across shows (and sounds as) the unit
    // it carries, except out of open water.
    if (step.m_units.size() > 1 && (unit->m_status & kUnitCarrying) != 0 && unit->m_type
        && (unit->m_type->m_moveFlags & kMoveCarriesAcross) != 0) {
        const int terrain = m_game->GetEffectiveTerrain(step.m_fromColumn, step.m_fromRow);
        const bool openWater
            = (terrain == kWater || terrain == kShallowWater) && m_game->m_terrain.water != TerrainConditions::kFrozen;
        if (!openWater)
            unit = &step.m_units[1];
    }
    const int x = step.m_toColumn;
    const int y = step.m_toRow;
    // When the hex is hidden from the mover, the stack window is put away rather than showing the
    // unit.
    if (m_forceSound || g_moveSteps >= kStepsPerSound) {
        const int side = unit->m_type ? unit->m_type->GetSide() : -1;
        if (side >= 0 && side < 2 && m_game->m_aiMode[side] != kAiManual && m_game->IsHexVisibleToMover(x, y))
            m_mapView->ScrollHexIntoView(x, y, false);
        PlayMovementSound(*unit, x, y);
        m_forceSound = false;
        g_moveSteps = 0;
    } else if (m_mapView->Is3D()) {
        ++g_moveSteps;
    }
    if (!m_options.list) {
        if (m_game->IsHexVisibleToMover(x, y))
            m_stackWnd->ShowUnitRecord(*unit, x, y);
        else
            m_stackWnd->ShowStackWindow(false);
    }
    // The rules bring the destination's spotted state up to date where the
    // move ends; a view never changes the battle, so a battle played without
    // one (a replay, a test, a peer's copy) comes out the same.
    m_mapView->AnimateMove(step);
}

void CGameFrame::ShowPictureStep(const PlacementRecord& record)
{
    ScrollToHex(record.column, record.row, false);
    m_mapView->AnimatePicture(record);
}

// Background sound plays when its option is on, or half the time when Music is on. Otherwise half
// the draws give the map side's music (side 1 uses "xbackg", any other side "abackg") and half
// give neutral music. An empty pool plays nothing, which also ends the chain of pieces.
void CGameFrame::PlayMusic()
{
    bool background = m_options.background;
    if (m_options.music && m_soundDraws->Next() < 0.5)
        background = true;
    const int side = m_game->m_map.GetSide() == 1 ? 1 : 0;
    std::string name;
    if (background) {
        const int count = m_sounds->Background();
        if (count <= 0)
            return;
        name = Format("backg%d.wav", DrawVariant(count));
    } else if (m_soundDraws->Next() >= 0.5) {
        const int count = m_sounds->Music(side);
        if (count <= 0)
            return;
        name = Format(side == 0 ? "abackg%d.wav" : "xbackg%d.wav", DrawVariant(count));
    } else {
        const int count = m_sounds->Neutral();
        if (count <= 0)
            return;
        name = Format("nbackg%d.wav", DrawVariant(count));
    }
    PlayMusicFile(name);
}

// Any running piece is stopped first. When the new piece ends, its callback passes code 1 to
// OnMciNotify, which starts the next piece; so the music continues until a pool is empty or both
// options are off.
void CGameFrame::PlayMusicFile(const std::string& name)
{
    if (!m_options.music && !m_options.background)
        return;
    m_lastSoundPath = SoundPath(m_musicFolder, name);
    StopMusic();
    m_musicId = m_soundPlayer->PlaySound(m_lastSoundPath, [this] { OnMciNotify(1); });
}

void CGameFrame::StopMusic()
{
    if (m_musicId != 0)
        m_soundPlayer->StopSound(m_musicId);
    m_musicId = 0;
}

// Any code other than 1 leaves the music as it is.
int CGameFrame::OnMciNotify(int code)
{
    if (code == 1) {
        m_musicId = 0;
        PlayMusic();
    }
    return 0;
}

// Nothing shows without the campaign force's node, for a result outside 0..3, or when the nation's
// picture is missing. The wave comes from the music folder, chosen by result and nation with a
// drawn variant. The previous dialog is destroyed before the new one is made, and the new one runs
// modally.
void CGameFrame::ShowEndOfBattleScreen(int /*ignored*/, int result)
{
    const OrgNode* force = m_game->m_orgTree.FindNode(m_campaignForceId);
    if (!force || result < SoundTable::kDefeat || result > SoundTable::kMajorVictory)
        return;
    const int nation = force->GetNation();
    const std::string picture = Format("Victory%d.bmp", nation);
    if (!Services().assets.Exists(picture))
        return;
    static constexpr const char* kWaves[]
        = { "Defeat%d_%d.wav", "Draw%d_%d.wav", "Victory%d_%d.wav", "MVictory%d_%d.wav" };
    const int count = m_sounds->EndOfBattle(nation, SoundTable::Result(result));
    const std::string wave = SoundPath(m_musicFolder, Format(kWaves[result], nation, DrawVariant(count)));
    m_lastSoundPath = wave;
    StopMusic();
    m_pictureDialog.reset();
    m_pictureDialog
        = std::make_unique<CPictureDialog>(Services(), wave, picture, m_soundPlayer.get(), kEndScreenDelayMs);
    Services().dialogs.RunModal(*m_pictureDialog);
}
