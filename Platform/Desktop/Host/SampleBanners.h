// Sample banners drawn by the host in the game's window, above the scene and below the sheets.
//
// A banner is placed once, hidden, then shown and hidden by its key. A strip (at most 100 points
// high) always lies within the lowest 100 points of the screen, which the game keeps free for it.
// A taller banner (the rectangle) keeps its top below the lowest edge of the game's largest
// popup, so it never covers a popup or its buttons. Banners take no touches: they advertise
// nothing.
#pragma once

#include "Engine/Math/Geometry.h"

#include <string>

namespace desktop::host {

/// Height of the screen's lowest band that belongs to the strip banner, in points.
constexpr float BANNER_BAND = 100;
/// Half the height of the game's largest popup: a rectangle's top stays this far below the centre.
constexpr float POPUP_HALF_HEIGHT = 150;

/// Places (or moves) the banner `key` with its centre and size in design points, hidden.
void placeBanner(const std::string& key, eng::Vec2 centre, eng::Size size);
/// Shows or hides a placed banner; a key never placed does nothing.
void setBannerVisible(const std::string& key, bool visible);
bool isBannerVisible(const std::string& key);
/// Where a placed banner is drawn, after the rules above; an empty rectangle when unknown.
eng::Rect bannerArea(const std::string& key);
/// Forgets every banner (tests).
void removeAllBanners();

} // namespace desktop::host
