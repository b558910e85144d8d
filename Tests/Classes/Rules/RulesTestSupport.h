// Test doubles for the rules: a saved-value store that keeps what was committed, a board view
// that follows a drag over a 90-point grid, and boards drawn as text.
#pragma once

#include "Rules/BoardManager.h"
#include "Rules/BoardViewPort.h"
#include "Rules/GameStorage.h"

#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace rulestest {

/// A store whose writes become durable when no batch is open, as a disk would see them. Every
/// durable state is kept, so a test can restart from any instant a kill could have left.
class MemoryStorage : public GameStorage {
public:
    using Values = std::map<std::string, std::string>;

    void saveInt(const std::string& key, int value) override { write(key, std::to_string(value)); }
    void saveBool(const std::string& key, bool value) override { write(key, value ? "1" : "0"); }
    void saveText(const std::string& key, const std::string& value) override { write(key, value); }
    int loadInt(const std::string& key, int defaultValue) override {
        const auto it = live.find(key);
        return it == live.end() ? defaultValue : std::atoi(it->second.c_str());
    }
    bool loadBool(const std::string& key, bool defaultValue) override {
        const auto it = live.find(key);
        return it == live.end() ? defaultValue : it->second != "0";
    }
    std::string loadText(const std::string& key, const std::string& defaultValue) override {
        const auto it = live.find(key);
        return it == live.end() ? defaultValue : it->second;
    }
    void beginBatch() override { ++depth; }
    void endBatch() override {
        if (--depth == 0) commit();
    }

    /// Every state that was on disk at some instant, oldest first.
    const std::vector<Values>& durableStates() const { return states; }
    const Values& values() const { return live; }
    void forgetHistory() { states.assign(1, live); }
    /// Starts over from a durable state, as a restarted process would.
    void restoreTo(const Values& state) {
        live = state;
        states.assign(1, live);
        depth = 0;
    }
    bool has(const std::string& key) const { return live.count(key) > 0; }
    std::string raw(const std::string& key) const {
        const auto it = live.find(key);
        return it == live.end() ? "" : it->second;
    }
    void setRaw(const std::string& key, const std::string& value) { live[key] = value; }
    void erase(const std::string& key) { live.erase(key); }
    int writeCount = 0;

private:
    void write(const std::string& key, const std::string& value) {
        ++writeCount;
        live[key] = value;
        if (depth == 0) commit();
    }
    void commit() {
        if (states.empty() || states.back() != live) states.push_back(live);
    }
    Values live;
    std::vector<Values> states;
    int depth = 0;
};

/// A board view over a board model: cells of 90 points, the grid's bottom-left corner at
/// `origin` in world space. A drag moves the lifted image onto the finger and reports a
/// combination when the cell under it can be combined with.
class FakeBoardView : public BoardViewPort {
public:
    static constexpr float CELL = 90;

    explicit FakeBoardView(BoardManager& board, eng::Vec2 origin = {50, 100}) : board(board), origin(origin) {}

    void setVisible(bool v) override { visible = v; }
    void removeFromParent() override { attached = false; }
    eng::Vec2 convertToNodeSpace(eng::Vec2 world) const override { return world - origin; }
    eng::Vec2 convertToWorldSpace(eng::Vec2 local) const override { return local + origin; }

    bool isTouchBoard(eng::Vec2 p, int& row, int& col) const override {
        if (p.x < 0 || p.y < 0 || p.x >= CELL * 6 || p.y >= CELL * 8) return false;
        row = static_cast<int>(p.y / CELL);
        col = static_cast<int>(p.x / CELL);
        return true;
    }
    void pickUpPiece(int row, int col) override {
        liftedRow = row;
        liftedCol = col;
        marker = getGridPosition(row, col);
    }
    bool movePiece(int row, int col, eng::Vec2 point, int& row2, int& col2) override {
        images[{row, col}].position = point;
        int r = 0;
        int c = 0;
        if (!isTouchBoard(point, r, c)) return false;
        if (!(r == row && c == col) && board.canCombine(row, col, r, c)) {
            marker = getGridPosition(r, c);
            row2 = r;
            col2 = c;
            return true;
        }
        // Occupied cells block the image, so the marker only enters free cells.
        if ((r == row && c == col) || !board.getPiece(r, c)) marker = getGridPosition(r, c);
        return false;
    }
    void dropOffPiece(int row, int col, int& row2, int& col2) override {
        if (!images.count({row, col})) return;
        int r = row;
        int c = col;
        isTouchBoard(marker, r, c);
        auto image = images[{row, col}];
        image.position = getGridPosition(r, c);
        images.erase({row, col});
        images[{r, c}] = image;
        row2 = r;
        col2 = c;
        liftedRow = liftedCol = -1;
    }
    void resetSelectedPiece(int row, int col) override { images[{row, col}].position = getGridPosition(row, col); }
    void removePiece(int row, int col) override { images.erase({row, col}); }
    void putPiece(int row, int col, PiecePtr piece, bool flash) override {
        images[{row, col}] = {std::move(piece), getGridPosition(row, col)};
        if (flash) flashes.push_back({row, col});
    }
    void reset() override { images.clear(); }
    void showScaleEffect(int, int) override {}
    void showStarEffect(int row, int col) override { stars.push_back({row, col}); }
    void showCombineEffect(int, int, const std::vector<eng::Vec2>& cells) override {
        effects.push_back(cells);
        for (const auto& cell : cells)
            images.erase({static_cast<int>(cell.x), static_cast<int>(cell.y)});
    }
    void showCombineTxt(int, int, int points) override { breakTexts.push_back(points); }
    void showCombineTxt(int row, int col, int chain, int combo, int coins, int steps, float multiplier,
                        int points) override {
        combineTexts.push_back({row, col, chain, combo, coins, steps, multiplier, points});
    }
    void showFinalScoreTxt(int row, int col, int points, int coins, float delay) override {
        finalTexts.push_back({row, col, points, coins, delay});
    }
    void showItemGridArea(const Piece&, BoardManager&) override {}
    void showItemBreakGridArea(int, int) override {}
    void hideItemGridArea() override {}
    eng::Vec2 getGridPosition(int row, int col) const override {
        return {col * CELL + CELL / 2, row * CELL + CELL / 2};
    }
    eng::Vec2 getSelectedMarkerPosition() const override { return marker; }
    void setSelectedMarkerPosition(eng::Vec2 p) override { marker = p; }
    eng::Vec2 getPieceImagePosition(int row, int col) const override {
        const auto it = images.find({row, col});
        return it == images.end() ? eng::Vec2{} : it->second.position;
    }
    void setPieceImagePosition(int row, int col, eng::Vec2 p) override { images[{row, col}].position = p; }

    /// World point of a cell centre.
    eng::Vec2 world(int row, int col) const { return convertToWorldSpace(getGridPosition(row, col)); }
    /// The board text of what the view shows, to compare with the model.
    std::string shownText() const {
        BoardManager shown;
        for (const auto& [cell, image] : images)
            if (image.piece) shown.putPiece(cell.first, cell.second, image.piece->clone());
        return shown.getDataString();
    }

    struct Image {
        PiecePtr piece;
        eng::Vec2 position;
    };
    struct CombineText {
        int row, col, chain, combo, coins, steps;
        float multiplier;
        int points;
    };
    struct FinalText {
        int row, col, points, coins;
        float delay;
    };
    BoardManager& board;
    eng::Vec2 origin;
    std::map<std::pair<int, int>, Image> images;
    eng::Vec2 marker;
    int liftedRow = -1;
    int liftedCol = -1;
    bool visible = true;
    bool attached = true;
    std::vector<Cell> flashes;
    std::vector<Cell> stars;
    std::vector<std::vector<eng::Vec2>> effects;
    std::vector<int> breakTexts;
    std::vector<CombineText> combineTexts;
    std::vector<FinalText> finalTexts;
};

/// A piece from a short token: G1 R2 Y3 B4 (alien of a colour and level), S stone, W warning,
/// U level-up, X break, DG DR DY DB colour changers; "." is an empty cell.
inline PiecePtr pieceFrom(const std::string& token) {
    using namespace GameConstant;
    auto color = [](char c) {
        switch (c) {
        case 'G':
            return PIECE_COLOR_GREEN;
        case 'R':
            return PIECE_COLOR_RED;
        case 'Y':
            return PIECE_COLOR_YELLOW;
        default:
            return PIECE_COLOR_BLUE;
        }
    };
    if (token == ".") return nullptr;
    if (token == "S") return Piece::createStonePiece();
    if (token == "W") return Piece::createWarningPiece();
    if (token == "U") return Piece::createItemPiece(ITEM_TYPE_LEVEL_UP);
    if (token == "X") return Piece::createItemPiece(ITEM_TYPE_BREAK);
    if (token[0] == 'D') return Piece::createItemPiece(ITEM_TYPE_DNA, color(token[1]));
    return Piece::createAlienPiece(color(token[0]), std::atoi(token.c_str() + 1));
}

/// Fills a board from rows drawn top (row 7) first; fewer rows fill the bottom ones.
inline void drawBoard(BoardManager& board, const std::vector<std::string>& rows) {
    board.reset();
    const int top = static_cast<int>(rows.size()) - 1;
    for (int i = 0; i <= top; ++i) {
        std::istringstream in(rows[i]);
        std::string token;
        for (int col = 0; col < 6 && in >> token; ++col)
            if (auto piece = pieceFrom(token)) board.putPiece(top - i, col, piece);
    }
}

} // namespace rulestest
