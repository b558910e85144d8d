// One page of the album: the aliens of one colour.
//
// The right half holds seven level buttons, level 1 at the bottom: a discovered alien shows its
// idle animation (with a "new" mark while the player has not looked at it yet) and can be
// pressed; an undiscovered one shows a question mark and cannot. The left half shows the
// selected level's large picture, its level number, the alien's name and its description.
// Pressing a level selects it, then calls the page's callback with the pressed button, whose tag
// is its level.
//
// The album slides the two halves in when it opens and out when it leaves.
#pragma once

#include "Engine/Armature/Armature.h"
#include "Engine/Nodes/Sprite.h"
#include "Engine/Text/Label.h"
#include "Engine/Widgets/Button.h"
#include "Engine/Widgets/Layout.h"
#include "Rules/GameConstant.h"

#include <array>
#include <functional>
#include <memory>

class Game;
class GameManager;

class UIAlbumAlienInformNode : public eng::Layout {
public:
    /// Called with the pressed level button, after its level was selected.
    using Callback = std::function<void(eng::Node* sender)>;

    /// Number of alien levels, and so of buttons.
    static constexpr int LEVEL_COUNT = 7;
    /// Where the halves rest.
    static constexpr float LEFT_HOME_X = -60;
    static constexpr float RIGHT_HOME_X = 195;
    /// Seconds that a slide in or out takes.
    static constexpr float SLIDE_TIME = 3.0f;

    /// The page of `color`; `alienCallback` hears every press of a level button.
    static std::shared_ptr<UIAlbumAlienInformNode> create(GameConstant::PieceColor color, Callback alienCallback);
    ~UIAlbumAlienInformNode() override;

    /// Stores the colour and the callback, builds the children from the discoveries now and
    /// selects level 1.
    void setup(GameConstant::PieceColor color, Callback alienCallback);

    /// A level button's handler: selects the sender's level (its tag), then calls the callback
    /// with the sender.
    void alienBtnCallback(eng::Node* sender);
    /// Selects level 1 to 7: moves the marker, shows the picture, the level, the name and the
    /// description. Discoveries play no part; a level outside 1 to 7 is ignored.
    void changeLevel(int level);
    /// Shows or hides the "new" mark of a level 1 to 7, when it has one.
    void setVisibleNewIcon(int level, bool visible);
    /// Slides the halves in (true) or out (false), from wherever they are now.
    void playMoveUIAnimation(bool in);

    GameConstant::PieceColor getColor() const { return color; }
    int getSelectedLevel() const { return selectedLevel; }
    eng::Layout* getLeftHalf() const { return leftHalf.get(); }
    eng::Layout* getRightHalf() const { return rightHalf.get(); }
    eng::Sprite* getPicture() const { return picture.get(); }
    eng::Label* getLevelLabel() const { return levelLabel.get(); }
    eng::Label* getNameLabel() const { return nameLabel.get(); }
    eng::Label* getTextLabel() const { return textLabel.get(); }
    eng::Armature* getMarker() const { return marker.get(); }
    /// The button of a level 1 to 7, or null.
    eng::Button* getLevelBtn(int level) const;
    /// The "new" mark of a level 1 to 7, or null where there is none.
    eng::Armature* getNewIcon(int level) const;

private:
    static bool validLevel(int level) { return level >= 1 && level <= LEVEL_COUNT; }

    Callback alienCallback;
    Game* game = nullptr;
    GameManager* gameManager = nullptr;
    std::shared_ptr<eng::Layout> leftHalf;
    std::shared_ptr<eng::Sprite> picture;
    std::shared_ptr<eng::Label> levelLabel;
    std::shared_ptr<eng::Label> nameLabel;
    std::shared_ptr<eng::Label> textLabel;
    std::shared_ptr<eng::Layout> rightHalf;
    std::shared_ptr<eng::Armature> marker;
    std::array<std::shared_ptr<eng::Armature>, LEVEL_COUNT> newIcons{};
    std::array<std::shared_ptr<eng::Button>, LEVEL_COUNT> levelBtns{};
    std::array<eng::Vec2, LEVEL_COUNT> btnPositions{};
    GameConstant::PieceColor color = GameConstant::PIECE_COLOR_GREEN;
    int selectedLevel = 1;
};
