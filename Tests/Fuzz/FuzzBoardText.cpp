// The board text of a saved game: whatever the text, reading it never fails badly, and a board
// that reads writes itself back as a text that reads to the same board.
#include "Rules/BoardManager.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    BoardManager::Cells cells;
    if (!BoardManager::parseDataString(text, cells)) return 0;

    BoardManager board;
    if (!board.loadData(text)) std::abort();
    const std::string written = board.getDataString();
    BoardManager::Cells again;
    if (!BoardManager::parseDataString(written, again)) std::abort();
    BoardManager reread;
    reread.loadData(written);
    if (reread.getDataString() != written) std::abort();
    return 0;
}
