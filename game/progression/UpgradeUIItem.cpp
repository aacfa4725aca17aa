#include "game/progression/UpgradeUIItem.h"

#include <cmath>

#include "engine/Services.h"
#include "game/progression/BoxUpgradeLevel.h"

namespace mf {

int UpgradeUIItem::GetCurrentLevel() const {
    return LoadUpgradeLevel(services().store, levelKey);
}

double UpgradeUIItem::GetUpgradeCostAtLevel(int level) const {
    double price = BasePrice;
    // A damaged stored level can be huge; once the price is infinite (or zero) it stays so.
    for (int i = 0; i < level && std::isfinite(price) && price != 0; ++i) price *= PriceMultiplier;
    return price;
}

}  // namespace mf
