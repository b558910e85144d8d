// The album of discovered aliens: one page per colour in a paged view, a name plate between two
// arrows below, home and share above. Tapping an alien marks its discovery as seen.
#pragma once

#include "Rules/GameConstant.h"

#include "Engine/Nodes/Layers.h"
#include "Engine/Nodes/Sprite.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Text/Label.h"
#include "Engine/Widgets/Button.h"
#include "Engine/Widgets/PageView.h"

#include <array>
#include <memory>

class AdsManager;
class Game;
class GameManager;
class UIAlbumAlienInformNode;

class AlbumScene : public eng::Layer {
public:
    static constexpr int PAGE_COUNT = 4;

    static std::shared_ptr<eng::Scene> scene();
    static std::shared_ptr<AlbumScene> create();

    AlbumScene();
    ~AlbumScene() override;

    /// Builds the bars and the four pages and slides them in. Always true.
    bool init();

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    void onExitTransitionDidStart() override;
    void update(float dt) override;

    void homeBtnCallback(eng::Node* sender);
    void shareBtnCallback(eng::Node* sender);
    void prevBtnCallback(eng::Node* sender);
    void nextBtnCallback(eng::Node* sender);
    /// `sender` is the pressed alien button; its tag is the level 1 to 7.
    void alienBtnCallback(eng::Node* sender);
    void scrollViewCallback(eng::Node* sender, eng::PageView::ScrollEvent event);
    /// Makes a colour current: its name shows and the arrows at the ends dim.
    void changePieceColor(GameConstant::PieceColor colour);
    /// Slides the bars and the current page in or out in 3 s; touches wait 1.5 s.
    void playMoveUIAnimation(bool in);

    // For the scripted-play tool and tests.
    eng::PageView* getPageView() const { return pageView.get(); }
    GameConstant::PieceColor getCurrentColor() const { return currentColor; }
    UIAlbumAlienInformNode* getPage(int colour) const { return pages.at(static_cast<size_t>(colour)).get(); }
    eng::Label* getColourName(int colour) const { return colourNames.at(static_cast<size_t>(colour)).get(); }
    eng::Button* getPrevBtn() const { return prevBtn.get(); }
    eng::Button* getNextBtn() const { return nextBtn.get(); }
    eng::Button* getBlocker() const { return blocker.get(); }
    eng::Node* getTopBar() const { return topBar.get(); }
    eng::Node* getBottomBar() const { return bottomBar.get(); }
    eng::Sprite* getNamePlate() const { return plate.get(); }

private:
    void playButtonSound();

    AdsManager* adsManager = nullptr;
    Game* game = nullptr;
    GameManager* gameManager = nullptr;
    std::shared_ptr<eng::Button> blocker;
    std::shared_ptr<eng::Button> prevBtn;
    std::shared_ptr<eng::Button> nextBtn;
    std::shared_ptr<eng::Node> topBar;
    std::shared_ptr<eng::Node> bottomBar;
    std::shared_ptr<eng::Sprite> plate;
    std::array<std::shared_ptr<eng::Label>, PAGE_COUNT> colourNames;
    std::array<std::shared_ptr<UIAlbumAlienInformNode>, PAGE_COUNT> pages;
    std::shared_ptr<eng::PageView> pageView;
    GameConstant::PieceColor currentColor = GameConstant::PIECE_COLOR_GREEN;
};
