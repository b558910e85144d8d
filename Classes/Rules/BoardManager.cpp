/*
 * Keeps the pieces of the board and decides which drags and items are legal, what a combination
 * consumes, and how the board is written as text. Group searches share one set of scratch marks:
 * countGroupAt clears them and markGroup fills them, and a caller may read them only until the
 * next search. This is why even the legality questions are not const. The changing methods do not
 * check legality, so canCombine or canPutItemInBoard has to be asked first.
 */
#include "Rules/BoardManager.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <utility>

using namespace GameConstant;

void BoardManager::reset() {
    for (auto& cell : cells)
        cell.reset();
}

bool BoardManager::isPiece(int row, int col) const {
    const auto& piece = getPiece(row, col);
    return piece && (piece->isAlien() || piece->isItem());
}

bool BoardManager::isAlien(int row, int col) const {
    const auto& piece = getPiece(row, col);
    return piece && piece->isAlien();
}

void BoardManager::putPiece(int row, int col, PiecePtr piece) {
    auto& cell = cells[index(row, col)];
    // Anything but an item simply replaces the occupant, and a null piece empties the cell. An
    // item is stored only when the cell is free.
    if (!piece || !piece->isItem() || !cell) {
        cell = std::move(piece);
        return;
    }
    switch (piece->getItemType()) {
    case ITEM_TYPE_LEVEL_UP:
        combineAlienPiece(row, col);
        break;
    case ITEM_TYPE_BREAK:
        cell.reset();
        break;
    case ITEM_TYPE_DNA:
        // Recolours the piece object in place, so whoever else holds a pointer to it sees the new
        // colour.
        cell->setPieceColor(piece->getPieceColor());
        break;
    default:
        break;
    }
}

void BoardManager::changePiecePos(int r1, int c1, int r2, int c2) {
    // Without this test the reset below would empty the cell and lose the piece.
    if (r1 == r2 && c1 == c2) return;
    cells[index(r2, c2)] = std::move(cells[index(r1, c1)]);
    cells[index(r1, c1)].reset();
}

int BoardManager::getTotalAlienCount(int level) const {
    int count = 0;
    for (const auto& piece : cells)
        if (piece && piece->isAlien() && piece->getLevel() == level) ++count;
    return count;
}

CellList BoardManager::getEmptyBoardIndexList(bool shuffle) const {
    CellList result;
    for (int row = 0; row < BOARD_ROWS; ++row)
        for (int col = 0; col < BOARD_COLS; ++col) {
            if (getPiece(row, col)) continue;
            if (!shuffle) {
                result.push_back({row, col});
                continue;
            }
            // Inserting each cell at a random place among those already listed shuffles while
            // collecting. With three cells listed the place is 0 to 3, where 3 appends. One random
            // number is drawn per empty cell, the first included.
            const auto at = static_cast<unsigned long>(lrand48()) % (result.size() + 1);
            result.insert(result.begin() + static_cast<long>(at), Cell{row, col});
        }
    return result;
}

CellList BoardManager::getPieceIndexList(PieceType type) const {
    CellList result;
    for (int row = 0; row < BOARD_ROWS; ++row)
        for (int col = 0; col < BOARD_COLS; ++col) {
            const auto& piece = getPiece(row, col);
            if (piece && piece->getPieceType() == type) result.push_back({row, col});
        }
    return result;
}

std::vector<PiecePtr> BoardManager::getExistingAlienPieceList(int maxLevel) const {
    bool present[COLOR_COUNT][MAX_ALIEN_LEVEL] = {};
    for (const auto& piece : cells) {
        if (!piece || !piece->isAlien()) continue;
        const int color = piece->getPieceColor();
        const int level = piece->getLevel();
        // Keeps both table indexes in range as well as applying the caller's limit; levels count
        // from 1, so level 1 uses column 0.
        if (color < 0 || color >= COLOR_COUNT || level < 1 || level > MAX_ALIEN_LEVEL || level > maxLevel) continue;
        present[color][level - 1] = true;
    }
    std::vector<PiecePtr> result;
    for (int color = 0; color < COLOR_COUNT; ++color)
        for (int level = 1; level <= maxLevel && level <= MAX_ALIEN_LEVEL; ++level)
            if (present[color][level - 1])
                result.push_back(Piece::createAlienPiece(static_cast<PieceColor>(color), level));
    // The pieces are newly created, so changing one leaves the board untouched.
    return result;
}

// Flood fill over the four side neighbours; diagonals do not connect. It returns the number of
// cells newly marked, so an already marked cell adds 0.
int BoardManager::markGroup(int row, int col, const Piece* ref) {
    // Has to come before the index is computed: row 1, column -1 would give index 5, which is the
    // last cell of row 0.
    if (row < 0 || row >= BOARD_ROWS || col < 0 || col >= BOARD_COLS) return 0;
    const int at = index(row, col);
    const Piece* piece = cells[at].get();
    if (!piece || !piece->isAlien() || !piece->isSamePiece(ref) || visited[at]) return 0;
    // Marked before the recursion, or two matching neighbours would keep calling each other
    // without end.
    visited[at] = true;
    return 1 + markGroup(row - 1, col, ref) + markGroup(row + 1, col, ref) + markGroup(row, col - 1, ref) +
           markGroup(row, col + 1, ref);
}

void BoardManager::searchNearSameAlienPiece(int row, int col, const Piece* ref) {
    // Clears no marks first, unlike countGroupAt: cells already marked stop the search, and the
    // new ones are added to them.
    markGroup(row, col, ref);
}

int BoardManager::countGroupAt(int row, int col, const Piece* ref) {
    const auto& piece = getPiece(row, col);
    // Returns before the marks are cleared, so after this 0 they may still show an earlier search.
    if (!piece || !piece->isAlien() || !ref || !ref->isAlien()) return 0;
    visited.fill(false);
    return markGroup(row, col, ref);
}

CellList BoardManager::getNearSameAlienPieceIndexList(int row, int col, const Piece* ref) {
    CellList result;
    // A zero count must end here, because the marks may then belong to another search.
    if (countGroupAt(row, col, ref) == 0) return result;
    for (int at = 0; at < BOARD_CELLS; ++at)
        if (visited[at]) result.push_back({at / BOARD_COLS, at % BOARD_COLS});
    return result;
}

CellList BoardManager::combineAlienPiece(int row, int col) {
    const PiecePtr piece = getPiece(row, col);
    if (!piece || !piece->isAlien()) return {};
    // Gathered before the level changes, because the piece is also the pattern the search compares
    // against. Neither a minimum group size nor the top level is checked here: a lone alien is
    // raised too.
    CellList group = getNearSameAlienPieceIndexList(row, col, piece.get());
    piece->setLevel(piece->getLevel() + 1);
    for (const Cell& cell : group)
        if (cell.row != row || cell.col != col) removePiece(cell.row, cell.col);
    return group;
}

bool BoardManager::canCombine(int r1, int c1, int r2, int c2) {
    // The tests below rule out pairs that can never combine, leaving alien on alien and an item
    // with an alien in either direction.
    const Piece* from = getPiece(r1, c1).get();
    if (!from) return false;
    const Piece* to = getPiece(r2, c2).get();
    if (!to || (r1 == r2 && c1 == c2)) return false;
    if (from->isAlien() && from->getLevel() == MAX_ALIEN_LEVEL) return false;
    if (from->isItem() && to->isItem()) return false;
    if (from->getPieceType() == PIECE_TYPE_STONE || to->getPieceType() == PIECE_TYPE_STONE) return false;
    if (from->getPieceType() == PIECE_TYPE_WARNING || to->getPieceType() == PIECE_TYPE_WARNING) return false;
    if (from->isAlien() && to->isAlien()) {
        if (to->getLevel() == MAX_ALIEN_LEVEL) return false;
        // The dragged piece leaves its cell for the count, so a group joined only through it
        // does not count. Moving the pointer out and back allocates nothing.
        PiecePtr lifted = std::move(cells[index(r1, c1)]);
        const int group = countGroupAt(r2, c2, lifted.get());
        cells[index(r1, c1)] = std::move(lifted);
        // The dragged alien counts as one member, so with a minimum of 3 the target needs a group
        // of 2 without it.
        return group + 1 >= minCombineCount;
    }
    if (from->isItem() && to->isAlien()) return canPutItemInBoard(r2, c2, from->getItemType(), from->getPieceColor());
    // An alien dragged onto an item is judged at the alien's own cell, just as if the item had
    // been dropped there.
    if (from->isAlien() && to->isItem()) return canPutItemInBoard(r1, c1, to->getItemType(), to->getPieceColor());
    return false;
}

bool BoardManager::canPutItemInBoard(int row, int col, ItemType item, PieceColor color) {
    const Piece* piece = getPiece(row, col).get();
    if (!piece || !piece->isAlien()) return false;
    // A colour changer needs a different colour and an alien below level 4.
    if (item == ITEM_TYPE_DNA && (color == piece->getPieceColor() || piece->getLevel() >= 4)) return false;
    if (item == ITEM_TYPE_LEVEL_UP) {
        if (piece->getLevel() == MAX_ALIEN_LEVEL) return false;
        // The item stands in for one member: with a minimum of 3, two connected aliens are enough,
        // the one on this cell included.
        if (countGroupAt(row, col, piece) < minCombineCount - 1) return false;
    }
    return true;
}

std::string BoardManager::getDataString() const {
    std::string text;
    text.reserve(BOARD_CELLS * 16);
    char entry[96];
    for (int at = 0; at < BOARD_CELLS; ++at) {
        const int row = at / BOARD_COLS;
        const int col = at % BOARD_COLS;
        if (at > 0) text += ';';
        // The position is written for empty cells too, so the entry count stays 48 and the reader
        // can go by order alone.
        if (cells[at])
            std::snprintf(entry, sizeof entry, "%d,%d,%s", row, col, cells[at]->toString().c_str());
        else
            std::snprintf(entry, sizeof entry, "%d,%d", row, col);
        text += entry;
    }
    return text;
}

namespace {

// Keeps empty parts, so "a,,b" gives three. A trailing ";" therefore adds an entry to a board text
// and makes its count wrong.
std::vector<std::string> split(const std::string& text, char delimiter) {
    std::vector<std::string> parts;
    std::string::size_type start = 0;
    while (true) {
        const auto end = text.find(delimiter, start);
        parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return parts;
}

/// The leading integer of a text as atoi reads it (blanks, sign, digits; 0 without digits), held
/// to the int range instead of overflowing.
int toInt(const std::string& text) {
    const long value = std::strtol(text.c_str(), nullptr, 10);
    if (value > INT32_MAX) return INT32_MAX;
    if (value < INT32_MIN) return INT32_MIN;
    return static_cast<int>(value);
}

} // namespace

bool BoardManager::parseDataString(const std::string& text, Cells& out) {
    // Cleared before the count is checked, so a refused text leaves `out` empty rather than with
    // old pieces.
    out = Cells{};
    const auto entries = split(text, ';');
    if (entries.size() != static_cast<size_t>(BOARD_CELLS)) return false;
    for (int at = 0; at < BOARD_CELLS; ++at) {
        const auto fields = split(entries[at], ',');
        // Skips the two-field entries of empty cells along with malformed ones.
        if (fields.size() != 6) continue;
        // The entry's own row and column are ignored: its position in the text names the cell.
        auto piece = Piece::create(static_cast<PieceType>(toInt(fields[2])), static_cast<PieceColor>(toInt(fields[3])),
                                   static_cast<ItemType>(toInt(fields[4])), toInt(fields[5]));
        // The numbers were cast to enums unchecked, so this test decides whether they form a piece
        // that may enter the board.
        if (piece->isValid()) out[at] = std::move(piece);
    }
    return true;
}

bool BoardManager::loadData(const std::string& text) {
    Cells parsed;
    const bool complete = parseDataString(text, parsed);
    // Runs even when the text was refused: the old board is gone either way, and the result tells
    // the caller why it is empty.
    cells = std::move(parsed);
    return complete;
}

std::vector<eng::Vec2> BoardManager::toPoints(const CellList& list) {
    std::vector<eng::Vec2> points;
    points.reserve(list.size());
    for (const Cell& cell : list)
        points.emplace_back(static_cast<float>(cell.row), static_cast<float>(cell.col));
    return points;
}
