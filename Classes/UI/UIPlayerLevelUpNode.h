// The content of the level popup after a game: the player level, its title, a long progress bar
// and the score still needed for the next level.
//
// The panel is built with the level and the score earned within it before the game's score was
// added; addScore() then lets the bar run toward the new total in about one second, passing every
// level boundary on the way: the level counts up, the title changes and a level-up animation
// plays (once, however many levels are passed). The panel keeps its own copy of the level, since
// the player-level manager already holds the new total. At level 10 it rests for good on a full
// bar that reads "MAX".
//
// The owner forwards its frame update while the popup is shown.
#pragma once

#include "Engine/Armature/Armature.h"
#include "Engine/Nodes/ProgressTimer.h"
#include "Engine/Scene/Node.h"
#include "Engine/Text/Label.h"

#include <memory>

class Game;
class GameManager;
class PlayerLevelManager;

class UIPlayerLevelUpNode : public eng::Node {
public:
    /// A panel at `level` (0 to 10) with `score` points earned within it.
    static std::shared_ptr<UIPlayerLevelUpNode> create(int level, int score);
    ~UIPlayerLevelUpNode() override;

    /// Stores the level and the score and builds the children.
    void setup(int level, int score);

    /// Lets the bar run `score` points further, catching up in about one second; ignored at level 10.
    void addScore(int score);
    /// True while the bar has not reached its target.
    bool isMovingProgressBar() const { return target != shown; }
    /// Moves the bar by `dt` seconds, passing every level boundary it reaches, and shows it.
    void update(float dt) override;
    /// Starts the level-up animation the first time; later calls do nothing.
    void showLevelUpImg();

    int getLevel() const { return level; }
    /// The score within the level that the bar shows now and the one it runs toward.
    double getShownScore() const { return shown; }
    double getTargetScore() const { return target; }
    eng::Label* getLevelLabel() const { return levelLabel.get(); }
    eng::Label* getTitleLabel() const { return titleLabel.get(); }
    eng::Label* getRemainLabel() const { return remainLabel.get(); }
    eng::ProgressTimer* getProgressBar() const { return progressBar.get(); }
    /// The level-up animation, or null before the first level-up.
    eng::Armature* getLevelUpImg() const { return levelUpImg.get(); }

private:
    /// The span of `level` from the level table; 0 at level 10.
    static int levelSpan(int level);
    /// Sets the title to that of the reached level (empty at level 0).
    void showTitle();
    /// Writes the bar and the remaining score for the state now.
    void showProgress();

    Game* game = nullptr;
    GameManager* gameManager = nullptr;
    PlayerLevelManager* playerLevelManager = nullptr;
    std::shared_ptr<eng::Label> levelLabel;
    std::shared_ptr<eng::Label> titleLabel;
    std::shared_ptr<eng::Label> remainLabel;
    std::shared_ptr<eng::ProgressTimer> progressBar;
    std::shared_ptr<eng::Armature> levelUpImg;
    int level = 0;
    int required = 0;
    // Whole scores are exact in double precision up to 2^53, so the bar ends on its exact target.
    double shown = 0;
    double target = 0;
    double speed = 0;
    bool levelUpShown = false;
};
