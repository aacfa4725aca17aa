#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/UI.h"
#include "game/board/SingletonBehaviour.h"

namespace mf {

// Every 300 s a mystery box drops onto the board; its tap shows a lower-tier weapon that rewarded
// videos upgrade up to a maximum, and closing the panel drops a crate holding the tier shown. One
// per scene, reached through Instance.
class MysteryBox : public SingletonBehaviour<MysteryBox> {
  public:
    static constexpr const char* kMoreMysteryKey = "MoreMystery";
    // The opened box's crate in the record of rewards owed, and each upgrade watched for it.
    static constexpr const char* kSource = "MysteryBox";
    static constexpr const char* kUpgradeSource = "MysteryBoxUpgrade";
    // The countdown starts once the best tier is above this.
    static constexpr int kStartAboveTier = 2;

    // The box on the board, kept with the save and put back at the next start.
    static constexpr const char* kOnBoardKey = "MysteryBoxOnBoard";

    bool Enable = true;
    bool _activated = false;
    float _currTimer = 0;
    int _timer = 300;
    int _chanceToDrop = 100;
    int _currMinionIndex = 0;
    int _maximumMinionIndex = 0;
    bool _mysterySherlockActivated = false;

    Label* TitleText = nullptr;
    std::function<GameObject*(GameObject* parent)> MystebyBoxTemplate;
    GameObject* PanelGO = nullptr;
    Label* MinionNameText = nullptr;
    Image* MinionImg = nullptr;
    GameObject* UpgradeButtonGO = nullptr;
    GameObject* UpgradedSuccesfulGO = nullptr;
    GameObject* WatchAdTextGO = nullptr;
    GameObject* CloseButtonGO = nullptr;
    Animator* TitleAnimator = nullptr;
    Animator* PanelAnimator = nullptr;
    SpriteId SherlockBtnSpr = 0;
    GameObject* SherlockBtnText = nullptr;

    void StartTimer();
    void DropMysteryBoxIfAvailable();
    void DropBox();
    void ShowRewardPanel(std::string_view titleText);
    void OnClick_Upgrade();
    void VideoWatchedCallback();
    void OnClick_Close();
    void ActivateMysterySherlock();

    bool PanelOpen() const { return panelOpen_; }
    // An upgrade is still possible on the open panel.
    bool CanUpgrade() const { return panelOpen_ && _currMinionIndex < _maximumMinionIndex; }
    // The box on the board, or null.
    GameObject* Box() const;
    // The tier range a best tier `L` gives: [low, maximum) for the draw, and the maximum.
    static void Range(int L, int& low, int& maximum);

    void Start() override;
    void Update() override;
    const char* TypeName() const override { return "MysteryBox"; }

  private:
    // Places a new box (a drop or one put back) at its size and place on its cell.
    void Dress(GameObject* box);
    // The stored box's cell, until it is put back.
    int storedCell_ = -1;
    void ShowTier();
    bool panelOpen_ = false;
    std::int64_t grant_ = 0;
    std::vector<std::int64_t> upgrades_;
    Ref<GameObject> box_;
};

// The mystery box on a board cell: a tap opens its panel, once.
class MysteryBoxCrate : public Component {
  public:
    void OnClick_SetTitleText(std::string_view text) { _titleText = text; }
    const std::string& GetTitleText() const { return _titleText; }
    void OnClick_Unbox();
    const char* TypeName() const override { return "MysteryBoxCrate"; }
    bool UsesFrameHooks() const override { return false; }

  private:
    std::string _titleText = "MYSTERY BOX";
};

}  // namespace mf
