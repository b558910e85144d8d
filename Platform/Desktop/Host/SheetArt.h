// The host's own pictures, painted in memory: it draws its sheets, buttons and sample ads without
// any of the game's atlases, so a sheet can open before the first scene has loaded anything.
//
// Every picture is painted at `scale` pixels per point (2 keeps edges sharp on a scaled window)
// in the game's palette: dark glass with a luminous rim, chunky buttons with a lower lip, deep
// space with sparks of the four colours.
#pragma once

#include "Engine/Render/SpriteFrame.h"
#include "Engine/Render/Texture.h"

#include <functional>
#include <memory>
#include <string>

namespace desktop::host {

/// Pixels per point of every painted picture.
constexpr float ART_SCALE = 2;

/// Size of a sheet button, in points.
constexpr float SHEET_BUTTON_WIDTH = 220;
constexpr float SHEET_BUTTON_HEIGHT = 76;
/// How far the lower lip reaches under a button's face, in points.
constexpr float SHEET_BUTTON_LIP = 8;

/// A rounded dark-glass panel of `width` by `height` points, with its rim and a soft outer glow
/// of `glow` points (the image is larger than the panel by the glow on every side).
eng::Image paintPanel(float width, float height, float glow);

/// The two kinds of sheet button: the gold one that goes ahead (with a tick) and the violet one
/// that steps back (with a cross). `pressed` sinks the face into its lip.
enum class ButtonStyle { Confirm, Dismiss };
eng::Image paintButton(ButtonStyle style, bool pressed);

/// A sample advertisement: deep space, a glowing star and the four sparks around it. `variant`
/// turns the sparks and tints the nebula, so the banner, the interstitial and the video differ.
eng::Image paintSampleAd(float width, float height, int variant);

/// Registers the buttons' sprite frames ("host.ok", "host.ok.pressed", "host.cancel",
/// "host.cancel.pressed") unless they are already there. Needs the drawing thread's GL context.
void ensureButtonFrames();

/// The sprite frame registered under `name`, painted by `paint` and registered on first use, so
/// a picture is painted once per run (and again after the frame cache is cleared).
std::shared_ptr<eng::SpriteFrame> paintedFrame(const std::string& name, const std::function<eng::Image()>& paint);

/// A sprite frame of a painted image at ART_SCALE (null without a GL context).
std::shared_ptr<eng::SpriteFrame> frameOf(const eng::Image& image);

} // namespace desktop::host
