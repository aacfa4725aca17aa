#pragma once
#include <string>
#include <vector>

#include "engine/Scene.h"
#include "engine/Sprites.h"

namespace mf {

class UpgradeBase;
class UpgradesManager;
class UpgradeUIItem;
class ClickOnHoldHelper;
class SuperUpgrade;
class UpgradeForVideoIfNotEnoughCoins;
class RewardEffect;

// The widgets of the upgrades, built by BuildUpgradesScene.
namespace upgradesui {

// How an upgrade looks in its row: its icon's glyph and its texts (translation terms).
struct RowLook {
    std::string glyph;
    bool superUpgrade = false;
};

// Registers the buy-button, tab and switch looks and hands the buy-button ones to the manager.
void RegisterButtonSprites(Scene& scene, UpgradesManager& manager);
// A round icon of one colour, registered under `name`.
SpriteId IconSprite(Scene& scene, const std::string& name, Color fill);

// The full-screen upgrade panel: title, close button, coin and gem tabs, the x1 / Max switch and a
// scrolling list of rows per tab, in list order. Hidden.
GameObject* BuildUpgradesPanel(Scene& scene, GameObject* canvas, UpgradesManager& manager,
                               const std::vector<RowLook>& looks, ClickOnHoldHelper& holds);
// The upgrades button of the main screen.
GameObject* BuildUpgradesButton(Scene& scene, GameObject* canvas, UpgradesManager& manager);
// The three main-screen shortcuts (speed, weapon tier, profit), each a hold-to-buy button with its
// price, level label and marker, and the pointing hand of the weapon-tier one.
// Their level labels become the upgrades' own, and the board layout learns their parts.
std::vector<UpgradeUIItem*> BuildShortcuts(Scene& scene, GameObject* canvas, UpgradesManager& manager,
                                           ClickOnHoldHelper& holds);
// The short-of-coins offer: a popup with its text, video and close buttons, and its coin flight.
GameObject* BuildOfferPanel(Scene& scene, GameObject* canvas, UpgradeForVideoIfNotEnoughCoins& offer);
// The super-upgrade reward panel with its icon, "+n" and button.
GameObject* BuildSuperUpgradePanel(Scene& scene, GameObject* canvas, SuperUpgrade& super);
// The plus-one flyer template.
GameObject* MakePlusOne(Scene& scene, GameObject* parent);

}  // namespace upgradesui
}  // namespace mf
