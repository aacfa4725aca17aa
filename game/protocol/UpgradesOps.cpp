/*
 * Reports the upgrades as JSON, checks and applies the developer's level changes, and taps a
 * shortcut for the bot. The upgrades are reached through UpgradesManager::Instance, and the cheat
 * finds them by the key under which each level is stored. CheckUpgradeCheat and ApplyUpgradeCheat
 * walk the same entries, and the check must have passed first: the apply step uses types, key and
 * level without testing them again. The bot changes no level itself but sends a pointer tap to the
 * button.
 */
#include "game/protocol/UpgradesOps.h"

#include <vector>

#include "engine/KeyValueStore.h"
#include "engine/Scene.h"
#include "engine/UI.h"
#include "game/progression/BuyingFactor.h"
#include "game/progression/SuperUpgrade.h"
#include "game/progression/SwitcherUI.h"
#include "game/progression/UpgradeBase.h"
#include "game/progression/UpgradeForVideoIfNotEnoughCoins.h"
#include "game/progression/UpgradeUIItem.h"
#include "game/progression/UpgradesManager.h"
#include "game/scene/UpgradesScene.h"

namespace mf {
namespace {

using json = nlohmann::json;

// Gives the first upgrade with this key, skipping empty places in the list; null when none matches
// or there is no manager.
UpgradeBase* FindByKey(const std::string& key) {
    if (!UpgradesManager::Instance) return nullptr;
    for (UpgradeBase* u : UpgradesManager::Instance->Upgrades)
        if (u && u->LevelKey() == key) return u;
    return nullptr;
}

// A single entry becomes a list of one and an absent one an empty list, so the callers' loops need
// no case for either.
std::vector<json> Entries(const json& command) {
    auto it = command.find("upgrade");
    if (it == command.end()) return {};
    return it->is_array() ? it->get<std::vector<json>>() : std::vector<json>{*it};
}

}  // namespace

json UpgradesState() {
    UpgradesManager* manager = UpgradesManager::Instance;
    if (!manager) return nullptr;
    json list = json::array();
    for (std::size_t i = 0; i < manager->Upgrades.size(); ++i) {
        UpgradeBase* u = manager->Upgrades[i];
        if (!u) {
            // An empty place still gets an entry, so that index 3 in the reply stays upgrade 3 in
            // the manager's list.
            list.push_back(nullptr);
            continue;
        }
        UpgradeUIItem* row = u->UIItem;
        GameObject* button = row && row->buyButton ? &row->buyButton->gameObject() : nullptr;
        list.push_back({{"position", i},
                        {"name", UpgradeContentKey(static_cast<int>(i))},
                        {"key", u->LevelKey()},
                        {"level", u->CurrentLevel},
                        {"max", u->MaxLevel},
                        {"currency", CurrencyName(u->Currency)},
                        {"price", u->NextPrice()},
                        {"maxed", u->IsMaxed()},
                        {"affordable", u->CanBuyMore() && WalletCanPay(u->Currency, u->NextPrice())},
                        {"offered", u->IsOffered()},
                        {"charge", row ? row->ChargeOfATap() : u->NextPrice()},
                        {"buttonPath", button ? json(button->Path()) : json(nullptr)}});
    }
    json s;
    s["list"] = std::move(list);
    s["buyingFactor"] = manager->BuyingFactor ? BuyFactorName(manager->BuyingFactor->GetBuyFactor()) : "x1";
    SwitcherUI* tabs = manager->upgradesPanel ? manager->upgradesPanel->GetComponent<SwitcherUI>() : nullptr;
    s["tab"] = tabs ? TabName(tabs->state) : "Coins";
    s["panelOpen"] = manager->upgradesPanel && manager->upgradesPanel->activeInHierarchy();
    if (UpgradeForVideoIfNotEnoughCoins* offer = manager->UpgradeForVideoIfNotEnoughCoins)
        s["offer"] = {{"enabled", offer->FeatureEnabled},
                      {"readyToShow", offer->readyToShow},
                      {"timer", offer->timer},
                      {"reward", offer->reward},
                      {"shown", offer->IsPanelActive()}};
    s["superUpgradePower"] = SuperUpgrade::Instance ? SuperUpgrade::Instance->Power : 0;
    return s;
}

std::string CheckUpgradeCheat(const json& command) {
    for (const json& e : Entries(command)) {
        if (!e.is_object() || !e.contains("key") || !e["key"].is_string() || !e.contains("level") ||
            !e["level"].is_number_integer())
            return "\"upgrade\" needs {\"key\":\"UpgradeProfitLevel\",\"level\":L}";
        long long level = e["level"].get<long long>();
        // The range is tested while the number is still a long long: 3000000000 is refused here,
        // whereas the later get<int> would change its value.
        if (level < INT32_MIN || level > INT32_MAX)
            return "\"upgrade\" level is outside the stored int range";
        if (!FindByKey(e["key"].get<std::string>()))
            return "no upgrade stores its level under '" + e["key"].get<std::string>() + "'";
    }
    return {};
}

void ApplyUpgradeCheat(const json& command) {
    UpgradesManager* manager = UpgradesManager::Instance;
    for (const json& e : Entries(command)) {
        UpgradeBase* u = FindByKey(e["key"].get<std::string>());
        // The level is stored before ReloadLevel, which loads it from there.
        if (KeyValueStore* store = u->services().store) store->SetInt(u->LevelKey(), e["level"].get<int>());
        u->ReloadLevel();
    }
    // One refresh after the loop serves all entries, and a command without "upgrade" causes none.
    if (manager && command.contains("upgrade")) {
        manager->UpdateUpgradesUI();
        manager->ShowExclamationIfEnoughCoins();
    }
}

bool TapAffordableShortcut(Scene& scene, int pointerId) {
    UpgradesManager* manager = UpgradesManager::Instance;
    if (!manager) return false;
    Button* cheapest = nullptr;
    double best = 0;
    for (UpgradeUIItem* shortcut : manager->extraItems) {
        UpgradeBase* u = shortcut ? shortcut->upgrade : nullptr;
        if (!u || !u->CanBuyMore() || !shortcut->EnoughCoinsToMakeUpgrade() || !shortcut->buyButton ||
            !shortcut->buyButton->IsClickable())
            continue;
        // `best` counts only once a button is chosen, so its starting 0 blocks nothing. With
        // prices 50, 30 and 30 the second is taken, since an equal price does not replace it.
        if (!cheapest || u->NextPrice() < best) {
            cheapest = shortcut->buyButton;
            best = u->NextPrice();
        }
    }
    if (!cheapest) return false;
    scene.events().TapOn(pointerId, cheapest->gameObject());
    return true;
}

}  // namespace mf
