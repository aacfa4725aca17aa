#pragma once
#include "game/progression/UpgradeBase.h"

namespace mf {

// The gem upgrade of the gold prestige: a larger reward of gun parts. Sold only where the gold
// prestige is (the full version).
class MoreGold : public UpgradeBase {
  public:
    std::string_view LevelKey() const override { return "MoreGold"; }
    // 1 plus 0.05 per level, added level by level in single precision.
    float GetGoldPrestigeMultiplier() const;
    bool OfferedIn(bool simpleVersion) const override { return !simpleVersion; }
    const char* TypeName() const override { return "MoreGold"; }
};

}  // namespace mf
