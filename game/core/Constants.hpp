/*
 * Collects compile-time names and limits; catalogue validation demands exactly TOTAL_PETS pets and
 * TOTAL_CARDS_IN_SET cards per set, so changing either means changing the data with it.
 */
#pragma once

// Fixed names and numbers shared across the game.
struct Constants {
    static constexpr const char* GAME_DATA_FILENAME = "gdt";
    static constexpr const char* PLAYER_DATA_FILENAME = "pldt";
    static constexpr const char* PET_DATA_FILENAME = "petdt";
    static constexpr const char* SET_DATA_FILENAME = "setdt";
    static constexpr const char* CARD_DATA_FILENAME = "carddt";
    static constexpr int TOTAL_PETS = 4;
    static constexpr int FIRST_PET_UNLOCK_ON_STAGE = 3;
    static constexpr int TOTAL_CARDS_IN_SET = 8;
    static constexpr int CARD_NEW_RIBON_TIME = 12;  // hours
};
