// Small builders that every UI node of the game shares: buttons from atlas frames, the invisible
// touch cover, TrueType labels and armatures playing one movement.
#pragma once

#include "Engine/Armature/Armature.h"
#include "Engine/Nodes/ProgressTimer.h"
#include "Engine/Text/Label.h"
#include "Engine/Widgets/Button.h"

#include <memory>
#include <string>

class UIHelper {
public:
    /// The image of every invisible cover and blocker: one white point, scaled to the area it covers.
    static constexpr const char* COVER_IMAGE = "UI/bg/bg_white.png";
    /// The same point in black, for covers that a panel may darken.
    static constexpr const char* COVER_IMAGE_BLACK = "UI/bg/bg_black.png";
    /// The z at which a node's own touch cover lies above all its other children.
    static constexpr int COVER_Z = 3100;
    /// The font of numbers and short captions, and the gold of every coin balance.
    static constexpr const char* NUMBER_FONT = "fonts/Neoterique.ttf";
    static constexpr eng::Color3B COIN_COLOR{255, 190, 64};
    /// Points that a balance may take in "frame_coins.png" right of its coin icon, when it ends 20
    /// points in from the frame's right edge, as in the top bar and the shop.
    static constexpr float COIN_FRAME_ROOM = 96;

    /// A button of atlas frames; an empty name leaves that image out.
    static std::shared_ptr<eng::Button> frameButton(const std::string& normal, const std::string& pressed,
                                                    const std::string& disabled = "");
    /// A transparent button from the one-point image `file`, scaled to `width` by `height` points,
    /// so that it covers that area around its position and swallows every touch there.
    static std::shared_ptr<eng::Button> coverButton(float width, float height, bool hidden = true,
                                                    const char* file = COVER_IMAGE);
    /// A hidden button of the screen's size at its centre from the one-point image `file`, at
    /// `opacity`: the scenes' fades, dims and touch blockers.
    static std::shared_ptr<eng::Button> fullScreenCover(const char* file, uint8_t opacity);
    /// A TrueType label with its text, font file, size in points, colour and anchor.
    static std::shared_ptr<eng::Label> label(const std::string& text, const std::string& font, float size,
                                             eng::Color3B color = {255, 255, 255}, eng::Vec2 anchor = {0.5f, 0.5f});
    /// An armature that plays `movement` with the movement's own duration and looping.
    static std::shared_ptr<eng::Armature> playing(const std::string& armature, const std::string& movement);
    /// `value` with its thousands separated by commas ("1,234,567").
    static std::string commaNumber(long long value);

    /// The light grey of captions and texts on the level bars and the album.
    static constexpr eng::Color3B CAPTION_GREY{211, 211, 211};
    /// The orange of the player level and of "MAX" at the top level.
    static constexpr eng::Color3B LEVEL_ORANGE{254, 190, 66};
    /// An empty horizontal bar of the atlas frame `frame` that fills from the left.
    static std::shared_ptr<eng::ProgressTimer> leftFillingBar(const std::string& frame);

    /// Sets the label's text and draws it smaller when it is wider than `room` points, so that a
    /// long number stays inside its frame instead of running over a caption or an icon.
    static void setFittedString(eng::Label& label, const std::string& text, float room);
    /// The grey a button is tinted when it is shown but out of use, so that it does not look as
    /// live as the buttons around it.
    static constexpr eng::Color3B OUT_OF_USE_TINT{120, 118, 140};
    /// Greys a button that is shown but does not react (`outOfUse`), or gives it its own colours.
    static void setOutOfUseLook(eng::Button& button, bool outOfUse);
};
