#pragma once
#include <filesystem>
#include <vector>

#include <nlohmann/json.hpp>

namespace mf {

class Scene;
class GameObject;
class Shop;
class MinionItem;
class WatchToGetMinionFromShop;

// The shop's scene values, as content/shop.json gives them.
struct ShopSettings {
    // Rows for sale: tiers 1 to rows.
    int rows = 503;
    // Base price of tier 1 and the growth per tier; from halvedFromTier on the price is halved once,
    // as the production of the tier above is (content/shop.json tells why these numbers).
    double firstPrice = 389;
    double tierFactor = 6.4;
    int halvedFromTier = 10;
    // A row opens once its tier is this many tiers below the highest tier reached.
    int unlockBelowBest = 1;
    // Locked rows listed one by one after the open ones; the rest are summed up in one row.
    int lockedRowsShown = 3;
};

// Reads the settings; a missing or mistyped entry is logged and keeps its default.
ShopSettings ReadShopSettings(const nlohmann::json& shopContent);
// Reads <contentDir>/shop.json; a missing or malformed file is logged and reads as an empty object.
nlohmann::json LoadShopContent(const std::filesystem::path& contentDir);
// The base price list of the settings: entry t - 1 for tier t.
std::vector<double> ShopBasePrices(const ShopSettings& settings);

// The components BuildShopScene made.
struct ShopObjects {
    Shop* shop = nullptr;
    WatchToGetMinionFromShop* watch = nullptr;
    GameObject* shopButton = nullptr;
};

// Builds the weapon shop: the shop button on the main screen, the full-screen shop panel with one
// row per tier for sale, the video offer's reward panel; lists the panels in UIManager.allPanels,
// hands the watch buttons to the video buttons and makes the offer the payer of its videos. Call it
// after the board, the top bar and the ad objects are built. A null canvas uses the scene root.
ShopObjects BuildShopScene(Scene& scene, GameObject* canvas, const nlohmann::json& shopContent);
// The same with the settings read from <contentDir>/shop.json.
ShopObjects BuildShopScene(Scene& scene, GameObject* canvas, const std::filesystem::path& contentDir);

}  // namespace mf
