// The small player-level bar of the title screen: the level number, the score still needed for
// the next level and a progress bar, with the whole bar as one button.
//
// The values are read once, when the bar is built; the bar shows its progress from its first
// update() on, which the owner calls every frame. At level 10 the bar is full and reads "MAX".
#pragma once

#include "Engine/Nodes/ProgressTimer.h"
#include "Engine/Text/Label.h"
#include "Engine/Widgets/Button.h"
#include "Engine/Widgets/Layout.h"

#include <functional>
#include <memory>

class Game;
class GameManager;
class PlayerLevelManager;

class PlayerLevelBarImage : public eng::Layout {
public:
    /// Called with null when the bar is pressed.
    using Callback = std::function<void(eng::Node* sender)>;

    /// A bar that calls `press` when pressed; an empty callback makes a bar that does nothing.
    static std::shared_ptr<PlayerLevelBarImage> create(Callback press);
    ~PlayerLevelBarImage() override;

    /// Stores the callback and builds the children from the player's level now.
    void setup(Callback press);

    /// The press area's handler: calls the callback with null, if there is one.
    void pressBtnCallback(eng::Node* sender);
    /// Shows the stored percentage on the progress bar; `dt` plays no part.
    void update(float dt) override;

    /// Percentage of the current level reached, 0 to 100 (100 at level 10).
    float getPercentage() const { return percentage; }
    eng::ProgressTimer* getProgressBar() const { return progressBar.get(); }
    eng::Label* getLevelLabel() const { return levelLabel.get(); }
    eng::Label* getRemainLabel() const { return remainLabel.get(); }
    eng::Button* getPressButton() const { return pressButton.get(); }

private:
    Callback pressCallback;
    Game* game = nullptr;
    GameManager* gameManager = nullptr;
    PlayerLevelManager* playerLevelManager = nullptr;
    std::shared_ptr<eng::Button> pressButton;
    std::shared_ptr<eng::Label> levelLabel;
    std::shared_ptr<eng::Label> remainLabel;
    std::shared_ptr<eng::ProgressTimer> progressBar;
    float percentage = 0;
};
