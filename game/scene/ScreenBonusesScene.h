#pragma once
#include <array>
#include <filesystem>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Math.h"

namespace mf {

class Scene;
class GameObject;
class GoldenFinger;
class FingerHelper;
class RewardEffect;
namespace Features {
class UnlockCellForVideo;
namespace FlyingItem {
class Timer;
class Reward;
}  // namespace FlyingItem
namespace FreeCoinsWithTimer {
class FreeCoinsWithTimer;
class Timer;
}  // namespace FreeCoinsWithTimer
namespace ScreenTap {
class ScreenTap;
}
}  // namespace Features
namespace GemsRain {
class GemsRain;
}
namespace StickyFinger {
class BoxSpawner;
}

// The numbers of the screen bonuses that the game design leaves to the scene
// (content/screen_bonuses.json).
struct ScreenBonusesSettings {
    bool flyingItemEnabled = true;
    // Seconds of real time between two flights, and legs flown per second.
    float flyingItemFrequency = 40;
    float flyingItemSpeed = 0.42f;
    // The flight's path, from the centre of its band over the board: top to bottom, swinging left
    // and right.
    std::vector<Vec2> flyingItemWaypoints{{0, 330}, {0, 110}, {0, -110}, {0, -330}};
    bool unlockCellsEnabled = true;
    // The board cells that start locked, in the order they open.
    std::array<int, 4> lockedCells{16, 17, 18, 19};
    // The golden finger's long trial.
    bool activateFromSurvey = false;
    // Best tier from which the sticky-finger box is offered once a session (below 0: never), and the
    // seconds of play in the session before it is.
    int stickyFingerFromTier = 3;
    float stickyFingerAfterSeconds = 120;
};

// Reads the settings; a malformed entry is logged and its built-in value kept. Locked cells must be
// four distinct cells of a board of `cellCount` cells, else the built-in ones are kept.
ScreenBonusesSettings ReadScreenBonusesSettings(const nlohmann::json& content, int cellCount);
// content/screen_bonuses.json, or an empty object (logged) when it cannot be read.
nlohmann::json LoadScreenBonusesContent(const std::filesystem::path& contentDir);

// The objects BuildScreenBonusesScene made, for tests and tools.
struct ScreenBonusesObjects {
    Features::FlyingItem::Timer* flyingItemTimer = nullptr;
    Features::FlyingItem::Reward* flyingItemReward = nullptr;
    GameObject* flyingItem = nullptr;
    Features::FreeCoinsWithTimer::FreeCoinsWithTimer* freeCoins = nullptr;
    Features::FreeCoinsWithTimer::Timer* freeCoinsTimer = nullptr;
    GemsRain::GemsRain* gemsRain = nullptr;
    Features::UnlockCellForVideo* unlockCellForVideo = nullptr;
    GoldenFinger* goldenFinger = nullptr;
    StickyFinger::BoxSpawner* stickyFingerSpawner = nullptr;
    FingerHelper* fingerHelper = nullptr;
    Features::ScreenTap::ScreenTap* screenTap = nullptr;
    // The layer of the tap flashes, to be drawn over everything.
    GameObject* tapLayer = nullptr;
};

// Builds the screen bonuses into the main scene and wires them: the flying item with its reward
// (payer of FlyingItem videos, started by the roster at tier 2), the free-coins button and panel,
// the gem rain's countdown and gems, the covers of the locked cells (payer of UnlockCell videos,
// counting every other video too), the golden finger with its panels, the sticky-finger box and
// the idle hint finger on the drop bar (which becomes tappable), and the tap flash. Every panel is
// listed in UIManager.allPanels with its back action, every video button joins the video buttons.
// Call it after the board, the drops, the upgrades, the ad objects and the boost are built.
ScreenBonusesObjects BuildScreenBonusesScene(Scene& scene, GameObject& canvas, const nlohmann::json& content);

// The parts, each in its own file.
void BuildFlyingItem(Scene& scene, GameObject& canvas, const ScreenBonusesSettings& settings,
                     ScreenBonusesObjects& out);
void BuildLockedCells(Scene& scene, GameObject& canvas, const ScreenBonusesSettings& settings,
                      ScreenBonusesObjects& out);
void BuildGoldenFinger(Scene& scene, GameObject& canvas, const ScreenBonusesSettings& settings,
                       ScreenBonusesObjects& out);

}  // namespace mf
