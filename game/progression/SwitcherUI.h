#pragma once
#include <cstdint>
#include <string_view>

#include "engine/Sprites.h"
#include "engine/UI.h"

namespace mf {

// The tab switch of the upgrade panel: coin upgrades, gem upgrades, or the coming-soon page.
class SwitcherUI : public Component {
  public:
    enum class UpgradeSwithState : std::int32_t { Coins = 0, Gems = 1, ComingSoon = 2 };

    UpgradeSwithState state = UpgradeSwithState::Coins;
    SpriteId gunsActiveSpr = 0, gunsUnactiveSpr = 0, starActiveSpr = 0, starUnactiveSpr = 0;
    SpriteId comingSoonActiveSpr = 0, comingSoonUnactiveSpr = 0;
    Image* gunsImg = nullptr;
    Image* starsImg = nullptr;
    Image* comingSoonImg = nullptr;  // optional
    GameObject* coinsUpgradesView = nullptr;
    GameObject* gemsUpgradesView = nullptr;
    GameObject* comingSoonView = nullptr;  // optional

    // Shows tab s and its view, and clicks.
    void OnClick_Switch(UpgradeSwithState s);

    const char* TypeName() const override { return "SwitcherUI"; }
    bool UsesFrameHooks() const override { return false; }
};

// "Coins", "Gems" or "ComingSoon".
std::string_view TabName(SwitcherUI::UpgradeSwithState s);

}  // namespace mf
