// A board view on a running scene over a real board model, with helpers that put pieces into
// both, so that the drag asks the model's own combine rule.
#pragma once

#include "Classes/UI/UITestFixture.h"
#include "Rules/BoardManager.h"
#include "UI/Board/UIBoardNode.h"

#include <functional>
#include <string>
#include <vector>

namespace boardtest {

class BoardViewTest : public uitest::UITest {
protected:
    void SetUp() override {
        uitest::UITest::SetUp();
        if (HasFatalFailure()) return;
        view = UIBoardNode::create(&model);
        view->setPosition(320, 512);
        scene->addChild(view);
    }
    /// The piece on the cell, in the model and in the view.
    PiecePtr place(int row, int col, PiecePtr piece) {
        model.putPiece(row, col, piece);
        view->putPiece(row, col, piece, false);
        return piece;
    }
    PiecePtr alien(int row, int col, GameConstant::PieceColor color = GameConstant::PIECE_COLOR_GREEN, int level = 1) {
        return place(row, col, Piece::createAlienPiece(color, level));
    }
    eng::Vec2 centre(int row, int col) const { return view->getGridPosition(row, col); }
    eng::Vec2 imagePos(int row, int col) const { return view->getPieceImg(row, col)->position(); }

    /// Every label text under a node, depth first.
    static void collectTexts(const eng::Node& node, std::vector<std::string>& out) {
        if (const auto* label = dynamic_cast<const eng::Label*>(&node)) out.push_back(label->getString());
        for (const auto& child : node.children())
            collectTexts(*child, out);
    }
    /// The board's children at one z.
    std::vector<eng::Node*> childrenAt(int z) const {
        std::vector<eng::Node*> found;
        for (const auto& child : view->children())
            if (child->localZOrder() == z) found.push_back(child.get());
        return found;
    }

    BoardManager model;
    std::shared_ptr<UIBoardNode> view;
};

} // namespace boardtest
