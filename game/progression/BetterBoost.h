#pragma once
#include "game/progression/UpgradeBase.h"

namespace mf {

// A gem upgrade whose level adds that many percent to the gold prestige reward (the upgrade at
// list position 7); nothing else reads it, so it is sold only where the gold prestige is.
class BetterBoost : public UpgradeBase {
  public:
    std::string_view LevelKey() const override { return "BetterBoost"; }
    bool OfferedIn(bool simpleVersion) const override { return !simpleVersion; }
    const char* TypeName() const override { return "BetterBoost"; }
};

}  // namespace mf
