#pragma once
#include <functional>

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/UI.h"
#include "game/board/SingletonBehaviour.h"

namespace mf {

// The weapon shop's free gift: after a cooldown of 90, 120, then 180 s the shop's gift button is
// free, and a tap drops a gift box onto the board. The gift box is a crate of the drop tier (it is
// saved and opens as one). One per scene, reached through Instance.
class GiftBox : public SingletonBehaviour<GiftBox> {
  public:
    static constexpr const char* kGiftLevelKey = "GiftLevel";
    static constexpr const char* kSource = "GiftBox";
    // The gift opens once the best tier is above this (the shop's own gate).
    static constexpr int kUnlockAboveTier = 4;

    bool FeatureActivated = true;
    bool _activated = false;
    float _currTimer = 0;
    int _giftLevel = 0;
    float _timer = 180;

    Label* MysteryBoxTitleText = nullptr;
    // The locked state's text, which names the tier that opens the gift.
    GameObject* UnlockAtLevelTextGO = nullptr;
    Image* GiftImg = nullptr;
    GameObject* ButtonGO = nullptr;
    GameObject* ButtonFreeGO = nullptr;
    GameObject* ButtonTimerGO = nullptr;
    Label* TimerText = nullptr;
    // Makes the gift box under a cell.
    std::function<GameObject*(GameObject* parent)> GiftTemplate;
    GameObject* SuccessGiftPanel = nullptr;

    // The cooldown of a gift level: 0 -> 90 s, 1 -> 120 s, 2 -> 180 s, any other 0 s.
    static int TimerOfLevel(int level);
    // The cooldown of the current level.
    int Timer() const { return TimerOfLevel(_giftLevel); }
    // The gift's one gate: the best tier is above 4.
    static bool Unlocked();
    // The free gift waits for its tap.
    bool Ready() const { return ready_; }
    // The last gift box dropped, while it is on the board.
    GameObject* Box() const;

    void StartIfAvailable();
    void StartTimer();
    void OnShopOpen();
    void OnClick_GetGift();
    void DropGift();
    // The gift box's deliverer: onto a free cell, or to the crates owed when none is free.
    static void Deliver(int tier);
    void GiftAvailable();
    void GiftNotAvailable();
    // The locked look: the button hidden, the text naming the tier that opens it.
    void GiftLocked();
    // The success panel's close (and the back key).
    void OnClick_CloseSuccess();

    void Start() override;
    void Update() override;
    const char* TypeName() const override { return "GiftBox"; }

  private:
    void LoadLevel();
    void ShowTimer();
    bool ready_ = false;
    Ref<GameObject> box_;
    int shownSeconds_ = -1;
};

// The gift box on a board cell: a tap opens it as a crate (the crate beside it).
class GiftBoxCrate : public Component {
  public:
    void OnClick_Unbox();
    const char* TypeName() const override { return "GiftBoxCrate"; }
    bool UsesFrameHooks() const override { return false; }
};

}  // namespace mf
