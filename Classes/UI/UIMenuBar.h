// What the two bars at the top of the game and tutorial screens have in common: the top bar and
// the item bar stand in the same strip, as wide as the screen and 160 points high, and take turns
// in it. Both can switch their touch off behind an invisible cover, both show the coin balance in
// gold beside a coin icon, where a long balance shrinks rather than run into the icon, and both
// build buttons that react only when a callback answers them, and look out of use otherwise.
#pragma once

#include "Engine/Text/Label.h"
#include "Engine/Widgets/Button.h"
#include "Engine/Widgets/Layout.h"

#include <functional>
#include <memory>
#include <string>

class Game;
class GameManager;

class UIMenuBar : public eng::Layout {
public:
    /// Receives the bar, or null, as each button says.
    using Callback = std::function<void(eng::Node* sender)>;

    /// The strip's height in points.
    static constexpr float BAR_HEIGHT = 160;

    /// False covers the whole bar with an invisible blocker so that none of its buttons reacts;
    /// true removes the blocker.
    void setTouchEnabled(bool enabled) override;

    /// The children, for the scenes' hints and for tests.
    eng::Button* getTouchBlocker() const { return touchBlocker.get(); }
    eng::Label* getCoinLabel() const { return coinLabel.get(); }

protected:
    static constexpr int FRAME_Z = 2000;
    static constexpr int LABEL_Z = 2005;

    /// Reads the facade and its game in progress, sizes the bar to its strip and lays the hidden
    /// touch blocker over it.
    void setupBar();
    /// The gold coin balance in the number font of `size`, its right end and middle at `at`. A
    /// balance wider than `room` points is drawn smaller so that it stays clear of the icon.
    void addCoinLabel(float size, eng::Vec2 at, float room);
    void showCoins(const std::string& text);
    /// A button of atlas frames on the bar at `at`, calling `click` with itself when pressed. Its touch is on
    /// exactly when `callback` is set; without one it is shown, out of use, and looks it.
    std::shared_ptr<eng::Button> addButton(const std::string& normal, const std::string& pressed,
                                           const std::string& disabled, eng::Vec2 anchor, eng::Vec2 at,
                                           const Callback& callback, Callback click);
    /// Calls `callback` with `sender` when it is set, through a copy: the handler may replace the
    /// bar's callbacks while it runs.
    static void call(const Callback& callback, eng::Node* sender);

    Game* facade = nullptr;      // not owned
    GameManager* game = nullptr; // not owned: the facade's
    std::shared_ptr<eng::Button> touchBlocker;
    std::shared_ptr<eng::Label> coinLabel;

private:
    float coinRoom = 0;
};
