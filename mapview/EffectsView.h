#pragma once
// The effects layer: the blocking move, fire and other effect sequences,
// which come with their own issue. It already answers where a shot leaves
// its firer's hex and where it strikes the target's, which the fire-trace
// line of the map view joins, and takes the frame's calls to its sequences,
// which do nothing until they come (the 2D views run none).

#include <cstdint>

#include "mapview/AnimationView.h"
#include "model/GameRecords.h"

class PlacedUnit;
class PlatoonType;

class CEffectsView : public CAnimationView {
public:
    explicit CEffectsView(CGame* game)
        : CAnimationView(game)
    {
    }
    ~CEffectsView() override = default;

    // Picture points of view hexes. In the 2D views both are the hex
    // centre; the 3D views' corner points come with the shot animation.
    platform::Point GetLaunchPoint(int column, int row) const { return Geometry().GetHexCentre(column, row); }
    platform::Point GetImpactPoint(int column, int row) const { return Geometry().GetHexCentre(column, row); }

    // The sequences, in map coordinates.
    void AnimateShot(const PlacedUnit& /*firer*/, int /*x1*/, int /*y1*/, int /*x2*/, int /*y2*/) { }
    void PlayImpact(const PlatoonType* /*type*/, int /*x*/, int /*y*/, bool /*explosion*/) { }
    void AnimateStarshell(int /*x*/, int /*y*/) { }
    void PlayMineAnimation(int /*x*/, int /*y*/, int /*hexside*/) { }
    void PlayBombExplosion(int /*x*/, int /*y*/) { }
    void PlayAssaultAnimation(int /*x*/, int /*y*/) { }
    void AnimatePicture(const PlacementRecord& /*record*/) { }
    void AnimateAirStrike(const PlatoonType* /*aircraft*/, int /*x*/, int /*y*/) { }
    void AnimateMove(const LastMove& /*step*/) { }

    // Per side: the sequences do not wait between frames (the frame keeps
    // them in step with the fast-player options).
    bool m_fastSide[2] = { false, false };
};
