// The coin shop shown over the game and title screens: the remove-ads special offer, four coin
// packs with their prices in the device's language, restore purchases, the coin balance and a
// close button (a home-look button in its place on the title screen).
//
// The panel only reports presses: the scene starts the purchase and shows the purchase overlay,
// and refreshes the panel when it is done. A transparent cover of the whole screen lies behind
// the panel, so nothing behind it reacts while it is shown. The scenes place the panel and move
// it in and out; its children lie around its position, the frame 20 points above it.
#pragma once

#include "Engine/Nodes/Sprite.h"
#include "Engine/Text/Label.h"
#include "Engine/Widgets/Button.h"
#include "Engine/Widgets/Layout.h"

#include <array>
#include <functional>
#include <memory>

class Game;
class GameManager;

class UIIAPNode : public eng::Layout {
public:
    /// Receives null: the close, restore and special-offer buttons.
    using Callback = std::function<void(eng::Node* sender)>;
    /// Receives the pressed pack, 0 to 3, an index into IAP_COIN_NAME_ARRAY.
    using PackCallback = std::function<void(int pack)>;

    /// A panel with its four callbacks.
    static std::shared_ptr<UIIAPNode> create(Callback close, Callback restore, Callback buySpecial,
                                             PackCallback buyCoin);
    /// Builds the children and refreshes; `create` calls it.
    void setup(Callback close, Callback restore, Callback buySpecial, PackCallback buyCoin);

    /// True shows the home button in the close button's place (the title screen); false the close button.
    void setEnabledHomeBtn(bool home);
    /// Opacity, 0 to 255, of the black cover behind the panel; it starts transparent.
    void setBgOpacity(int opacity);
    /// Hides the special offer for good once the remove-ads purchase is saved, rewrites the coin
    /// balance and moves the packs up into the offer's room when it is gone.
    void refresh();

    /// Button handlers.
    void closeBtnCallback(eng::Node* sender);
    void restoreBtnCallback(eng::Node* sender);
    void buySpecialBtnCallback(eng::Node* sender);
    /// Calls the pack callback with the pressed pack button's tag.
    void buyCoinBtnCallback(eng::Node* sender);

    /// The children, for tests.
    eng::Button* getBackground() const { return background.get(); }
    eng::Button* getCloseBtn() const { return closeBtn.get(); }
    eng::Button* getHomeBtn() const { return homeBtn.get(); }
    eng::Button* getRestoreBtn() const { return restoreBtn.get(); }
    eng::Button* getSpecialBtn() const { return specialBtn.get(); }
    eng::Button* getCoinPackBtn(int pack) const { return coinPackBtns.at(size_t(pack)).get(); }
    eng::Sprite* getFrame() const { return frame.get(); }
    eng::Label* getCoinLabel() const { return coinLabel.get(); }

private:
    std::shared_ptr<eng::Button> makeButton(const char* normal, const char* pressed, eng::Vec2 position,
                                            void (UIIAPNode::*handler)(eng::Node*));
    /// Where pack `pack` lies, below the special offer or in its place.
    eng::Vec2 packPosition(int pack) const;

    Callback closeCallback, restoreCallback, buySpecialCallback;
    PackCallback buyCoinCallback;
    Game* facade = nullptr;      // not owned
    GameManager* game = nullptr; // not owned: the facade's
    std::shared_ptr<eng::Button> background;
    std::shared_ptr<eng::Button> closeBtn, homeBtn, restoreBtn, specialBtn;
    std::array<std::shared_ptr<eng::Button>, 4> coinPackBtns;
    std::shared_ptr<eng::Sprite> frame;
    std::shared_ptr<eng::Sprite> heading;
    std::shared_ptr<eng::Label> coinLabel;
};
