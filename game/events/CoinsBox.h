#pragma once
#include <cstdint>
#include <functional>

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/UI.h"
#include "game/board/SingletonBehaviour.h"

namespace mf {

// Every 220 s a coin box drops onto the board; its tap pays 40 seconds of the board's income,
// owed from the tap and paid at the panel's close. One per scene, reached through Instance.
class CoinsBox : public SingletonBehaviour<CoinsBox> {
  public:
    static constexpr const char* kSource = "CoinsBoxCrate";
    // The countdown starts once the best tier is at least this.
    static constexpr int kStartAtTier = 5;
    // Seconds of income a box pays.
    static constexpr double kIncomeSeconds = 40;

    // The box on the board, kept with the save and put back at the next start.
    static constexpr const char* kOnBoardKey = "CoinsBoxOnBoard";

    bool Enable = true;
    bool _activated = false;
    float _currTimer = 0;
    int _timer = 220;
    int _chanceToDrop = 100;
    double _coinsReward = 0;

    std::function<GameObject*(GameObject* parent)> CoinsBoxTemplate;
    GameObject* PanelGO = nullptr;
    Animator* PanelAnimator = nullptr;
    Label* CoinsAmountText = nullptr;
    GameObject* WatchButtonGO = nullptr;
    GameObject* CloseButton = nullptr;

    void StartTimer();
    void StartTimerWithDelay();
    void DropCoinsBoxIsAvailable();
    void DropBox();
    void ShowRewardPanel();
    void OnClick_Close();

    bool PanelOpen() const { return panelOpen_; }
    GameObject* Box() const;

    void Start() override;
    void Update() override;
    const char* TypeName() const override { return "CoinsBox"; }

  private:
    // Places a new box (a drop or one put back) at its size and place on its cell.
    void Dress(GameObject* box);
    // The stored box's cell, until it is put back.
    int storedCell_ = -1;
    bool panelOpen_ = false;
    std::int64_t grant_ = 0;
    Ref<GameObject> box_;
};

// The coin box on a board cell: a tap opens its panel, once.
class CoinsBoxCrate : public Component {
  public:
    void OnClick_Unbox();
    const char* TypeName() const override { return "CoinsBoxCrate"; }
    bool UsesFrameHooks() const override { return false; }
};

}  // namespace mf
