// The facade's text helpers, which every part of the game uses.
#include "Game.h"

#include <cstdlib>

std::string Game::getNumToCommaString(uint64_t value, int groupSize, const std::string& separator) {
    std::string text;
    int counter = 0;
    do {
        text.insert(text.begin(), static_cast<char>('0' + value % 10));
        value /= 10;
        ++counter;
        if (counter == groupSize && value != 0) {
            text.insert(0, separator);
            counter = 0;
        }
    } while (value != 0);
    return text;
}

std::vector<std::string> Game::getDelimitedStringList(const std::string& source, const std::string& delimiter) {
    std::vector<std::string> pieces;
    if (source.empty()) return pieces;
    if (delimiter.empty()) {
        // An empty delimiter occurs everywhere and would never let the split end.
        pieces.push_back(source);
        return pieces;
    }
    size_t start = 0;
    for (size_t at = source.find(delimiter); at != std::string::npos; at = source.find(delimiter, start)) {
        pieces.push_back(source.substr(start, at - start));
        start = at + delimiter.size();
    }
    pieces.push_back(source.substr(start));
    return pieces;
}

std::vector<int> Game::getDelimitedIntList(const std::string& source, const std::string& delimiter) {
    std::vector<int> numbers;
    for (const std::string& piece : getDelimitedStringList(source, delimiter))
        // atoi reading, without its undefined behaviour on numbers beyond the range of int.
        numbers.push_back(static_cast<int>(std::strtol(piece.c_str(), nullptr, 10)));
    return numbers;
}
