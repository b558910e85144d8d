// The two slides of a panel: in with an exponential ease-out, and out again with an ease-in.
#pragma once

#include "Engine/Math/Geometry.h"
#include "Engine/Scene/Node.h"

namespace PanelSlide {

/// A duration of -1 lets the distance decide: 900 points a second in, 1800 out.
constexpr float DURATION_BY_DISTANCE = -1;

/// Hides `node`, puts it at `from`, waits `delay` s, shows it and moves it to `to` with an
/// exponential ease-out over `duration` s.
void in(eng::Node* node, eng::Vec2 from, eng::Vec2 to, float delay, float duration);
/// Waits `delay` s, moves `node` from where it stands to `to` with an ease-in of rate 3 over
/// `duration` s, and hides it. `from` serves only for the distance.
void out(eng::Node* node, eng::Vec2 from, eng::Vec2 to, float delay, float duration);

} // namespace PanelSlide
