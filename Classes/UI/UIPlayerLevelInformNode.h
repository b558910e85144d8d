// The player-level page of the title screen: the level bar, a home button and one row for each
// level 1 to 10 with the level's title and the bonus it unlocks, locked or unlocked, a "new"
// mark on every level reached since the player last looked, and two replay buttons, for the
// opening story (always) and the ending story (only once level 10 is reached).
//
// The values are read once, when the page is built. The owner forwards its frame update, which
// the page hands to its level bar.
#pragma once

#include "Engine/Armature/Armature.h"
#include "Engine/Nodes/Sprite.h"
#include "Engine/Widgets/Button.h"
#include "Engine/Widgets/Layout.h"

#include <functional>
#include <memory>
#include <vector>

class Game;
class GameManager;
class PlayerLevelManager;
class PlayerLevelBarImage;

class UIPlayerLevelInformNode : public eng::Layout {
public:
    /// Called with null when its button is pressed.
    using Callback = std::function<void(eng::Node* sender)>;

    /// Rows from the top: the y of row i is ROW_TOP_Y - ROW_SPACING * i.
    static constexpr float ROW_TOP_Y = 365;
    static constexpr float ROW_SPACING = 80;
    /// A bonus text wider than this is shrunk to fit.
    static constexpr float TEXT_MAX_WIDTH = 400;

    /// A page whose home button calls `close` and whose replay buttons call `opening` and `ending`.
    static std::shared_ptr<UIPlayerLevelInformNode> create(Callback close, Callback opening, Callback ending);
    ~UIPlayerLevelInformNode() override;

    /// Stores the callbacks and builds the children from the player's level now.
    void setup(Callback close, Callback opening, Callback ending);

    /// Button handlers: each calls its callback with null.
    void closeBtnCallback(eng::Node* sender);
    void openingBtnCallback(eng::Node* sender);
    void endingBtnCallback(eng::Node* sender);

    /// Hands `dt` to the level bar.
    void update(float dt) override;
    /// Hides and removes every "new" mark; a second call finds none.
    void clearNewIcon();

    PlayerLevelBarImage* getLevelBar() const { return levelBar.get(); }
    eng::Button* getHomeBtn() const { return homeBtn.get(); }
    eng::Button* getOpeningBtn() const { return openingBtn.get(); }
    eng::Button* getEndingBtn() const { return endingBtn.get(); }
    /// The row of level i + 1 (0 to 9); its first child is the title, its second the text.
    eng::Sprite* getRow(int i) const;
    const std::vector<std::shared_ptr<eng::Armature>>& getNewIcons() const { return newIcons; }

private:
    Callback closeCallback;
    Callback openingCallback;
    Callback endingCallback;
    Game* game = nullptr;
    GameManager* gameManager = nullptr;
    PlayerLevelManager* playerLevelManager = nullptr;
    std::shared_ptr<PlayerLevelBarImage> levelBar;
    std::vector<std::shared_ptr<eng::Armature>> newIcons;
    std::shared_ptr<eng::Button> homeBtn;
    std::shared_ptr<eng::Button> openingBtn;
    std::shared_ptr<eng::Button> endingBtn;
    std::vector<std::shared_ptr<eng::Sprite>> rows;
};
