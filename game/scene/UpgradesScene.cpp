/*
 * Turns a fixed table of upgrades and a JSON object into live upgrade components, their widgets
 * and their links to the rest of the game. Content is laid over the table's built-in values field
 * by field, so a bad entry costs a log line and not an upgrade. The table's order is shared state:
 * settings, components, row looks and the manager's position constants all index by it. Building
 * runs in a strict order: upgrades under a switched-off holder, then widgets, then activation,
 * then links to other managers. Those managers are found through their Instance pointers, and a
 * link is skipped when its manager does not exist yet.
 */
#include "game/scene/UpgradesScene.h"
#include "game/config/ConfigKeys.h"

#include <cmath>
#include <fstream>

#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/UI.h"
#include "game/ads/AdsManager.h"
#include "game/ads/VideoButtonsState.h"
#include "game/board/Clicker.h"
#include "game/board/CratesManager.h"
#include "game/board/GameManager.h"
#include "game/board/MinionsManager.h"
#include "game/board/UIManager.h"
#include "game/progression/BetterBoost.h"
#include "game/progression/BetterBoxes.h"
#include "game/progression/ClickOnHoldHelper.h"
#include "game/progression/DoubledBoxes.h"
#include "game/progression/ExtraTierBox.h"
#include "game/progression/FasterBoxes.h"
#include "game/progression/For_Coins/MoreGems.h"
#include "game/progression/For_Coins/OfflineProduction.h"
#include "game/progression/For_Coins/Profit.h"
#include "game/progression/For_Gems/MoreGems.h"
#include "game/progression/For_Gems/OfflineProduction.h"
#include "game/progression/LevelsManager.h"
#include "game/progression/MoreGold.h"
#include "game/progression/MoreStorms.h"
#include "game/progression/SuperUpgrade.h"
#include "game/progression/UpgradeForVideoIfNotEnoughCoins.h"
#include "game/progression/UpgradeUIItem.h"
#include "game/progression/UpgradeWeaponsFingerHelper.h"
#include "game/progression/UpgradesManager.h"
#include "game/scene/ShopWidgets.h"
#include "game/scene/UpgradesPanel.h"
#include "game/shell/RewardEffect.h"

namespace mf {
namespace {

using nlohmann::json;

// Gives each component type a plain function with the same signature, so the table can store how
// to create an upgrade as a pointer and the building loop needs no switch over types.
template <class T>
UpgradeBase* AddUpgrade(GameObject* o) {
    return o->AddComponent<T>();
}

// One upgrade of the catalogue at its list position: its content key (also its object's name), its
// texts (translation terms), its currency, its built-in values and its icon.
struct CatalogueEntry {
    // Must be unique, because the icon's sprite name is built from it too. The dot is part of one
    // flat key and not a path: the content is searched for "For_Coins.MoreGems" as a whole, and
    // the prefix keeps it apart from "For_Gems.MoreGems".
    const char* key;
    const char* title;
    const char* description;
    Currency currency;
    // Filled in the order BasePrice, PriceMultiplier, MaxLevel: {500, 3, 60} means a base price of
    // 500, a price factor of 3 and a highest MaxLevel of 60.
    UpgradeValues defaults;
    std::uint32_t iconColor;
    const char* glyph;
    bool superUpgrade;
    UpgradeBase* (*add)(GameObject*);
};

// Position 6 and 9 are the implementer's to fill; 7 is the upgrade whose level adds that many
// percent to the gold prestige reward.
const CatalogueEntry kCatalogue[kUpgradeCount] = {
    {"FasterBoxes",
     "FASTER WEAPONS",
     "A weapon drops 0.1 s sooner",
     Currency::Coins,
     {500, 3, 60},
     0xe67e22,
     ">>",
     true,
     AddUpgrade<FasterBoxes>},
    {"BetterBoxes",
     "BETTER WEAPONS",
     "Weapons drop one tier higher",
     Currency::Coins,
     {1000, 4, 505},
     0xc0392b,
     "+T",
     true,
     AddUpgrade<BetterBoxes>},
    {"For_Coins.MoreGems",
     "MORE GEMS",
     "A better chance to find gems",
     Currency::Coins,
     {5000, 2, 30},
     0x16a2b8,
     "G",
     true,
     AddUpgrade<Upgrades::For_Coins::MoreGems>},
    {"DoubledBoxes",
     "DOUBLE CRATES",
     "A better chance of a second crate",
     Currency::Coins,
     {3000, 1.8, 51},
     0x8e6e3c,
     "x2",
     true,
     AddUpgrade<DoubledBoxes>},
    {"ExtraTierBox",
     "EXTRA TIER",
     "A better chance that a crate opens a tier higher",
     Currency::Coins,
     {4000, 1.9, 46},
     0x9b59b6,
     "+1",
     true,
     AddUpgrade<ExtraTierBox>},
    {"For_Coins.OfflineProduction",
     "OFFLINE INCOME",
     "More income while you are away",
     Currency::Coins,
     {2000, 1.7, 41},
     0x34495e,
     "Zz",
     true,
     AddUpgrade<Upgrades::For_Coins::OfflineProduction>},
    {"For_Gems.OfflineProduction",
     "LONGER OFFLINE",
     "Time away counts 30 min longer",
     Currency::Gems,
     {5, 2, 11},
     0x2c3e50,
     "+h",
     false,
     AddUpgrade<Upgrades::For_Gems::OfflineProduction>},
    {"BetterBoost",
     "BETTER BOOST",
     "+1% gun parts from every prestige",
     Currency::Gems,
     {10, 2, 11},
     0xd35400,
     "%",
     false,
     AddUpgrade<BetterBoost>},
    {"MoreGold",
     "MORE GUN PARTS",
     "+5% gun parts from every prestige",
     Currency::Gems,
     {10, 2, 11},
     0xf39c12,
     "P",
     false,
     AddUpgrade<MoreGold>},
    {"For_Gems.MoreGems",
     "GEM HUNTER",
     "A better chance to find gems",
     Currency::Gems,
     {5, 2, 11},
     0x1abc9c,
     "G+",
     false,
     AddUpgrade<Upgrades::For_Gems::MoreGems>},
    {"MoreStorms",
     "MORE GEM RAINS",
     "Gem rains come 6 s sooner",
     Currency::Gems,
     {10, 2, 11},
     0x2980b9,
     "R",
     false,
     AddUpgrade<MoreStorms>},
    {"Profit",
     "PROFIT",
     "+20% income",
     Currency::Coins,
     {2500, 3.3, 60},
     0x27ae60,
     "$",
     true,
     AddUpgrade<Upgrades::For_Coins::Profit>},
};

// The highest MaxLevel an upgrade may have: the faster-boxes period must stay positive, the
// weapon tier must stay inside the roster's 505 tiers.
int MaxLevelBound(int position) {
    // The special limits are chosen by list position, so moving an entry in the catalogue means
    // moving the manager's constant with it; otherwise another upgrade gets this limit.
    if (position == UpgradesManager::kFasterBoxes) return Clicker::kMaxFasterBoxesLevel + 1;
    if (position == UpgradesManager::kBetterBoxes) return 505;
    return UpgradeBase::kMaxLevelBound;
}

// Writes the message and nothing more. The built-in value is kept because the callers leave their
// target untouched after calling this, and a new caller has to do the same.
void Bad(std::string_view key, std::string_view field, std::string_view why) {
    Log::Write("upgrades content: \"", key, "\".\"", field, "\" ", why, "; the built-in value is kept");
}

// Expects v to hold the built-in values already and replaces each field on its own, so one refused
// field does not discard the others. For FasterBoxes, {"BasePrice": 700, "MaxLevel": "x"} gives
// 700, 3, 60 and one log line.
void ReadValues(const json& entry, std::string_view key, int position, UpgradeValues& v) {
    if (!entry.is_object()) {
        Log::Write("upgrades content: \"", key, "\" is not an object; the built-in values are kept");
        return;
    }
    auto number = [&](const char* field, double& out, double lo, double hi) {
        auto it = entry.find(field);
        // An absent field is normal and keeps its value without a message, so the content may list
        // just what it changes.
        if (it == entry.end()) return;
        // A value of the wrong type becomes NAN, so the finite test below refuses it with the same
        // message as a number out of range. That test is needed because NAN compares false with
        // both limits and would otherwise pass.
        double d = it->is_number() ? it->get<double>() : NAN;
        if (!std::isfinite(d) || d < lo || d > hi)
            Bad(key, field, "is not a number from " + std::to_string(lo) + " to " + std::to_string(hi));
        else
            out = d;
    };
    // The tiny lower limit shuts out zero and negative prices; both limits themselves are
    // accepted.
    number("BasePrice", v.BasePrice, 1e-9, 1e300);
    number("PriceMultiplier", v.PriceMultiplier, ConfigRanges::kPriceFactor.low,
           ConfigRanges::kPriceFactor.high);
    if (auto it = entry.find("MaxLevel"); it != entry.end()) {
        int bound = MaxLevelBound(position);
        // A JSON 60.0 is refused, since it is stored as a floating-point number. The range is
        // checked as long long before the value is narrowed to int, so a huge number such as
        // 4294967297 cannot wrap round to a small level and slip through.
        if (!it->is_number_integer() || it->get<long long>() < 1 || it->get<long long>() > bound)
            Bad(key, "MaxLevel", "is not a whole number from 1 to " + std::to_string(bound));
        else
            v.MaxLevel = it->get<int>();
    }
}

// Reads one field of one feature object into out, which must already hold its default. It serves
// bool, int and float settings; lo and hi are inclusive and play no part for bool.
template <class T>
void ReadSetting(const json& content, const char* object, const char* field, T& out, double lo, double hi) {
    auto o = content.find(object);
    // A feature that is absent, or whose entry is not an object, keeps its defaults without a
    // message.
    if (o == content.end() || !o->is_object()) return;
    auto it = o->find(field);
    if (it == o->end()) return;
    bool ok;
    if constexpr (std::is_same_v<T, bool>) {
        // Accepts just true and false; a 0 or 1 in the content is refused.
        ok = it->is_boolean();
    } else {
        // The type test comes first because asking a JSON string for a double would throw.
        ok = it->is_number() && std::isfinite(it->get<double>()) && it->get<double>() >= lo &&
             it->get<double>() <= hi;
    }
    if (!ok) {
        Bad(object, field, "is out of range or of the wrong type");
        return;
    }
    // Conversion to T comes after the check on the double, so an int setting drops a fraction:
    // 50.5 is stored as 50.
    out = it->get<T>();
}

// The upgrade list: one object per upgrade under a holder that is switched on once every value is
// set, so each upgrade loads and applies its level with its scene values in place.
std::vector<UpgradeBase*> BuildUpgrades(Scene& scene, GameObject* holder, const UpgradesSettings& settings) {
    std::vector<UpgradeBase*> list;
    for (int position = 0; position < kUpgradeCount; ++position) {
        const CatalogueEntry& e = kCatalogue[position];
        // The table's function creates the concrete component but returns the base type. The
        // holder is off at this point, which gives the lines below time to set the values before
        // the component starts working.
        UpgradeBase* u = e.add(scene.CreateObject(e.key, holder));
        const UpgradeValues& v = settings.values[static_cast<std::size_t>(position)];
        u->Name = widgets::Localized(scene, e.title);
        u->Description = widgets::Localized(scene, e.description);
        u->Icon = upgradesui::IconSprite(scene, std::string("upgrade_") + e.key, Color::Hex(e.iconColor));
        u->BasePrice = v.BasePrice;
        u->PriceMultiplier = v.PriceMultiplier;
        u->MaxLevel = v.MaxLevel;
        u->Currency = e.currency;
        // Appending in table order makes an upgrade's index in this list its catalogue position,
        // which later lookups such as Upgrades[kBetterBoxes] depend on.
        list.push_back(u);
    }
    return list;
}

// Connects the video buttons and the rewards for watched videos once the ad service is ready. That
// may be after this function has returned, so what the callback needs is copied into Ref handles
// and tested again on use.
void WireVideos(UpgradesObjects out, Component* owner) {
    Ref<UpgradeForVideoIfNotEnoughCoins> offer = out.offer;
    std::vector<Ref<UpgradeUIItem>> rows;
    // The rows are reached through each upgrade's UIItem, so the widgets must be built before this
    // runs. Upgrades without a super-upgrade button are left out.
    for (UpgradeBase* u : out.manager->Upgrades)
        if (u && u->UIItem && u->UIItem->superUpgradeButton) rows.emplace_back(u->UIItem);
    // Depends on the object names inside the offer panel. If they change, the lookup no longer
    // finds the button, and it goes unregistered without any message.
    GameObject* watch = out.offer && out.offer->panel ? out.offer->panel->Find("Box/WatchButton") : nullptr;
    Ref<GameObject> watchButton = watch;
    WhenAdsReady(owner, [offer, rows, watchButton] {
        if (Ads::VideoButtonsState* videoButtons = Ads::VideoButtonsState::Instance) {
            // Registers the button's image together with the button itself; a null object is
            // skipped, so the calls below need no test of their own.
            auto add = [videoButtons](GameObject* o) {
                if (!o) return;
                Ads::VideoButton vb;
                vb.Image = o->GetComponent<Image>();
                vb.Button = o->GetComponent<Button>();
                videoButtons->Buttons.push_back(vb);
            };
            for (const Ref<UpgradeUIItem>& row : rows)
                if (row) add(row->superUpgradeButton);
            add(watchButton.Get());
        }
        AdsManager* ads = AdsManager::Instance;
        // The buttons above are registered even when there is no ads manager; just the rewards
        // need one.
        if (!ads) return;
        ads->SetPayer(VideoType::NotEnoughCoinsUpgrade, [offer] {
            if (offer) offer->OnVideoWatched();
        });
        // One payer serves all rows, so it captures none: the row whose video was watched arrives
        // as the argument, and the cast ignores an object of another kind.
        ads->SetSuperUpgradePayer([](Object& row) {
            if (auto* item = dynamic_cast<UpgradeUIItem*>(&row)) item->OnVideoWatched();
        });
    });
}

}  // namespace

// Copies the catalogue's values over the placeholder ones of UpgradeValues, so a settings object
// is usable as soon as it exists and reading content just has to overwrite parts of it.
UpgradesSettings::UpgradesSettings() {
    for (int i = 0; i < kUpgradeCount; ++i) values[static_cast<std::size_t>(i)] = kCatalogue[i].defaults;
}

std::string_view UpgradeContentKey(int position) {
    // The view points at a string literal in the table, so it stays valid for the whole run.
    return position >= 0 && position < kUpgradeCount ? kCatalogue[position].key : "";
}

// Starts from complete defaults and lets each reader overwrite what the content supplies, so the
// result can be used whatever the input was.
UpgradesSettings ReadUpgradesSettings(const json& content) {
    UpgradesSettings s;
    if (!content.is_object()) {
        Log::Line("upgrades content: not an object; the built-in values are used");
        return s;
    }
    for (int position = 0; position < kUpgradeCount; ++position) {
        const char* key = kCatalogue[position].key;
        // The loop goes through the catalogue and not the content, so a key that matches no
        // upgrade is ignored without a message.
        if (auto it = content.find(key); it != content.end())
            ReadValues(*it, key, position, s.values[static_cast<std::size_t>(position)]);
    }
    // The range 0, 0 is a filler: a bool setting is tested for its type alone.
    ReadSetting(content, "UpgradeForVideoIfNotEnoughCoins", "FeatureEnabled", s.notEnoughCoinsOffer, 0, 0);
    ReadSetting(content, "UpgradeForVideoIfNotEnoughCoins", "FrequencySec", s.notEnoughCoinsFrequencySec,
                ConfigRanges::kPauseSeconds.low, ConfigRanges::kPauseSeconds.high);
    ReadSetting(content, "SuperUpgrade", "Frequency", s.superUpgradeFrequency, ConfigRanges::kEveryCount.low,
                ConfigRanges::kEveryCount.high);
    ReadSetting(content, "SuperUpgrade", "Chance", s.superUpgradeChance, ConfigRanges::kPercent.low,
                ConfigRanges::kPercent.high);
    ReadSetting(content, "SuperUpgrade", "Power", s.superUpgradePower, ConfigRanges::kSuperUpgradePower.low,
                ConfigRanges::kSuperUpgradePower.high);
    ReadSetting(content, "UpgradeWeaponsFingerHelper", "featureEnabled", s.weaponsFingerHint, 0, 0);
    return s;
}

json LoadUpgradesContent(const std::filesystem::path& contentDir) {
    std::filesystem::path file = contentDir / "upgrades.json";
    std::ifstream in(file);
    if (!in) {
        Log::Write("upgrades content: ", file.string(), " cannot be read; the built-in values are used");
        return json::object();
    }
    // The last argument turns parse exceptions off; malformed text gives a discarded value, which
    // the next line catches.
    json j = json::parse(in, nullptr, false);
    // Valid JSON of another kind, such as an array, is turned away here too, so callers receive an
    // object in every case.
    if (j.is_discarded() || !j.is_object()) {
        Log::Line("upgrades content: upgrades.json is not a JSON object; the built-in values are used");
        return json::object();
    }
    return j;
}

// Runs in stages that must keep their order: settings, manager and features, upgrades switched
// off, widgets, activation, then links to other systems. The returned pointers refer to objects
// that live in the scene.
UpgradesObjects BuildUpgradesScene(Scene& scene, GameObject* canvas, const json& upgradesContent) {
    if (!canvas) canvas = &scene.Root();
    UpgradesSettings settings = ReadUpgradesSettings(upgradesContent);
    UpgradesObjects out;

    GameObject* managerGO = scene.CreateObject("UpgradesManager");
    out.manager = managerGO->AddComponent<UpgradesManager>();
    UpgradesManager& manager = *out.manager;
    out.clickOnHoldHelper = managerGO->AddComponent<ClickOnHoldHelper>();
    out.superUpgrade = managerGO->AddComponent<SuperUpgrade>();
    out.superUpgrade->Frequency = settings.superUpgradeFrequency;
    out.superUpgrade->Chance = settings.superUpgradeChance;
    out.superUpgrade->Power = settings.superUpgradePower;
    out.offer = managerGO->AddComponent<UpgradeForVideoIfNotEnoughCoins>();
    out.offer->FeatureEnabled = settings.notEnoughCoinsOffer;
    out.offer->FrequencySec = settings.notEnoughCoinsFrequencySec;
    manager.UpgradeForVideoIfNotEnoughCoins = out.offer;

    GameObject* holder = scene.CreateObject("Upgrades", managerGO);
    // Has to come before the upgrades are added. With the holder on, each would load and apply its
    // level while its fields still had their starting values.
    holder->SetActive(false);
    manager.Upgrades = BuildUpgrades(scene, holder, settings);
    // The widgets built below use these looks, so they are registered first.
    upgradesui::RegisterButtonSprites(scene, manager);
    // Holds the scene by reference, so the scene must outlive each use of the template.
    manager.PlusOneTemplate = [&scene](GameObject* parent) { return upgradesui::MakePlusOne(scene, parent); };

    std::vector<upgradesui::RowLook> looks;
    // Entry i describes manager.Upgrades[i], because both lists are filled from the catalogue in
    // its order.
    for (const CatalogueEntry& e : kCatalogue) looks.push_back({e.glyph, e.superUpgrade});
    out.upgradesButton = upgradesui::BuildUpgradesButton(scene, canvas, manager);
    out.shortcuts = upgradesui::BuildShortcuts(scene, canvas, manager, *out.clickOnHoldHelper);
    // Read after the shortcuts are built, since the pointing hand is made with them; before that
    // call the setting would have nothing to go to.
    if (manager.upgradeWeaponsFingerHelper)
        manager.upgradeWeaponsFingerHelper->featureEnabled = settings.weaponsFingerHint;
    out.upgradesPanel = upgradesui::BuildUpgradesPanel(scene, canvas, manager, looks, *out.clickOnHoldHelper);
    // Panels built before it (the discovery panel that a weapon-tier purchase may open) stay above it.
    PlaceUnderPanels(out.upgradesPanel);
    GameObject* offerPanel = upgradesui::BuildOfferPanel(scene, canvas, *out.offer);
    out.offer->rewardEffect =
        BuildRewardEffect(scene, canvas, "notEnoughCoinsRewardEffect", {0, 0}, {-250, 600});
    // Hangs on the flying coin itself, so the amount travels with it. It starts empty.
    out.offer->rewardEffectText =
        widgets::AddLabel(out.offer->rewardEffect->rewardCoinGO, "", 26, Color::Hex(0x5a3b00));
    GameObject* superPanel = upgradesui::BuildSuperUpgradePanel(scene, canvas, *out.superUpgrade);

    // Every value is in place: the upgrades load their levels and apply them.
    holder->SetActive(true);
    // Comes after activation so that the widgets show the loaded levels and the prices that follow
    // from them.
    manager.UpdateUpgradesUI();

    if (UIManager* ui = UIManager::Instance) {
        // The back key closes each as its close control does.
        UpgradesManager* m = out.manager;
        UpgradeForVideoIfNotEnoughCoins* offer = out.offer;
        SuperUpgrade* super = out.superUpgrade;
        ui->AddPanel(out.upgradesPanel, [m] { m->OnClick_CloseUpgradesPanel(); });
        ui->AddPanel(offerPanel, [offer] { offer->OnCloseUpgradesPanel(); });
        // Back on this panel collects the reward; it does not dismiss it.
        ui->AddPanel(superPanel, [super] { super->OnClick_GetReward(); });
    }
    if (GameManager* gm = GameManager::Instance) gm->upgradesManager = &manager;
    // Needs the rows, so it stands after the panel. If the levels are built later than this,
    // Instance is null here and the link is never made by this function.
    if (Levels::LevelsManager* levels = Levels::LevelsManager::Instance)
        levels->betterBoxesUpgrade = manager.Upgrades[UpgradesManager::kBetterBoxes]->UIItem;
    // The cast is unchecked and relies on kExtraTierBox being the catalogue position of the
    // ExtraTierBox entry.
    if (CratesManager* crates = CratesManager::Instance)
        crates->extraTierBox = static_cast<ExtraTierBox*>(manager.Upgrades[UpgradesManager::kExtraTierBox]);
    WireVideos(out, out.manager);
    return out;
}

UpgradesObjects BuildUpgradesScene(Scene& scene, GameObject* canvas,
                                   const std::filesystem::path& contentDir) {
    // An unreadable or malformed file arrives as an empty object, so the scene is still built,
    // with the built-in values.
    return BuildUpgradesScene(scene, canvas, LoadUpgradesContent(contentDir));
}

}  // namespace mf
