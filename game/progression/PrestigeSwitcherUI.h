#pragma once
#include "game/progression/SwitcherUI.h"

namespace mf::Prestige {

// The tab switch of the prestige panel, as the upgrade panel's: the gun tab (gold prestige) in the
// first slot, the star tab (tank prestige) in the second and the coming-soon page in the third, all
// three with their images and views.
class PrestigeSwitcherUI : public SwitcherUI {
  public:
    const char* TypeName() const override { return "Prestige.PrestigeSwitcherUI"; }
};

}  // namespace mf::Prestige
