/*
 * Turns one line of text into a Command, or into a one-line reason why it cannot. parseCommand
 * splits the line into words, picks a branch by the first one, then checks the number of words
 * after it and their values. Nothing here runs a command or touches the game. After a false result
 * `out` may be partly filled and is not to be used.
 */
#include "Drive/Command.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace drive {
namespace {

bool isBlank(char c) {
    // A carriage return counts as blank, so a line that ends in CR LF gives the same words as one
    // that ends in LF.
    return c == ' ' || c == '\t' || c == '\r';
}

std::vector<std::string> words(const std::string& line) {
    std::vector<std::string> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && isBlank(line[i]))
            ++i;
        const size_t start = i;
        while (i < line.size() && !isBlank(line[i]))
            ++i;
        if (i > start) out.push_back(line.substr(start, i - start));
    }
    return out;
}

// A finite decimal number and nothing else: no hex, no "inf", no "nan".
bool parseNumber(const std::string& text, double& out) {
    for (const char c : text)
        if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E')) return false;
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod(text.c_str(), &end);
    // strtod reads as far as it can, so `end` must reach the end of the text: "1.5.2" stops after
    // 1.5 and is refused. Empty text needs its own test, because there `end` already equals the
    // end. errno catches values out of range, such as 1e999.
    if (text.empty() || errno != 0 || end != text.c_str() + text.size() || !std::isfinite(value)) return false;
    out = value;
    return true;
}

bool parseWhole(const std::string& text, long long& out) {
    // Eighteen digits make at most 999999999999999999, which fits a long long, so the loop below
    // cannot overflow. Leading zeros count towards the eighteen.
    if (text.empty() || text.size() > 18) return false;
    long long value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    out = value;
    return true;
}

// The rest of the line after the command word, without the blanks around it.
std::string restOfLine(const std::string& line, const std::string& word) {
    // Only blanks can come before the first word, so the first match is the command itself. Blanks
    // inside the rest are kept: "shot my  file.png " gives "my  file.png".
    size_t i = line.find(word) + word.size();
    while (i < line.size() && isBlank(line[i]))
        ++i;
    size_t end = line.size();
    while (end > i && isBlank(line[end - 1]))
        --end;
    return line.substr(i, end - i);
}

} // namespace

bool parseCommand(const std::string& line, Command& out, std::string& error) {
    const std::vector<std::string> w = words(line);
    if (w.empty()) {
        error = "empty command";
        return false;
    }
    const std::string& name = w[0];
    const size_t args = w.size() - 1;
    const auto usage = [&](const char* form) {
        error = std::string("usage: ") + form;
        return false;
    };
    // Reads the optional finger at index `at` of w. `down 5 6` has args == 2, so finger(3) leaves
    // the 0 set by the reset below.
    const auto finger = [&](size_t at) {
        if (args < at) return true; // left out: the mouse
        long long id = 0;
        if (!parseWhole(w[at], id) || id > MAX_FINGER) {
            error = "bad finger '" + w[at] + "': use 0 to " + std::to_string(MAX_FINGER);
            return false;
        }
        out.finger = static_cast<int>(id);
        return true;
    };
    // Clears what an earlier line left in a reused Command; the branches below set only their own
    // fields.
    out = Command{};

    if (name == "wait") {
        if (args != 1) return usage("wait SECONDS");
        if (!parseNumber(w[1], out.seconds) || out.seconds < 0 || out.seconds > MAX_WAIT_SECONDS) {
            error =
                "bad wait '" + w[1] + "': use 0 to " + std::to_string(static_cast<int>(MAX_WAIT_SECONDS)) + " seconds";
            return false;
        }
        out.kind = Command::Kind::Wait;
        return true;
    }
    if (name == "down" || name == "move" || name == "up") {
        if (args != 2 && args != 3) return usage((name + " X Y [FINGER]").c_str());
        double x = 0, y = 0;
        if (!parseNumber(w[1], x) || !parseNumber(w[2], y)) {
            error = "bad point '" + w[1] + " " + w[2] + "'";
            return false;
        }
        out.kind = name == "down" ? Command::Kind::Down : name == "move" ? Command::Kind::Move : Command::Kind::Up;
        out.point = {static_cast<float>(x), static_cast<float>(y)};
        return finger(3);
    }
    if (name == "cancel") {
        if (args > 1) return usage("cancel [FINGER]");
        out.kind = Command::Kind::Cancel;
        return finger(1);
    }
    if (name == "press" || name == "get") {
        if (args != 1) return usage(name == "press" ? "press NAME" : "get KEY");
        out.kind = name == "press" ? Command::Kind::Press : Command::Kind::Get;
        out.text = w[1];
        return true;
    }
    if (name == "shot") {
        if (args == 0) return usage("shot FILE");
        out.kind = Command::Kind::Shot;
        out.text = restOfLine(line, name);
        return true;
    }
    if (name == "seed") {
        if (args != 1) return usage("seed N");
        if (!parseWhole(w[1], out.seed)) {
            error = "bad seed '" + w[1] + "': use a whole number";
            return false;
        }
        out.kind = Command::Kind::Seed;
        return true;
    }
    // The usage text of a command without arguments is the word itself, so one table serves for
    // both.
    const struct {
        const char* word;
        Command::Kind kind;
    } bare[] = {{"background", Command::Kind::Background},
                {"foreground", Command::Kind::Foreground},
                {"state", Command::Kind::State}};
    for (const auto& b : bare)
        if (name == b.word) {
            if (args != 0) return usage(b.word);
            out.kind = b.kind;
            return true;
        }
    error = "unknown command '" + name + "'";
    return false;
}

} // namespace drive
