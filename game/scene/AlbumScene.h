#pragma once
#include <filesystem>

namespace mf {

class Scene;
class GameObject;
class Achievements;
namespace PickABoxMinigame {
class Game;
class CoinsReward;
class Opener;
}  // namespace PickABoxMinigame

// Builds the achievements: the seven records from <contentDir>/achievements.json (a missing or
// malformed file, or a bad record, is logged and the built-in record is used), the main-screen
// button with its marker, the panel of rows and the pop-up of a new tier's title. The button is
// shown with the top groups once the tutorial hands over. Call it after the tutorial manager exists.
Achievements* BuildAchievementsScene(Scene& scene, GameObject& canvas,
                                     const std::filesystem::path& contentDir);

// Builds the weapon album: the album button with its marker (UIManager.MinionsCollectionButton), the
// card album's panel whose cards are made as they are first shown, three to a row, and the details
// view with its arrows. Call it after the roster and the board, before the tutorial.
void BuildCollectionScene(Scene& scene, GameObject& canvas);

// The objects BuildPickABoxScene made, for tests and tools.
struct PickABoxObjects {
    PickABoxMinigame::Game* game = nullptr;
    PickABoxMinigame::CoinsReward* reward = nullptr;
    PickABoxMinigame::Opener* opener = nullptr;
};

// Builds pick-a-box: its panel with three boxes, the amount, the tripling video's button and the
// close, its payer of the tripling video, and its opener, an icon in the events bar after a cooldown
// of game time (<contentDir>/minigames.json "PickABox": {"firstSeconds", "everySeconds"}; a bad value
// is logged and the built-in one kept). Call it after the tickets' events bar and the ads exist.
PickABoxObjects BuildPickABoxScene(Scene& scene, GameObject& canvas, const std::filesystem::path& contentDir);

}  // namespace mf
