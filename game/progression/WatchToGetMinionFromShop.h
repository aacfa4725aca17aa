#pragma once
#include <cstdint>

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/UI.h"
#include "game/board/SingletonBehaviour.h"

namespace mf {

class Shop;

// The shop's video offer: one row, five tiers below the highest reached, can be had for a rewarded
// video; a crate of that tier is dropped and a reward panel names the tier.
class WatchToGetMinionFromShop : public SingletonBehaviour<WatchToGetMinionFromShop> {
  public:
    GameObject* SuccessPanel = nullptr;
    Label* DescriptionText = nullptr;
    Animator* titleAnimation = nullptr;
    Image* MinionImage = nullptr;
    // The shop whose rows carry the watch buttons (scene reference).
    ::mf::Shop* shop = nullptr;

    // How far below the highest tier reached the offered row is.
    static constexpr int kRowsBelowBest = 5;

    // The shop opened: only the offered row shows its watch button, and only while a cell is free.
    void OnClick_OnShopOpen();
    // A watch button: asks for the video that pays this tier.
    void WatchVideoForMinion(std::int32_t index);
    // The video was watched: drops the crate and opens the reward panel (nothing without a free cell).
    void VideoWatchedCallback();
    // Kept as the buy flow's hook; there is nothing to check.
    void CheckIfFreeCellAvailable() {}
    // The reward panel's close button.
    void OnClick_Close();

    // The tier of the pending offer.
    std::int32_t MinionIndex() const { return _minionIndex; }

    const char* TypeName() const override { return "WatchToGetMinionFromShop"; }

  private:
    std::int32_t _minionIndex = 0;
};

}  // namespace mf
