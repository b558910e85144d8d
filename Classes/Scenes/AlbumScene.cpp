/*
 * Shows a paged album with one page for each of four piece colours, between a top bar and a bottom
 * bar. init() builds the cover, the bars, the colour names and the pages, then starts the
 * slide-in. Arrow presses and swipes both lead to changePieceColor(), which keeps the current
 * colour, the visible name and the arrows in step. One number serves as colour value, page index
 * and array index, so the pages must be inserted in enum order. A full-screen cover is up while
 * the bars slide or the pages scroll.
 */
#include "Scenes/AlbumScene.h"

#include "Game.h"
#include "GameEngine/Ads/AdsManager.h"
#include "GameEngine/AudioManager.h"
#include "GameEngine/LocalizationManager.h"
#include "Rules/GameManager.h"
#include "Scenes/TitleScene.h"
#include "UI/UIAlbumAlienInformNode.h"
#include "UI/UIHelpers.h"

#include "Engine/Actions/Action.h"
#include "Engine/Scene/Director.h"
#include "Engine/Widgets/Layout.h"

namespace {

constexpr int BAR_Z = 2000;
// Higher than BAR_Z, so the visible cover lies over the bars and their buttons.
constexpr int BLOCKER_Z = 3000;
constexpr float PAGE_HEIGHT = 665;
constexpr float SLIDE_TIME = 3.0f;
// Half of SLIDE_TIME is enough: an exponential ease-out has covered about 97% of its way by then,
// so the buttons are practically in place.
constexpr float SLIDE_BLOCK = 1.5f;
// Must stay below SLIDE_BLOCK: the cover is then still up when the scene changes, and home cannot
// be pressed a second time during the wait.
constexpr float LEAVE_DELAY = 1.0f;
constexpr float ARROW_OFFSET = 110;
constexpr uint8_t DIMMED_ARROW = 100;
/// Points that a colour's name keeps clear of either end of its plate, inside the rim.
constexpr float NAME_PLATE_MARGIN = 14;
// Indexed by the colour's number, like the pages and the name labels.
const std::array<eng::Color3B, AlbumScene::PAGE_COUNT> COLOUR_NAME_COLOURS = {
    {{70, 255, 122}, {255, 61, 61}, {255, 196, 70}, {70, 161, 255}}};

} // namespace

std::shared_ptr<eng::Scene> AlbumScene::scene() {
    auto scene = eng::Scene::create();
    // When init() fails, create() gives null and the caller still gets a scene, only an empty one.
    if (auto layer = create()) scene->addChild(layer);
    return scene;
}

std::shared_ptr<AlbumScene> AlbumScene::create() {
    auto layer = std::make_shared<AlbumScene>();
    if (!layer->init()) return nullptr;
    return layer;
}

AlbumScene::AlbumScene() {
    setName("album");
}

AlbumScene::~AlbumScene() = default;

bool AlbumScene::init() {
    adsManager = AdsManager::getInstance();
    game = Game::getInstance();
    gameManager = game->getGameManager();
    currentColor = GameConstant::PIECE_COLOR_GREEN;

    // Wraps a member function as a click listener. The closure holds a bare `this`, so it belongs
    // only on buttons that live no longer than this layer.
    auto call = [this](void (AlbumScene::*handler)(eng::Node*)) {
        return [this, handler](eng::Node* sender) { (this->*handler)(sender); };
    };

    blocker = UIHelper::fullScreenCover(UIHelper::COVER_IMAGE_BLACK, 0);
    addChild(blocker, BLOCKER_Z);

    topBar = eng::Node::create();
    // Both bars start past the edge of the screen; playMoveUIAnimation(true) at the end of init()
    // brings them in.
    topBar->setPosition(Game::SCREEN_CENTER.x, Game::SCREEN_SIZE.y + 50);
    addChild(topBar, BAR_Z);
    auto home = UIHelper::frameButton("btn_home.png", "btn_home_press.png");
    home->setPosition(230, 0);
    home->addClickEventListener(call(&AlbumScene::homeBtnCallback));
    topBar->addChild(home);
    auto share = UIHelper::frameButton("btn_share.png", "btn_share_press.png");
    // Placed from the home button, at 230 - 90 = 140, so moving home moves share with it.
    share->setPosition(home->position() + eng::Vec2(-90, 0));
    share->addClickEventListener(call(&AlbumScene::shareBtnCallback));
    topBar->addChild(share);

    bottomBar = eng::Node::create();
    bottomBar->setPosition(Game::SCREEN_CENTER.x, -40);
    addChild(bottomBar, BAR_Z);
    plate = eng::Sprite::createWithSpriteFrameName("frame_page_name.png");
    bottomBar->addChild(plate);
    prevBtn = UIHelper::frameButton("btn_page_switch.png", "btn_page_switch_press.png", "btn_page_switch.png");
    prevBtn->setPosition(plate->position() - eng::Vec2(ARROW_OFFSET, 0));
    // Both arrows use the same picture, which is mirrored here to point the other way.
    prevBtn->setFlippedX(true);
    prevBtn->addClickEventListener(call(&AlbumScene::prevBtnCallback));
    bottomBar->addChild(prevBtn);
    nextBtn = UIHelper::frameButton("btn_page_switch.png", "btn_page_switch_press.png", "btn_page_switch.png");
    nextBtn->setPosition(plate->position() + eng::Vec2(ARROW_OFFSET, 0));
    nextBtn->addClickEventListener(call(&AlbumScene::nextBtnCallback));
    bottomBar->addChild(nextBtn);

    const bool japanese = Game::isJapanese();
    for (int c = 0; c < PAGE_COUNT; ++c) {
        // All four names are made once and stacked on the same spot of the plate. Changing colour
        // only switches which one is visible, so a label must exist for every page before
        // changePieceColor() runs.
        auto name = eng::Label::createWithTTF("", japanese ? "fonts/logotypejp_mp_b.ttf" : "fonts/ARLRDBD.TTF", 31);
        // A long name is drawn smaller rather than run onto the plate's rim.
        UIHelper::setFittedString(*name, LocalizationManager::getInstance()->getString("ALIEN_NAME", {c}, ""),
                                  plate->contentSize().width - 2 * NAME_PLATE_MARGIN);
        name->setColor(COLOUR_NAME_COLOURS[c]);
        name->setPosition(plate->position());
        bottomBar->addChild(name, BAR_Z);
        colourNames[c] = name;
    }

    auto container = eng::Layer::create();
    addChild(container, BLOCKER_Z);
    pageView = eng::PageView::create();
    const eng::Size pageSize(Game::SCREEN_SIZE.x, PAGE_HEIGHT);
    pageView->setContentSize(pageSize);
    pageView->setAnchorPoint({0.5f, 0.5f});
    pageView->setPosition(Game::SCREEN_CENTER);
    pageView->addScrollEventListener(
        [this](eng::Node* sender, eng::PageView::ScrollEvent event) { scrollViewCallback(sender, event); });
    container->addChild(pageView);

    for (int c = 0; c < PAGE_COUNT; ++c) {
        auto vertical = eng::Layout::createBox(eng::Layout::Type::Vertical);
        vertical->setContentSize(pageSize);
        auto horizontal = eng::Layout::createBox(eng::Layout::Type::Horizontal);
        horizontal->setContentSize(pageSize);
        horizontal->setLayoutGravity(eng::LayoutGravity::CenterHorizontal);
        // The holder has no box type, unlike the two layouts around it, and the page inside it is
        // centred by an explicit position.
        auto holder = eng::Layout::create();
        holder->setContentSize(pageSize);
        auto page = UIAlbumAlienInformNode::create(static_cast<GameConstant::PieceColor>(c),
                                                   [this](eng::Node* sender) { alienBtnCallback(sender); });
        page->setPosition(pageSize.width / 2, pageSize.height / 2);
        holder->addChild(page);
        page->changeLevel(1);
        horizontal->addChild(holder);
        vertical->addChild(horizontal);
        // The index must equal the colour, because scrollViewCallback() casts the page index
        // straight back to a PieceColor.
        pageView->insertPage(vertical, static_cast<size_t>(c));
        pages[c] = page;
    }

    pageView->setCurrentPageIndex(0);
    // Needs the names and both arrows to exist; the slide on the next line also needs the bars,
    // the cover, the page view and the pages.
    changePieceColor(currentColor);
    playMoveUIAnimation(true);
    addKeyboardListener();
    scheduleUpdate();
    return true;
}

void AlbumScene::onEnter() {
    eng::Layer::onEnter();
    game->setParentNode(this);
}

void AlbumScene::onEnterTransitionDidFinish() {
    eng::Layer::onEnterTransitionDidFinish();
}

void AlbumScene::onExit() {
    eng::Layer::onExit();
}

void AlbumScene::onExitTransitionDidStart() {
    // Undoes the registration made in onEnter() as soon as the scene starts to leave, so the game
    // does not keep this layer as its parent node.
    game->setParentNode(nullptr);
    unscheduleAllCallbacks();
    eng::Layer::onExitTransitionDidStart();
}

// This scene passes its frame time on to the ads, the game and the game manager while its update
// is scheduled.
void AlbumScene::update(float dt) {
    adsManager->update(dt, this);
    game->update(dt);
    gameManager->update(dt);
}

void AlbumScene::playButtonSound() {
    AudioManager::getInstance()->playSfx(GameConstant::BUTTON_SOUND, false);
}

void AlbumScene::homeBtnCallback(eng::Node*) {
    playButtonSound();
    playMoveUIAnimation(false);
    // The bars get a second to slide off, about 90% of their way, before the title scene takes
    // over.
    runAction(eng::Sequence::create(eng::DelayTime::create(LEAVE_DELAY), eng::CallFunc::create([] {
                                        eng::Director::instance().replaceScene(TitleScene::scene());
                                    })));
}

void AlbumScene::shareBtnCallback(eng::Node*) {
    playButtonSound();
    game->shareScreenshot();
}

void AlbumScene::nextBtnCallback(eng::Node*) {
    playButtonSound();
    // Guards the last page, since the step below would otherwise ask for page 4 of 0 to 3.
    if (currentColor >= PAGE_COUNT - 1) return;
    // The cover keeps further presses away during the scroll; scrollViewCallback() hides it when
    // the automatic scroll ends.
    blocker->setVisible(true);
    pageView->scrollToPage(static_cast<size_t>(currentColor) + 1);
    changePieceColor(static_cast<GameConstant::PieceColor>(currentColor + 1));
}

void AlbumScene::prevBtnCallback(eng::Node*) {
    playButtonSound();
    if (currentColor <= 0) return;
    blocker->setVisible(true);
    pageView->scrollToPage(static_cast<size_t>(currentColor - 1));
    changePieceColor(static_cast<GameConstant::PieceColor>(currentColor - 1));
}

// Follows swipes, which reach the scene only through this event. The colour is compared first, so
// the names and arrows are touched only when the page index differs from the current colour.
void AlbumScene::scrollViewCallback(eng::Node*, eng::PageView::ScrollEvent event) {
    if (event == eng::PageView::ScrollEvent::Scrolling) blocker->setVisible(true);
    if (event == eng::PageView::ScrollEvent::AutoScrollEnded) blocker->setVisible(false);
    const auto index = static_cast<int>(pageView->currentPageIndex());
    if (index != currentColor) changePieceColor(static_cast<GameConstant::PieceColor>(index));
}

void AlbumScene::alienBtnCallback(eng::Node* sender) {
    playButtonSound();
    if (!sender) return;
    const int level = sender->tag();
    // The game manager's record is cleared along with the icon, both for the same colour and
    // level; clearing only the icon would leave the alien recorded as new.
    gameManager->setIsNewAlien(currentColor, level, false);
    pages[currentColor]->setVisibleNewIcon(level, false);
}

void AlbumScene::changePieceColor(GameConstant::PieceColor colour) {
    // Values outside 0 to 3 are ignored, which keeps currentColor a valid index into the pages and
    // names.
    if (colour < 0 || colour >= PAGE_COUNT) return;
    currentColor = colour;
    for (int i = 0; i < PAGE_COUNT; ++i)
        colourNames[i]->setVisible(i == colour);
    // On the first page only next works and on the last only previous; the arrow that is switched
    // off is also drawn at opacity 100 of 255.
    prevBtn->setEnabled(colour != 0);
    prevBtn->setOpacity(colour == 0 ? DIMMED_ARROW : 255);
    nextBtn->setEnabled(colour != PAGE_COUNT - 1);
    nextBtn->setOpacity(colour == PAGE_COUNT - 1 ? DIMMED_ARROW : 255);
}

void AlbumScene::playMoveUIAnimation(bool in) {
    pageView->setTouchEnabled(false);
    topBar->stopAllActions();
    bottomBar->stopAllActions();
    // Drops the timer of an earlier slide, which would otherwise hide the cover too early in this
    // one.
    blocker->stopAllActions();
    blocker->setVisible(true);
    // A weak pointer lets the timer run without keeping the page view alive.
    std::weak_ptr<eng::PageView> view = pageView;
    blocker->runAction(
        eng::Sequence::create(eng::DelayTime::create(SLIDE_BLOCK), eng::Hide::create(), eng::CallFunc::create([view] {
                                  if (auto v = view.lock()) v->setTouchEnabled(true);
                              })));
    auto slide = [](eng::Vec2 to) { return eng::EaseExponentialOut(eng::MoveTo::create(SLIDE_TIME, to)); };
    if (in) {
        topBar->runAction(slide(Game::SCREEN_CENTER + eng::Vec2(0, 410)));
        bottomBar->runAction(slide(Game::SCREEN_CENTER - eng::Vec2(0, 360)));
    } else {
        // Leaving moves by a whole screen height from wherever the bar is now, so it also works
        // when the slide-in has not finished.
        topBar->runAction(slide(topBar->position() + eng::Vec2(0, Game::SCREEN_SIZE.y)));
        bottomBar->runAction(slide(bottomBar->position() - eng::Vec2(0, Game::SCREEN_SIZE.y)));
    }
    pages[currentColor]->playMoveUIAnimation(in);
}
