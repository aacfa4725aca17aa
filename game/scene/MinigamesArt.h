#pragma once
#include "engine/Math.h"
#include "engine/Sprites.h"

namespace mf {

// The pictures of the minigames, generated as the weapons are.
class MinigamesArt {
  public:
    // The pinata: 0 whole, 1 to 6 more and more broken.
    static SpritePixels Pinata(int broken);
    // The pinata's head on its board box.
    static SpritePixels PinataHead();
    // A card: its colour, and the symbol drawn on it (0 back, 1 coins, 2 clock, 3 magnet, 4 two coins,
    // 5 coin pile, 6 two crates, 7 arrow up, 8 star).
    static SpritePixels Card(Color fill, int symbol);
    // The card box on the board.
    static SpritePixels CardBox();
    // The fight box on the board: two crossed knives on a red box.
    static SpritePixels FightBox();
    // A knife, pointing up: whole, or stuck with its tip hidden (two looks).
    static SpritePixels Knife(int look);
    // A scrap of confetti.
    static SpritePixels Confetti(Color color);
};

}  // namespace mf
