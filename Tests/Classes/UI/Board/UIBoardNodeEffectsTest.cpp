// The board view's effects and floating texts on the virtual clock: each shows what it should
// when it should, and every node it adds leaves the board by itself.
#include "BoardViewTestSupport.h"

#include "Engine/Nodes/Sprite.h"
#include "Engine/Particles/ParticleSystem.h"

#include <algorithm>
#include <set>

using namespace GameConstant;
using boardtest::BoardViewTest;

namespace {

// Calls the view's effect methods directly, finds the nodes they add by z order, type or label
// text, and checks them at chosen moments of the clock. A test usually starts the effect, runs
// frame(0), then advances in short steps whose times add up. The view owns the nodes and drops
// them when an effect ends, so raw pointers taken earlier must not be used past that point; the
// later checks search the board again instead.
class Effects : public BoardViewTest {
protected:
    /// The text groups on the board (z 3015).
    std::vector<eng::Node*> textGroups() const { return childrenAt(UIBoardNode::TEXT_Z); }
    /// The texts of one group, and how opaque the group shows.
    static std::vector<std::string> texts(const eng::Node& group) {
        // The order is that of the node tree, and the tests compare whole lists, so adding labels
        // in another order changes the expected values.
        std::vector<std::string> out;
        collectTexts(group, out);
        return out;
    }
    /// The group whose texts include `text`, or null.
    eng::Node* groupWith(const std::string& text) const {
        for (eng::Node* g : textGroups()) {
            const auto t = texts(*g);
            // The match is on the whole string, so "+2" does not find a group showing "+20".
            if (std::find(t.begin(), t.end(), text) != t.end()) return g;
        }
        return nullptr;
    }
    /// The label showing `text` under a node, or null.
    static const eng::Label* labelWith(const eng::Node& node, const std::string& text) {
        if (const auto* label = dynamic_cast<const eng::Label*>(&node); label && label->getString() == text)
            return label;
        for (const auto& child : node.children())
            if (const eng::Label* found = labelWith(*child, text)) return found;
        return nullptr;
    }
    /// The flash or glow copy inside an image, or null.
    static PieceImage* lightCopy(const PieceImage& image) {
        // Looks at direct children only. The normal artwork is an armature and not a PieceImage,
        // so a PieceImage found here is the copy.
        for (const auto& child : image.children())
            if (auto* copy = dynamic_cast<PieceImage*>(child.get())) return copy;
        return nullptr;
    }
};

TEST_F(Effects, APutPieceAppearsAfterItsFlashWhichThenFadesAway) {
    PiecePtr piece = Piece::createAlienPiece(PIECE_COLOR_RED, 2);
    model.putPiece(3, 3, piece);
    // The last argument asks for the flash; place() in the fixture passes false, which is why this
    // test fills the model and the view itself.
    view->putPiece(3, 3, piece, true);
    PieceImage* image = view->getPieceImg(3, 3);
    EXPECT_FALSE(image->isVisible());
    PieceImage* copy = lightCopy(*image);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getPiece(), piece);
    EXPECT_EQ(copy->localZOrder(), PieceImage::EFFECT_Z);
    EXPECT_EQ(copy->position(), (eng::Vec2{36, 36}));
    EXPECT_EQ(copy->getImage()->getBlendFunc(), eng::BlendMode::Additive);
    frame(0);
    run(0.16);
    EXPECT_TRUE(image->isVisible());
    ASSERT_EQ(lightCopy(*image), copy);
    // Now 0.24 s in, part way through the fade. After the next 0.1 s the copy has left its image,
    // so it is looked up again and the old pointer is not touched.
    run(0.08);
    EXPECT_LT(copy->opacity(), 255);
    EXPECT_GT(copy->opacity(), 0);
    run(0.1);
    EXPECT_EQ(lightCopy(*image), nullptr);
}

TEST_F(Effects, AnAlienReplacingAWarningMarkerScalesInOverTheGridSquare) {
    place(5, 0, Piece::createWarningPiece());
    EXPECT_FALSE(view->getGridImg(5, 0)->isVisible());
    // This goes through place(), which passes false for the flash, so the scaling comes from the
    // marker that was there before and not from that argument.
    alien(5, 0);
    EXPECT_TRUE(view->getGridImg(5, 0)->isVisible());
    PieceImage* image = view->getPieceImg(5, 0);
    EXPECT_EQ(image->scale(), 0);
    frame(0);
    run(0.08);
    EXPECT_GT(image->scale(), 0);
    EXPECT_LT(image->scale(), 1);
    run(0.1);
    EXPECT_EQ(image->scale(), 1);
    // An alien on an alien does not scale in.
    alien(5, 0, PIECE_COLOR_BLUE);
    // No frame has run since the put, so the new image must be at full size from the start.
    EXPECT_EQ(view->getPieceImg(5, 0)->scale(), 1);
}

TEST_F(Effects, StarsBurstOnTheCellAndLeaveAfterASecond) {
    view->showStarEffect(2, 4);
    auto bursts = childrenAt(UIBoardNode::STAR_EFFECT_Z);
    std::vector<eng::ParticleSystem*> stars;
    // Filtering by type keeps the count right even if nodes of another kind share this z.
    for (eng::Node* n : bursts)
        if (auto* p = dynamic_cast<eng::ParticleSystem*>(n)) stars.push_back(p);
    ASSERT_EQ(stars.size(), 1u);
    EXPECT_EQ(stars[0]->position(), centre(2, 4));
    EXPECT_TRUE(stars[0]->isActive());
    frame(0);
    run(0.95);
    EXPECT_EQ(stars[0]->parent(), view.get());
    run(0.1);
    // The board is searched afresh at 1.05 s, because the burst seen at 0.95 s may no longer
    // exist.
    for (eng::Node* n : childrenAt(UIBoardNode::STAR_EFFECT_Z))
        EXPECT_EQ(dynamic_cast<eng::ParticleSystem*>(n), nullptr);
}

TEST_F(Effects, ACombinationDrawsItsPiecesIntoTheCellAndRemovesThem) {
    // Weak pointers let the test see when the pieces are freed without keeping them alive.
    std::vector<std::weak_ptr<Piece>> consumed;
    for (auto [row, col] : {std::pair{2, 2}, {2, 3}, {3, 3}})
        consumed.push_back(alien(row, col));
    // Fetched before the effect starts, because afterwards the cell gives null although the image
    // is still on the board.
    PieceImage* moving = view->getPieceImg(3, 3);
    // The empty cell (4, 4) in the list is skipped.
    const std::vector<eng::Vec2> cells{{2, 2}, {2, 3}, {3, 3}, {4, 4}};
    view->showCombineEffect(2, 2, cells);
    for (auto [row, col] : {std::pair{2, 2}, {2, 3}, {3, 3}})
        EXPECT_EQ(view->getPieceImg(row, col), nullptr);
    ASSERT_EQ(view->pendingRemovals().size(), 3u);
    ASSERT_NE(lightCopy(*moving), nullptr);
    // The glow starts fully transparent and brightens while the piece travels. The opacity is read
    // from the copy's armature, not from the copy node.
    EXPECT_EQ(lightCopy(*moving)->getImage()->opacity(), 0);
    EXPECT_EQ(lightCopy(*moving)->getImage()->getBlendFunc(), eng::BlendMode::Additive);
    EXPECT_EQ(moving->parent(), view.get());

    // The model drops the consumed pieces at once; the view keeps them until they are gone.
    for (auto [row, col] : {std::pair{2, 2}, {2, 3}, {3, 3}})
        model.removePiece(row, col);
    EXPECT_FALSE(consumed[0].expired());
    frame(0);
    run(0.1);
    EXPECT_GT(lightCopy(*moving)->getImage()->opacity(), 0);
    EXPECT_NE(moving->position(), centre(3, 3));
    // At 0.16 s the images have been removed, and with them the last references to the pieces, so
    // the weak pointers expire. `moving` is not used after this.
    run(0.06);
    EXPECT_TRUE(view->pendingRemovals().empty());
    for (const auto& p : consumed)
        EXPECT_TRUE(p.expired());
    // The burst is still playing on the cell.
    bool burst = false;
    for (eng::Node* n : childrenAt(UIBoardNode::STAR_EFFECT_Z))
        burst |= dynamic_cast<eng::ParticleSystem*>(n) != nullptr;
    EXPECT_TRUE(burst);
}

TEST_F(Effects, TwoCombinationsInQuickSuccessionAreBothCleared) {
    alien(0, 0);
    alien(0, 1);
    alien(6, 5, PIECE_COLOR_BLUE);
    view->showCombineEffect(0, 0, {{0, 0}, {0, 1}});
    frame(0);
    run(0.1);
    view->showCombineEffect(6, 5, {{6, 5}});
    // Two images from the first combination and one from the second wait in the same list.
    EXPECT_EQ(view->pendingRemovals().size(), 3u);
    run(0.06); // the first call-back takes all three
    EXPECT_TRUE(view->pendingRemovals().empty());
    // Brings the clock to 0.26 s, which is 0.16 s after the second combination began. Its own
    // call-back has come due by then and must cope with a list that the first one already emptied.
    run(0.1);
    EXPECT_TRUE(childrenAt(3002).empty());
}

TEST_F(Effects, APlainCombinationShowsTheScoreAloneAndItLeaves) {
    // The third value, 3, brings no chain text and the fourth, 1, no combo text. With no coins, no
    // steps and a multiplier of 1.0 there is no bonus group, so the score needs no delay.
    view->showCombineTxt(3, 1, 3, 1, 0, 0, 1.0f, 1234567);
    auto groups = textGroups();
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(texts(*groups[0]), (std::vector<std::string>{"1,234,567", "GET SCORE"}));
    EXPECT_EQ(groups[0]->position(), centre(3, 1));
    const eng::Label* title = labelWith(*groups[0], "GET SCORE");
    EXPECT_EQ(title->position(), (eng::Vec2{0, 30}));
    EXPECT_EQ(title->anchorPoint(), (eng::Vec2{0.5f, 0}));
    frame(0);
    // The group has climbed more than 50 points from the cell's centre by 0.5 s and is still
    // opaque; it is gone by 0.9 s.
    run(0.5);
    EXPECT_EQ(groups[0]->displayedOpacity(), 255);
    EXPECT_GT(groups[0]->position().y, centre(3, 1).y + 50);
    run(0.4);
    EXPECT_TRUE(textGroups().empty());

    // The short form is the same plain score.
    view->showCombineTxt(0, 0, 80);
    ASSERT_EQ(textGroups().size(), 1u);
    EXPECT_EQ(texts(*textGroups()[0]), (std::vector<std::string>{"80", "GET SCORE"}));
}

TEST_F(Effects, AChainShowsAtOnceThenItsCoinsThenTheScore) {
    // The third value, 5, is what turns this into a chain and is the number shown with it; the
    // fifth, 1, is the coins shown as "+1".
    view->showCombineTxt(2, 2, 5, 1, 1, 0, 1.0f, 900);
    eng::Node* bonus = groupWith("CHAIN");
    eng::Node* detail = groupWith("+1");
    eng::Node* score = groupWith("GET SCORE");
    // The three groups are created together and the later ones wait at opacity 0, so they can be
    // found before any time has passed.
    ASSERT_TRUE(bonus && detail && score);
    EXPECT_EQ(texts(*bonus), (std::vector<std::string>{"CHAIN", "5"}));
    EXPECT_EQ(labelWith(*bonus, "5")->position(), (eng::Vec2{0, 30}));
    EXPECT_EQ(labelWith(*bonus, "CHAIN")->textColor(), (eng::Color4B{255, 190, 62, 255}));
    EXPECT_EQ(detail->position(), (centre(2, 2) + eng::Vec2{0, 60}));
    EXPECT_EQ(score->position(), (centre(2, 2) + eng::Vec2{0, 60}));
    // The coin row: the icon at the row's start, the value 50 points to its right.
    const eng::Label* coins = labelWith(*detail, "+1");
    EXPECT_EQ(coins->position(), (eng::Vec2{50, 0}));
    // With the anchor at the right edge, x = 50 is where the text ends, so a longer value grows to
    // the left towards the icon.
    EXPECT_EQ(coins->anchorPoint(), (eng::Vec2{1, 0}));
    bool icon = false;
    for (const auto& child : detail->children())
        icon |= dynamic_cast<eng::Sprite*>(child.get()) != nullptr;
    EXPECT_TRUE(icon);

    frame(0);
    run(0.1);
    EXPECT_EQ(bonus->displayedOpacity(), 255);
    EXPECT_EQ(detail->displayedOpacity(), 0);
    EXPECT_EQ(score->displayedOpacity(), 0);
    run(0.85); // 0.95: the coins are showing
    EXPECT_GT(detail->displayedOpacity(), 0);
    EXPECT_EQ(score->displayedOpacity(), 0);
    // The chain's group has been removed by now, so it is searched for by its text and `bonus` is
    // no longer read.
    EXPECT_EQ(groupWith("CHAIN"), nullptr);
    run(1.0); // 1.95: the score replaces them
    EXPECT_EQ(groupWith("+1"), nullptr);
    EXPECT_GT(score->displayedOpacity(), 0);
    run(0.9); // 2.85: all gone
    EXPECT_TRUE(textGroups().empty());
}

TEST_F(Effects, AComboListsTheMultiplierBelowTheBonusSteps) {
    // Here the fourth value, 3, makes the combo, the sixth gives "+2" steps and 1.3 is the
    // multiplier. With no coins, no coin row is listed.
    view->showCombineTxt(4, 4, 3, 3, 0, 2, 1.3f, 2000);
    EXPECT_NE(groupWith("3 COMBO"), nullptr);
    EXPECT_EQ(groupWith("CHAIN"), nullptr);
    eng::Node* detail = groupWith("x 1.3");
    ASSERT_NE(detail, nullptr);
    // Rows are added from the bottom up: Score comes first at y 0, and Step follows at y 30.
    EXPECT_EQ(texts(*detail), (std::vector<std::string>{"Score", "x 1.3", "Step", "+2"}));
    EXPECT_EQ(labelWith(*detail, "Score")->position(), (eng::Vec2{0, 0}));
    EXPECT_EQ(labelWith(*detail, "Step")->position(), (eng::Vec2{0, 30}));
    EXPECT_EQ(labelWith(*detail, "+2")->textColor(), (eng::Color4B{78, 207, 255, 255}));
    EXPECT_NE(groupWith("2,000"), nullptr);
}

TEST_F(Effects, AFinalScorePopsAfterItsDelayWithItsSound) {
    // The arguments after the cell are the score, the coins and the delay in seconds. With 0 coins
    // the score is the only label, centred on its position; with 2 coins a second label "+2" is
    // added.
    view->showFinalScoreTxt(1, 1, 35, 0, 0.45f);
    view->showFinalScoreTxt(1, 2, 40, 2, 0.6f);
    eng::Node* plain = groupWith("+35");
    eng::Node* withCoins = groupWith("+40");
    ASSERT_TRUE(plain && withCoins);
    EXPECT_EQ(texts(*plain), (std::vector<std::string>{"+35"}));
    EXPECT_EQ(labelWith(*plain, "+35")->anchorPoint(), (eng::Vec2{0.5f, 0.5f}));
    EXPECT_EQ(texts(*withCoins), (std::vector<std::string>{"+40", "+2"}));
    EXPECT_EQ(labelWith(*withCoins, "+2")->position(), (eng::Vec2{25, 10}));

    // Every score-pop sound started so far, sampled after each frame (a short sound may finish
    // before the next one starts).
    std::set<int> pops;
    // Sounds are collected by id in a set, so one that is heard over several frames counts once.
    const auto runAndListen = [&](double seconds) {
        // The small tolerance stops rounding in the summed time from adding a frame: 0.4 s is
        // meant to be 24 frames, and a sum just under 0.4 would otherwise start a 25th.
        for (double t = 0; t < seconds - 1e-9; t += 1.0 / 60) {
            frame(1.0 / 60);
            for (const auto& [id, path] : AudioManager::getInstance()->playingSfx())
                if (path == "sounds/sfx/score_pop.mp3") pops.insert(id);
        }
    };
    frame(0);
    runAndListen(0.4);
    EXPECT_EQ(pops.size(), 0u);
    EXPECT_EQ(plain->displayedOpacity(), 0);
    // At 0.5 s the first delay of 0.45 s is over and the second of 0.6 s is not, so exactly one
    // pop has sounded. The next step reaches 0.65 s and brings the other.
    runAndListen(0.1);
    EXPECT_EQ(pops.size(), 1u);
    EXPECT_EQ(plain->displayedOpacity(), 255);
    EXPECT_EQ(withCoins->displayedOpacity(), 0);
    runAndListen(0.15);
    EXPECT_EQ(pops.size(), 2u);
    run(0.9);
    EXPECT_TRUE(textGroups().empty());
}

TEST_F(Effects, TheTextsDrawOverAFullBoard) {
    const PieceColor colors[] = {PIECE_COLOR_GREEN, PIECE_COLOR_RED, PIECE_COLOR_YELLOW, PIECE_COLOR_BLUE};
    // Colour and level both follow row + col, so neighbouring cells differ: row 1, column 2 gives
    // index 3, blue, at level 1 + 3 % 3 = 1.
    for (int row = 0; row < BOARD_ROWS; ++row)
        for (int col = 0; col < BOARD_COLS; ++col)
            alien(row, col, colors[(row + col) % 4], 1 + (row + col) % 3);
    frame(0);
    // Aliens start their idle movement up to 0.5 s late, so 0.6 s gets them all moving before the
    // first picture is taken.
    run(0.6);
    const eng::Image before = draw();
    view->showCombineTxt(5, 1, 6, 3, 4, 2, 1.5f, 12450);
    view->showCombineTxt(2, 4, 3, 1, 0, 0, 1.0f, 300);
    view->showFinalScoreTxt(0, 1, 120, 2, 0);
    view->showCombineEffect(2, 4, {{2, 4}, {2, 3}});
    run(0.1);
    const eng::Image early = draw();
    // The pictures are written to the build directory to be looked at by eye; a failed write stops
    // the test. The later one, at 0.9 s, is saved but not compared.
    ASSERT_TRUE(early.savePng(std::string(QORVANE_BINARY_DIR) + "/board-view-texts-early.png"));
    run(0.8);
    const eng::Image detail = draw();
    ASSERT_TRUE(detail.savePng(std::string(QORVANE_BINARY_DIR) + "/board-view-texts-detail.png"));
    int changed = 0;
    // Steps four entries at a time and compares the first of each group, so a pixel counts at most
    // once. The index runs over the first picture, so both must have the same size.
    for (size_t i = 0; i < before.pixels.size(); i += 4)
        changed += before.pixels[i] != early.pixels[i];
    EXPECT_GT(changed, 2000);
}

} // namespace
