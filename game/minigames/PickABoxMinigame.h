#pragma once
#include <cstdint>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Sprites.h"
#include "engine/UI.h"

namespace mf {
class Animator;
}

namespace mf::PickABoxMinigame {

class IReward;

// A box of the round.
class IBox {
  public:
    virtual ~IBox() = default;
    virtual void SetReward(double reward) = 0;
    virtual void OnGameStart() = 0;
    virtual void OnPick() = 0;
    virtual GameObject* GetRewardGO() = 0;
    virtual GameObject* GetBoxGO() = 0;
    virtual double GetRewardValue() const = 0;
};

// How a round's rewards are set and paid.
class IReward {
  public:
    virtual ~IReward() = default;
    virtual void SetRewardsToBoxes(std::vector<IBox*>& boxes) = 0;
    virtual void NullifySettings() = 0;
    virtual void GiveRewardToUser(IBox& box) = 0;
    virtual void OnClick_Watch() = 0;
    virtual void OnVideoWatched() = 0;
};

// One closed box hiding a coin reward: its picture, and the coin with its amount inside.
class Box : public Component, public IBox {
  public:
    // The coin picture with its amount label, hidden inside the box.
    GameObject* rewardGO = nullptr;
    Image* rewardImage = nullptr;
    Label* rewardText = nullptr;
    // The box's picture (shrinks away when the boxes open) and its bounce.
    GameObject* boxGO = nullptr;
    Animator* animator = nullptr;
    // The policy that pays a pick.
    IReward* reward = nullptr;
    double coinsReward = 0;

    void SetReward(double value) override;
    void OnGameStart() override;
    // Bound to the box: the policy gives its reward.
    void OnPick() override;
    GameObject* GetRewardGO() override { return rewardGO; }
    GameObject* GetBoxGO() override { return boxGO; }
    double GetRewardValue() const override { return coinsReward; }
    const char* TypeName() const override { return "PickABoxMinigame.Box"; }
};

// The coin rewards of a round: the k-th box of a shuffled order hides (40 + 10 k) seconds of the
// board's income; one pick per round is granted at once in the record of rewards owed, a video
// triples it (the extra two thirds granted as a second reward), and the close delivers what the
// round owes, once.
class CoinsReward : public Component, public IReward {
  public:
    // The source of the coins in the record of rewards owed.
    static constexpr const char* kRewardSource = "PickABox";
    // The first box's seconds of income, and what each next box adds.
    static constexpr double kBaseSeconds = 40;
    static constexpr double kStepSeconds = 10;
    // Seconds after the pick when the buttons show.
    static constexpr float kButtonsDelay = 0.5f;

    GameObject* panel = nullptr;
    Label* _watchAdText = nullptr;
    GameObject* _watchBtnGo = nullptr;
    GameObject* _closeBtnGo = nullptr;
    SpriteId glowCoinsSpr = 0;
    SpriteId defaultCoinsSpr = 0;
    Label* rewardAmountText = nullptr;
    GameObject* rewardCoinGO = nullptr;
    std::vector<IBox*> boxesLst;
    // The amount picked (tripled after the video).
    double currReward = 0;

    void SetRewardsToBoxes(std::vector<IBox*>& boxes) override;
    void NullifySettings() override;
    // The pick: only the first of a round counts.
    void GiveRewardToUser(IBox& box) override;
    // Asks for the tripling video.
    void OnClick_Watch() override;
    // The tripling video was watched.
    void OnVideoWatched() override;
    // Delivers the round's coins and closes the panel; a second close does nothing.
    void OnClick_Close();

    bool Picked() const { return picked_ >= 0; }
    // The index in boxesLst of the box picked, or -1.
    int PickedIndex() const { return picked_; }
    bool Tripled() const { return tripled_; }
    // The panel has been closed since the round began.
    bool Closed() const { return closed_; }
    const char* TypeName() const override { return "PickABoxMinigame.CoinsReward"; }

  private:
    void ShowButtons();
    int picked_ = -1;
    bool tripled_ = false;
    bool closed_ = false;
    // The round's rewards in the record (the pick, the tripling's extra).
    std::vector<std::int64_t> owed_;
    // Coins held only by the panel (a scene without a record).
    double unrecorded_ = 0;
};

// Runs a round each time its panel is shown: its boxes (the children that carry one), rewards set
// by the policy, the view reset and every box started.
class Game : public Component {
  public:
    std::vector<IBox*> boxesLst;
    IReward* reward = nullptr;

    // Shows the panel: a new round.
    void Open();
    void OnEnable() override;
    const char* TypeName() const override { return "PickABoxMinigame.Game"; }
};

// What opens a round: an icon in the events bar that shows once the tutorial is over and a
// cooldown of game time has passed, and goes when the round opens.
class Opener : public Component {
  public:
    Game* game = nullptr;
    GameObject* icon = nullptr;
    // The bar the icon sits in (shown with the icon).
    GameObject* eventsBar = nullptr;
    // Game seconds from the start to the first icon, and from a round's opening to the next icon.
    float firstSeconds = 120;
    float everySeconds = 600;

    // Bound to the icon.
    void OnClick_Open();
    // Opens a round now (the icon and the developer panel).
    void Open();
    bool IconShown() const { return icon && icon->activeSelf(); }

    void Start() override;
    const char* TypeName() const override { return "PickABoxMinigame.Opener"; }

  private:
    void ShowIcon();
};

}  // namespace mf::PickABoxMinigame
