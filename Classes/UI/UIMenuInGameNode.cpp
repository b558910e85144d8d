/*
 * Runs the in-game bar: it lays out the frames, labels and buttons, animates the score and coin
 * counters, and switches to the end-of-game menus. The refresh method reads the game and only sets
 * the counters' targets; update then moves them frame by frame and rewrites a label when its
 * counter has moved. Presses pass through member handlers to the stored callbacks. A button's
 * touch switch also serves as state, because refresh leaves the add-step and undo buttons alone
 * once their touch is off.
 */
#include "UI/UIMenuInGameNode.h"

#include "Engine/Base/TextFormat.h"
#include "Engine/Nodes/Sprite.h"
#include "Game.h"
#include "Rules/GameManager.h"
#include "UI/UIHelpers.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr eng::Vec2 TOP_LEFT{0, 1};
constexpr eng::Vec2 TOP_RIGHT{1, 1};
constexpr eng::Vec2 RIGHT_MIDDLE{1, 0.5f};
// Above the bar's frames, buttons and labels, but below the touch blocker.
constexpr int ARROW_Z = 2050;
/// Points between neighbouring buttons and frames.
constexpr float GAP = 5;

/// Widths, in points, that the numbers may take beside the captions and icons of their frames; a
/// longer number is drawn smaller rather than over the caption.
constexpr float SCORE_ROOM = 170;
constexpr float STEP_ROOM = 72;

} // namespace

// ---- Counters -------------------------------------------------------------------------------

void UIMenuInGameNode::Counter::setAt(int value) {
    // With shown equal to target, advance reports no change, so the caller has to write the label
    // itself.
    target = value;
    shown = value;
    speed = 0;
}

void UIMenuInGameNode::Counter::runTo(int value) {
    // The speed is fixed here from the gap at this moment. From 100 to 400 the gap is 300 and the
    // speed 900 a second, so the run takes a third of a second. A call in the middle of a run
    // starts a new third of a second over the gap that is left.
    target = value;
    // Not truncated to whole units: a small gap left mid-run still closes, so the counter never
    // rests one short of its target.
    speed = COUNTER_RATE * std::fabs(double(target) - shown);
}

bool UIMenuInGameNode::Counter::advance(float dt) {
    // Exact comparison is sound here because the min and max below land on the target itself: at
    // 390 with a target of 400, a step of 15 gives 400, not 405.
    if (shown == target) return false;
    const double step = speed * double(dt);
    if (shown < target)
        shown = std::min(shown + step, double(target));
    else
        shown = std::max(shown - step, double(target));
    return true;
}

// ---- Set-up ---------------------------------------------------------------------------------

std::shared_ptr<UIMenuInGameNode> UIMenuInGameNode::create(Callback home, Callback share, Callback itemMenu,
                                                           Callback shop, Callback addStep, Callback undo,
                                                           Callback skipStep, Callback retry) {
    auto bar = std::make_shared<UIMenuInGameNode>();
    bar->setup(std::move(home), std::move(share), std::move(itemMenu), std::move(shop), std::move(addStep),
               std::move(undo), std::move(skipStep), std::move(retry));
    return bar;
}

std::shared_ptr<eng::Button> UIMenuInGameNode::makeButton(const char* normal, const char* pressed, const char* disabled,
                                                          eng::Vec2 anchor, eng::Vec2 position,
                                                          const Callback& callback,
                                                          void (UIMenuInGameNode::*handler)(eng::Node*)) {
    // The callback only decides whether the button is live; the press itself goes to the member
    // handler, which looks up the stored callback at that time.
    return addButton(normal, pressed, disabled, anchor, position, callback,
                     [this, handler](eng::Node* sender) { (this->*handler)(sender); });
}

void UIMenuInGameNode::setup(Callback home, Callback share, Callback itemMenu, Callback shop, Callback addStep,
                             Callback undo, Callback skipStep, Callback retry) {
    // The callbacks are stored before any button is built, because makeButton is given these
    // members and an empty one makes its button dead. The parameters are moved from and must not
    // be used below.
    homeCallback = std::move(home);
    shareCallback = std::move(share);
    itemMenuCallback = std::move(itemMenu);
    shopCallback = std::move(shop);
    addStepCallback = std::move(addStep);
    undoCallback = std::move(undo);
    skipStepCallback = std::move(skipStep);
    retryCallback = std::move(retry);
    // Sets the game pointer read at the end of this method, and creates the touch blocker.
    setupBar();

    auto scoreFrame = eng::Sprite::createWithSpriteFrameName("frame_score.png");
    scoreFrame->setAnchorPoint(TOP_LEFT);
    scoreFrame->setPosition(-268, 70);
    addChild(scoreFrame, FRAME_Z);
    const eng::Size scoreSize = scoreFrame->contentSize();
    const eng::Vec2 scorePos = scoreFrame->position();

    scoreLabel = UIHelper::label("999,999,999", UIHelper::NUMBER_FONT, 33, {255, 255, 255}, RIGHT_MIDDLE);
    // The frame is anchored at its top left, so its y is the top edge; this puts the number's
    // middle 25 points above the bottom edge.
    scoreLabel->setPosition(scorePos.x + scoreSize.width - 15, scorePos.y + 25 - scoreSize.height);
    addChild(scoreLabel, LABEL_Z);

    auto stepFrame = eng::Sprite::createWithSpriteFrameName("frame_step_count.png");
    stepFrame->setAnchorPoint(TOP_LEFT);
    stepFrame->setPosition(scorePos.x, scorePos.y - (scoreSize.height + GAP));
    addChild(stepFrame, FRAME_Z);
    const eng::Size stepSize = stepFrame->contentSize();
    const eng::Vec2 stepPos = stepFrame->position();

    stepLabel = UIHelper::label("999", UIHelper::NUMBER_FONT, 35, {255, 255, 255}, RIGHT_MIDDLE);
    stepLabel->setPosition(stepPos.x + stepSize.width - 20, stepPos.y - stepSize.height / 2 - 3);
    addChild(stepLabel, LABEL_Z);

    // The three step buttons follow the step frame in a row.
    float x = stepPos.x + stepSize.width + GAP;
    addStepBtn = makeButton("btn_step_add.png", "btn_step_add_press.png", "btn_step_add_press.png", TOP_LEFT,
                            {x, stepPos.y}, addStepCallback, &UIMenuInGameNode::addStepBtnCallback);
    // Each step moves x past the button just placed, so the buttons must be created in their order
    // from left to right.
    x += addStepBtn->contentSize().width + GAP;
    undoBtn = makeButton("btn_step_return.png", "btn_step_return_press.png", "btn_step_return_press.png", TOP_LEFT,
                         {x, stepPos.y}, undoCallback, &UIMenuInGameNode::undoBtnCallback);
    x += undoBtn->contentSize().width + GAP;
    skipStepBtn = makeButton("btn_step_skip.png", "btn_step_skip_press.png", "btn_step_skip_press.png", TOP_LEFT,
                             {x, stepPos.y}, skipStepCallback, &UIMenuInGameNode::skipStepBtnCallback);

    // Mirrors the score frame: its left edge is at -268, so this button's right edge is at 268.
    // The item and share buttons follow toward the left, each placed by the width of the one
    // before.
    homeBtn = makeButton("btn_home.png", "btn_home_press.png", "", TOP_RIGHT, {std::fabs(scorePos.x), scorePos.y},
                         homeCallback, &UIMenuInGameNode::homeBtnCallback);
    const eng::Vec2 homePos = homeBtn->position();
    const eng::Size homeSize = homeBtn->contentSize();
    itemBtn =
        makeButton("btn_item.png", "btn_item_press.png", "", TOP_RIGHT, {homePos.x - (homeSize.width + GAP), homePos.y},
                   itemMenuCallback, &UIMenuInGameNode::itemMenuBtnCallback);
    // Lies exactly on the item button and stays hidden until the final menu swaps the two.
    retryBtn = makeButton("btn_retry.png", "btn_retry_press.png", "", TOP_RIGHT, itemBtn->position(), retryCallback,
                          &UIMenuInGameNode::retryBtnCallback);
    retryBtn->setVisible(false);
    shareBtn = makeButton("btn_share.png", "btn_share_press.png", "", TOP_RIGHT,
                          {itemBtn->position().x - (itemBtn->contentSize().width + GAP), homePos.y}, shareCallback,
                          &UIMenuInGameNode::shareBtnCallback);

    // The coin frame only marks the shop button's place; the button shows the same image.
    auto coinFrame = eng::Sprite::createWithSpriteFrameName("frame_coins.png");
    coinFrame->setAnchorPoint(TOP_RIGHT);
    coinFrame->setPosition(homePos.x, homePos.y - (homeSize.height + GAP));
    coinFrame->setVisible(false);
    addChild(coinFrame, FRAME_Z);
    shopBtn = makeButton("frame_coins.png", "frame_coins.png", "", TOP_RIGHT, coinFrame->position(), shopCallback,
                         &UIMenuInGameNode::shopBtnCallback);

    // Drawn over the shop button, as labels have the higher z. The inset of 20 points is the one
    // COIN_FRAME_ROOM is measured for.
    addCoinLabel(35, {coinFrame->position().x - 20, coinFrame->position().y - coinFrame->contentSize().height / 2 - 3},
                 UIHelper::COIN_FRAME_ROOM);

    // The order is fixed: changeToEndGameShareMenu hides arrows 1 and 2 as those of retry and
    // home.
    const std::array<eng::Button*, 3> pointedAt{shareBtn.get(), retryBtn.get(), homeBtn.get()};
    for (size_t i = 0; i < pointedAt.size(); ++i) {
        auto arrow = UIHelper::playing("effect_library", "indicator");
        const eng::Vec2 p = pointedAt[i]->position();
        // The buttons are anchored at their top right, so half the width to the left is their
        // middle; the arrow sits 20 points below the top edge.
        arrow->setPosition(p.x - pointedAt[i]->contentSize().width / 2, p.y - 20);
        arrow->setVisible(false);
        addChild(arrow, ARROW_Z);
        indicators[i] = arrow;
    }

    // The score starts from 0 and refresh makes it count up to the game's score, while the coin
    // balance is shown at once and has no gap left to run.
    setScore(0);
    setCoin(game ? game->getCoin() : 0);
    refresh();
}

// ---- Values ---------------------------------------------------------------------------------

void UIMenuInGameNode::setScore(int value) {
    score.setAt(value);
    UIHelper::setFittedString(*scoreLabel, UIHelper::commaNumber(value), SCORE_ROOM);
}

void UIMenuInGameNode::setCoin(int value) {
    coins.setAt(value);
    showCoins(UIHelper::commaNumber(value));
}

void UIMenuInGameNode::setTotalStep(int steps) {
    UIHelper::setFittedString(*stepLabel, eng::formatText("%d", steps), STEP_ROOM);
}

void UIMenuInGameNode::refresh() {
    if (!game) return;
    // Only the targets change here; the labels follow in update.
    score.runTo(game->getScore());
    coins.runTo(game->getCoin());
    setTotalStep(game->getTotalStep());
    // Once the end-of-game menu has switched a step button off, it keeps the disabled look.
    if (addStepBtn->isTouchEnabled()) addStepBtn->setEnabled(game->getBuyStepCount() < MAX_BUY_STEP_COUNT);
    // The touch check also keeps a button without a callback disabled, since addButton switched
    // its touch off.
    if (undoBtn->isTouchEnabled()) undoBtn->setEnabled(game->canUndo());
}

void UIMenuInGameNode::update(float dt) {
    // The cast drops the fraction during a run. The step that lands on the target still returns
    // true, so the last text written is the exact value.
    if (score.advance(dt))
        UIHelper::setFittedString(*scoreLabel, UIHelper::commaNumber(static_cast<long long>(score.shown)), SCORE_ROOM);
    if (coins.advance(dt)) showCoins(UIHelper::commaNumber(static_cast<long long>(coins.shown)));
}

// ---- Touch ----------------------------------------------------------------------------------

void UIMenuInGameNode::setEnableItemBtn(bool enabled) {
    // Changes the touch only; the button's look stays the same.
    itemBtn->setTouchEnabled(enabled);
}

void UIMenuInGameNode::setEnableSkipStepBtn(bool enabled) {
    skipStepBtn->setTouchEnabled(enabled);
}

eng::Vec2 UIMenuInGameNode::getItemBtnPosition() const {
    const eng::Size s = itemBtn->contentSize();
    const eng::Vec2 p = itemBtn->position();
    // Anchored at the top right, so the centre is half the width to the left and half the height
    // down.
    return convertToWorldSpace({p.x - s.width / 2, p.y - s.height / 2});
}

eng::Vec2 UIMenuInGameNode::getSkipStepBtnPosition() const {
    const eng::Size s = skipStepBtn->contentSize();
    const eng::Vec2 p = skipStepBtn->position();
    // Anchored at the top left, unlike the item button, so half the width is added.
    return convertToWorldSpace({p.x + s.width / 2, p.y - s.height / 2});
}

// ---- End of game ----------------------------------------------------------------------------

void UIMenuInGameNode::changeToEndGameFinalMenu() {
    // With their touch off, add steps and undo are also skipped by later refresh calls, which
    // would otherwise enable them again. The shop button loses its touch but is not greyed.
    for (eng::Button* off : {addStepBtn.get(), undoBtn.get(), skipStepBtn.get(), shopBtn.get()})
        off->setTouchEnabled(false);
    // The step buttons look as dead as they are: their pressed image serves as the disabled one.
    for (eng::Button* step : {addStepBtn.get(), undoBtn.get(), skipStepBtn.get()}) {
        step->setEnabled(false);
        UIHelper::setOutOfUseLook(*step, true);
    }
    // Switched on explicitly, which also brings both back if the share menu came before. Should a
    // callback be empty, a press does nothing.
    homeBtn->setTouchEnabled(true);
    retryBtn->setTouchEnabled(true);
    itemBtn->setVisible(false);
    retryBtn->setVisible(true);
    for (auto& arrow : indicators)
        arrow->setVisible(true);
}

void UIMenuInGameNode::changeToEndGameShareMenu() {
    // Has to run first, because it turns on the touch and the arrows that are switched off below.
    changeToEndGameFinalMenu();
    retryBtn->setTouchEnabled(false);
    homeBtn->setTouchEnabled(false);
    indicators[1]->setVisible(false);
    indicators[2]->setVisible(false);
}

// ---- Button handlers ------------------------------------------------------------------------

void UIMenuInGameNode::homeBtnCallback(eng::Node*) {
    call(homeCallback, nullptr);
}
void UIMenuInGameNode::shareBtnCallback(eng::Node*) {
    call(shareCallback, nullptr);
}
void UIMenuInGameNode::itemMenuBtnCallback(eng::Node*) {
    call(itemMenuCallback, nullptr);
}
void UIMenuInGameNode::shopBtnCallback(eng::Node*) {
    // The bar arrives as a plain eng::Node, so a receiver has to cast it to use the bar's own
    // methods.
    call(shopCallback, this);
}
void UIMenuInGameNode::addStepBtnCallback(eng::Node*) {
    call(addStepCallback, nullptr);
}
void UIMenuInGameNode::undoBtnCallback(eng::Node*) {
    call(undoCallback, nullptr);
}
void UIMenuInGameNode::skipStepBtnCallback(eng::Node*) {
    call(skipStepCallback, nullptr);
}
void UIMenuInGameNode::retryBtnCallback(eng::Node*) {
    call(retryCallback, nullptr);
}
