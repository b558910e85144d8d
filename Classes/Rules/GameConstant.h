// The vocabulary of the puzzle: piece kinds, colours, items, game status, popup kinds and
// player-level bonuses, and the tables that fix scores, bonuses, prices, level spans, coin packs,
// sounds and colour words. Everything here is data; the rules that read it live beside it.
#pragma once

#include <cstdint>

namespace GameConstant {

/// What a board cell holds.
enum PieceType : int32_t {
    PIECE_TYPE_ALIEN = 0,   ///< the combinable piece, with a colour and a level
    PIECE_TYPE_ITEM = 1,    ///< colour changer, level-up or break
    PIECE_TYPE_STONE = 2,   ///< immovable block, never a combine partner
    PIECE_TYPE_WARNING = 3, ///< marks a cell that receives a new alien at the next drop
};

/// Colour of an alien or a colour changer; indexes GAME_PIECE_COLOR_TXT_ARRAY.
enum PieceColor : int32_t {
    PIECE_COLOR_NONE = -1,
    PIECE_COLOR_GREEN = 0,
    PIECE_COLOR_RED = 1,
    PIECE_COLOR_YELLOW = 2,
    PIECE_COLOR_BLUE = 3,
};

/// Item kinds. 1 to 3 are never made, so that item type plus colour is a dense item index.
enum ItemType : int32_t {
    ITEM_TYPE_NONE = -1,
    ITEM_TYPE_DNA = 0,      ///< gives its colour to an alien of level 1 to 3 of another colour
    ITEM_TYPE_LEVEL_UP = 4, ///< combines the target's group into one alien of the next level
    ITEM_TYPE_BREAK = 5,    ///< removes the target alien and scores it
};

enum GameStatus : int32_t {
    GAME_STATUS_PLAYING = 0,
    GAME_STATUS_OUT_OF_MOVES = 2, ///< no step or no move left: the bonus offer or final scoring follows
    GAME_STATUS_ENDING = 3,       ///< final per-alien scoring is running
    GAME_STATUS_OVER = 4,         ///< finished, or no game
};

/// Each bonus is granted while the player level is at least its value.
enum PlayerLevelBonus : int32_t {
    LEVEL_BONUS_START_STEPS_1 = 1, ///< +10 steps at the start of a new game
    LEVEL_BONUS_DROP_LEVEL_2 = 2,  ///< dropped copies may be of present kinds up to level 2
    LEVEL_BONUS_START_STEPS_2 = 3, ///< +10 more steps at the start
    LEVEL_BONUS_NEW_LEVEL_2 = 4,   ///< random new aliens have level 2
    LEVEL_BONUS_DROP_LEVEL_3 = 5,  ///< dropped copies may be of present kinds up to level 3
    LEVEL_BONUS_START_STEPS_3 = 6, ///< +20 more steps at the start
    LEVEL_BONUS_FINAL_COIN = 7,    ///< 2 coins for each alien of level 5 or more in final scoring
    LEVEL_BONUS_FINAL_SCORE = 8,   ///< final score x 1.1
    LEVEL_BONUS_COIN_RATE = 9,     ///< coins earned from the final score x 1.5
    LEVEL_BONUS_NEW_LEVEL_3 = 10,  ///< random new aliens have level 3
};

/// The kinds of popup that the dialog node shows.
enum DialogPopupType : int32_t {
    POPUP_CONFIRM_ADD_STEP = 0,
    POPUP_CONFIRM_RESTORE_STEP = 1,
    POPUP_CONFIRM_HOME = 2,
    POPUP_LOADING = 3,
    POPUP_LEVEL = 4,
    POPUP_CONFIRM_REMOVE_BLOCK = 5,
    POPUP_RESULT = 6,
    POPUP_CONFIRM_NEW_GAME = 7,
    POPUP_REVIEW = 8,
    POPUP_CONFIRM_SKIP_STEP = 9,
    POPUP_CONFIRM_CONTINUE = 10,
    POPUP_CONFIRM_NEW_GAME_OVER_SAVE = 11,
    POPUP_CONFIRM_TUTORIAL = 12,
    POPUP_TUTORIAL01 = 13,
    POPUP_TUTORIAL02 = 14,
    POPUP_TUTORIAL03 = 15,
    POPUP_TUTORIAL05 = 16, ///< page 5 comes before page 4 in this list
    POPUP_TUTORIAL04 = 17,
    POPUP_TUTORIAL06 = 18,
    POPUP_VIDEO_STEP = 19,
    POPUP_VIDEO_COIN = 20,
};

/// Board size: row 0 is the bottom row; a cell index is row * BOARD_COLS + column.
constexpr int BOARD_ROWS = 8;
constexpr int BOARD_COLS = 6;
constexpr int BOARD_CELLS = BOARD_ROWS * BOARD_COLS;
constexpr int COLOR_COUNT = 4;
constexpr int MAX_ALIEN_LEVEL = 7;
/// Item indexes run 0 to 3 (colour changers), 4 (level-up) and 5 (break).
constexpr int ITEM_INDEX_COUNT = 6;
constexpr int PLAYER_MAX_LEVEL = 10;

/// The music of the menus (title, tutorial and both stories) and of the game scene, the click of
/// the buttons, the effects of the drag on the board and the pop of a floating score; the sound
/// lists below preload them.
constexpr const char* MENU_MUSIC = "sounds/bgm/menu_loop.mp3";
constexpr const char* INGAME_MUSIC = "sounds/bgm/ingame_loop.mp3";
constexpr const char* BUTTON_SOUND = "sounds/sfx/btn_press.mp3";
constexpr const char* PICK_UP_SOUND = "sounds/sfx/pick_up.mp3";
constexpr const char* PUT_DOWN_SOUND = "sounds/sfx/put_down.mp3";
constexpr const char* COMBINE_SOUND = "sounds/sfx/combine_success_normal.mp3";
constexpr const char* SCORE_POP_SOUND = "sounds/sfx/score_pop.mp3";

} // namespace GameConstant

// Tables read by the rules, the UI and the scenes. Per-level tables are indexed by level - 1,
// combo and chain tables by count - 1 (the last entry serves every higher count), item tables by
// item index.
extern const int GAME_SCORE_COMBINE_BASE_ARRAY[7];
extern const int GAME_SCORE_COMBINE_EXTRA_ARRAY[7];
extern const float GAME_COMBO_BONUS_SCORE_ARRAY[11];
extern const int GAME_COMBO_BONUS_STEP_ARRAY[11];
extern const int GAME_COMBO_BONUS_COIN_ARRAY[11];
extern const int GAME_CHAIN_BONUS_COIN_ARRAY[10];
extern const int GAME_CHAIN_BONUS_STEP_ARRAY[10];
extern const int GAME_ITEM_COST_ARRAY[6];
/// -1: no limit per game.
extern const int GAME_ITEM_MAX_USE_COUNT_ARRAY[6];
/// Score needed to pass player level 0 to 9, on top of the lower levels.
extern const int GAME_PLAYER_LEVEL_SCORE_ARRAY[10];
extern const int IAP_COIN_QTY_ARRAY[4];
/// Store product identifiers of the four coin packs.
extern const char* const IAP_COIN_NAME_ARRAY[4];
/// Colour words, by PieceColor, that artwork and particle file names are built from.
extern const char* const GAME_PIECE_COLOR_TXT_ARRAY[4];
/// Music and effects preloaded at start-up.
extern const char* const SOUND_BGM_LIST[2];
extern const char* const SOUND_SFX_LIST[7];
