/*
 * Defines the score, bonus, price and sound tables that the rest of the program reads by index.
 * The header's extern declarations must be seen first, since a namespace-scope const is otherwise
 * private to its own source file.
 */
#include "Rules/GameConstant.h"

const int GAME_SCORE_COMBINE_BASE_ARRAY[7] = {1000, 5000, 10000, 20000, 40000, 60000, 100000};
const int GAME_SCORE_COMBINE_EXTRA_ARRAY[7] = {500, 2500, 5000, 10000, 20000, 50000, 0};
const float GAME_COMBO_BONUS_SCORE_ARRAY[11] = {1.0f, 1.1f, 1.3f, 1.5f, 1.8f, 2.2f, 2.6f, 3.0f, 3.5f, 4.0f, 5.0f};
// Combos pay in steps and chains in coins, as the two all-zero tables show: combo count 7 gives 3
// steps, chain count 4 gives 1 coin.
const int GAME_COMBO_BONUS_STEP_ARRAY[11] = {0, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3};
const int GAME_COMBO_BONUS_COIN_ARRAY[11] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
const int GAME_CHAIN_BONUS_COIN_ARRAY[10] = {0, 0, 0, 1, 1, 2, 2, 3, 4, 5};
const int GAME_CHAIN_BONUS_STEP_ARRAY[10] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
const int GAME_ITEM_COST_ARRAY[6] = {5, 5, 5, 5, 50, 20};
const int GAME_ITEM_MAX_USE_COUNT_ARRAY[6] = {-1, -1, -1, -1, -1, -1};
// Spans, not totals: level 1 is passed at 200000 + 500000 = 700000.
const int GAME_PLAYER_LEVEL_SCORE_ARRAY[10] = {200000,  500000,   1000000,  2000000,  4000000,
                                               7000000, 10000000, 15000000, 20000000, 25000000};
const int IAP_COIN_QTY_ARRAY[4] = {50, 200, 350, 500};
// Parallel to the quantities above, so both must keep the same order.
const char* const IAP_COIN_NAME_ARRAY[4] = {"Qorvane-IAP-Coin-50", "Qorvane-IAP-Coin-200", "Qorvane-IAP-Coin-350",
                                            "Qorvane-IAP-Coin-500"};
const char* const GAME_PIECE_COLOR_TXT_ARRAY[4] = {"green", "red", "yellow", "blue"};
const char* const SOUND_BGM_LIST[2] = {GameConstant::MENU_MUSIC, GameConstant::INGAME_MUSIC};
const char* const SOUND_SFX_LIST[7] = {GameConstant::BUTTON_SOUND,    GameConstant::PICK_UP_SOUND,
                                       GameConstant::PUT_DOWN_SOUND,  GameConstant::COMBINE_SOUND,
                                       GameConstant::SCORE_POP_SOUND, GameConstant::COMBINE_SOUND,
                                       GameConstant::COMBINE_SOUND};
