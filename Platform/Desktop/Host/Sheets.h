// The host's sheets: its own windows drawn inside the game's window, above every scene.
//
// A sheet is a dark-glass panel over a dimmed screen with a title, a marked line, a picture,
// some words, ranked rows and one or two buttons. It takes every touch while it is open, so the
// scene below hears nothing; it does not stop the frame loop and sends no lifecycle event.
// Sheets queue: one opened while another is showing waits behind it, and each comes to the
// front in turn. They live in the director's overlay, so a scene change leaves them as they are,
// and one may open before the first scene.
//
// Every sheet button is named by its image: "host.ok" goes ahead, "host.cancel" steps back.
// Pressing either closes the sheet first, then runs its action, so an action may open another.
#pragma once

#include "Engine/Math/Geometry.h"
#include "Engine/Scene/Node.h"
#include "Engine/Text/Label.h"

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace desktop::host {

enum class SheetKind { Message, Dialog, Store, Interstitial, Video, Leaderboard, Share };

/// The kind as the scripted-play tool reports it: "message", "dialog", "store", "interstitial",
/// "video", "leaderboard" or "share".
const char* sheetKindName(SheetKind kind);

/// The two button names.
inline constexpr const char* SHEET_OK = "host.ok";
inline constexpr const char* SHEET_CANCEL = "host.cancel";

struct SheetButton {
    std::string name; ///< SHEET_OK or SHEET_CANCEL
    std::string label;
    std::function<void()> onPress; ///< runs after the sheet has closed; may be empty
};

/// One line of a ranked list: the left and the right text; a highlighted row is drawn in gold.
struct SheetRow {
    std::string left;
    std::string right;
    bool highlight = false;
};

/// What a sheet shows, top to bottom. Empty parts take no room.
struct Sheet {
    SheetKind kind = SheetKind::Message;
    std::string title;
    std::string mark; ///< marks a sandbox, a local board or a sample; drawn in gold under the title
    enum class Picture { None, SampleAd, Screenshot } picture = Picture::None;
    int pictureVariant = 0;     ///< which sample ad
    std::string screenshotPath; ///< for Picture::Screenshot: a PNG file
    std::string body;           ///< shortened on screen to what fits, see MAX_BODY_CHARACTERS
    std::string detail;         ///< small print under the words (a file's path)
    std::vector<SheetRow> rows;
    /// Buttons from left to right; the first of them with SHEET_CANCEL should come first.
    std::vector<SheetButton> buttons;
    /// Whole seconds counted down over the picture (0 for none). When the count ends,
    /// `onCountdownEnd` runs and `buttonsAfterCountdown` take the place of `buttons`.
    int countdownSeconds = 0;
    std::function<void()> onCountdownEnd;
    std::vector<SheetButton> buttonsAfterCountdown;
    /// Runs when the sheet comes to the front (not when it is queued).
    std::function<void()> onShown;
};

/// A button of the front sheet and its centre in design points (the scene's coordinates).
struct SheetButtonPlace {
    std::string name;
    eng::Vec2 centre;
};

class Sheets {
public:
    /// The process's sheets (made on first use, kept for the whole run).
    static Sheets& instance();

    /// Shows the sheet at once when none is open, else queues it behind the others.
    void open(Sheet sheet);
    /// Sheets open or waiting.
    size_t count() const { return queue_.size(); }
    /// The front sheet's kind name (see sheetKindName), or "" when none is open.
    std::string frontKind() const;
    /// The front sheet, or null.
    const Sheet* front() const { return queue_.empty() ? nullptr : &queue_.front().sheet; }
    /// The front sheet's buttons with their centres, left to right; empty when none is open.
    std::vector<SheetButtonPlace> frontButtons() const;
    /// Presses the front sheet's button of that name, as a click would. False when there is none.
    bool press(const std::string& name);
    /// Closes every sheet without running any action (tests, and the end of the run).
    void clear();

    /// The overlay node the sheets (and the host's banners) live in, installed as the director's
    /// overlay if it is not already. Banners use z below SHEET_Z.
    eng::Node& overlay();
    static constexpr int SHEET_Z = 100;
    /// The most characters of a sheet's words that are ever laid out; a longer text is cut there,
    /// and then to the lines that leave the whole sheet on the screen, and ends in an ellipsis.
    static constexpr size_t MAX_BODY_CHARACTERS = 1000;

private:
    struct Open {
        Sheet sheet;
        std::shared_ptr<eng::Node> node;      ///< null while it waits
        std::shared_ptr<eng::Node> buttons;   ///< the row of buttons inside `node`
        std::shared_ptr<eng::Node> countdown; ///< the count over the picture, if any
        int secondsLeft = 0;
    };
    void showFront();
    void build(Open& open);
    void buildButtons(Open& open);
    void tick();

    std::deque<Open> queue_;
    std::shared_ptr<eng::Node> overlay_;
    std::string panelFrame_; ///< the one panel kept painted, by frame name
};

} // namespace desktop::host
