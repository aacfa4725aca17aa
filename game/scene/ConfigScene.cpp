/*
 * Assembles the "Config" object from three components that point at one another and at the
 * gameplay components the scene already holds. The handler is filled first by searching the scene,
 * then the cohort manager gets the handler, and last the config component gets both of them
 * together with the address, the time limit and the app's hooks. The search happens once, so a
 * component added to the scene later stays unknown to the handler, and a type the scene lacks
 * leaves a null pointer there.
 */
#include "game/scene/ConfigScene.h"

#include "game/GameInfo.h"
#include "game/ads/InterstitialsManager.h"
#include "game/boosts/DoubleCoinsProduction.h"
#include "game/boosts/FlyingItemMove.h"
#include "game/boosts/FlyingItemTimer.h"
#include "game/config/ABTestsManager.h"
#include "game/config/ConfigHandler.h"
#include "game/config/SimpleVersion.h"
#include "game/events/BoxesSpawner.h"
#include "game/events/DiscoBombManager.h"
#include "game/events/DiscoBombSpawner.h"
#include "game/events/DropWeaponBox.h"
#include "game/events/ExtendBonusForVideo.h"
#include "game/events/FastForwardTime.h"
#include "game/events/FasterWeaponDrop.h"
#include "game/events/GoldenBoxManager.h"
#include "game/events/MagnetMerge.h"
#include "game/events/WeaponsBoxSpawner.h"
#include "game/progression/LevelsManager.h"
#include "game/progression/MoreStorms.h"
#include "game/progression/UpgradeForVideoIfNotEnoughCoins.h"
#include "game/progression/UpgradePrestige.h"
#include "game/progression/UpgradesManager.h"
#include "game/scene/SceneWidgets.h"

namespace mf {
namespace {

// Returns the first component in visiting order that is a T or derives from it, or null when there
// is none. The walk isn't cut short on a hit; later components are merely skipped.
template <class T>
T* FindInScene(Scene& scene) {
    T* found = nullptr;
    scene.ForEachComponent([&found](Component& c) {
        // Without the guard, a later component of another type would overwrite the match with the
        // null of its failed cast.
        if (!found) found = dynamic_cast<T*>(&c);
    });
    return found;
}

}  // namespace

void BuildConfigScene(Scene& scene, GameObject& canvas, ConfigSceneSettings settings) {
    using namespace widgets;
    GameObject* object = scene.CreateObject("Config");
    auto* handler = object->AddComponent<ConfigHandler>();
    handler->interstitialsManager = FindInScene<InterstitialsManager>(scene);
    handler->moreStorms = FindInScene<MoreStorms>(scene);
    handler->boxesSpawner = FindInScene<BoxesSpawner>(scene);
    handler->weaponsBoxSpawner = FindInScene<WeaponsBoxSpawner>(scene);
    handler->goldenBoxManager = FindInScene<GoldenBoxManager>(scene);
    handler->discoBombManager = FindInScene<DiscoBombManager>(scene);
    handler->discoBombSpawner = FindInScene<DiscoBombSpawner>(scene);
    handler->doubleCoinsProduction = FindInScene<DoubleCoinsProduction>(scene);
    handler->fastForwardTime = FindInScene<FastForwardTime>(scene);
    handler->dropWeaponsBox = FindInScene<DropWeaponBox>(scene);
    handler->magnetMerge = FindInScene<MagnetMerge>(scene);
    handler->fasterWeaponDrop = FindInScene<FasterWeaponDrop>(scene);
    handler->extendBonusForVideo = FindInScene<ExtendBonusForVideo>(scene);
    handler->upgradeForVideoIfNotEnoughCoins = FindInScene<UpgradeForVideoIfNotEnoughCoins>(scene);
    handler->upgradesManager = FindInScene<UpgradesManager>(scene);
    handler->simpleVersion = FindInScene<SimpleVersion>(scene);
    handler->flyingItemMove = FindInScene<Features::FlyingItem::Move>(scene);
    handler->flyingItemTimer = FindInScene<Features::FlyingItem::Timer>(scene);
    handler->levelsManager = FindInScene<Levels::LevelsManager>(scene);
    handler->upgradePrestige = FindInScene<Upgrades::UpgradePrestige>(scene);

    auto* cohorts = object->AddComponent<ABTestsManager>();
    cohorts->configHandler = handler;
    cohorts->drawSeed = settings.drawSeed;
    // The version at the foot of the top bar, small and out of the way (the banner covers the
    // screen's bottom edge); a cohort's id is added to it.
    GameObject* version = Make(scene, "VersionText", &canvas, {1, 1}, {-8, -118}, {200, 14});
    // With the pivot at the right and bottom, the 200 by 14 box grows left and up from its offset:
    // its right edge is 8 units inside the canvas and it spans 104 to 118 units below the top.
    version->rect.pivot = {1, 0};
    cohorts->versionText = AddLabel(version, std::string("v") + kGameVersion, 11, Color{1, 1, 1, 0.35f});
    cohorts->versionText->align = Label::Align::Right;

    auto* config = object->AddComponent<Config>();
    // The settings were taken by value, so their string, hand-off and callback can be moved out;
    // none of these moved fields may be read after this point.
    config->url = std::move(settings.url);
    config->timeoutSeconds = settings.timeoutSeconds;
    config->configHandler = handler;
    config->abTestsManager = cohorts;
    config->carried = std::move(settings.carried);
    config->requestSimpleScene = std::move(settings.requestSimpleScene);
}

}  // namespace mf
