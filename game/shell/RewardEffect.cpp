#include "game/shell/RewardEffect.h"

#include "engine/Scene.h"
#include "engine/UI.h"
#include "game/board/GameManager.h"
#include "game/board/SoundManager.h"
#include "game/board/UIManager.h"
#include "game/shell/GameAnims.h"

namespace mf {
namespace {

// Drawing position of the reward coin among its siblings, so it shows over the panel it leaves.
constexpr int kCoinSiblingIndex = 30;

Vec2 LocalPosition(const GameObject* o) {
    return o ? o->rect.anchoredPosition : Vec2{};
}

}  // namespace

bool RewardEffect::Accept(double amount) {
    if (!canPlay) return false;
    canPlay = false;
    Invoke("ResetCanPlay", kRestSeconds, [this] { canPlay = true; });
    if (rewardCoinGO) rewardCoinGO->SetActive(false);
    rewardAmount = amount;
    return true;
}

void RewardEffect::PlayRewardEffect(double reward) {
    if (Accept(reward)) Fly(false);
    Invoke("HideRewardCoin", kHideCoinSeconds, [this] {
        if (rewardCoinGO) rewardCoinGO->SetActive(false);
    });
}

void RewardEffect::PlayRewardEffectXCoins(int reward) {
    if (Accept(static_cast<double>(reward))) Fly(true);
}

void RewardEffect::Fly(bool gems) {
    GameObject* parent = rewardCoinGO ? rewardCoinGO->parent() : &gameObject();
    Ref<RewardEffect> self = this;
    GameAnims::moveLabelAnimation(rewardCoinGO, parent, totalCoinsParent, LocalPosition(startPos),
                                  LocalPosition(endPos), kFlightSeconds, [self, gems] {
                                      RewardEffect* effect = self.Get();
                                      if (!effect) return;
                                      GameManager* gm = GameManager::Instance;
                                      UIManager* ui = UIManager::Instance;
                                      double amount = effect->rewardAmount;
                                      if (gems) {
                                          double before = gm ? gm->TotalGems : 0;
                                          GameAnims::lerpTextLabel(
                                              ui ? ui->TotalGemsText : nullptr, before, before + amount, 2,
                                              [amount] {
                                                  if (GameManager::Instance)
                                                      GameManager::Instance->AddGems(amount);
                                              },
                                              0.5f);
                                          return;
                                      }
                                      if (SoundManager::Instance)
                                          SoundManager::Instance->PlaySound(Sounds::AchievementGetReward);
                                      double before = gm ? gm->TotalCoins : 0;
                                      // The amount is taken when the coin lands, so a panel that goes
                                      // meanwhile still pays.
                                      GameAnims::lerpTextLabel(
                                          ui ? ui->TotalCoinsText : nullptr, before, before + amount, 2,
                                          [amount] {
                                              if (GameManager::Instance)
                                                  GameManager::Instance->AddCoins(amount);
                                          },
                                          1.0f);
                                  });
}

void RewardEffect::SetStartPositionAndDisplayCoin() {
    if (!rewardCoinGO) return;
    rewardCoinGO->SetSiblingIndex(kCoinSiblingIndex);
    rewardCoinGO->rect.anchoredPosition = LocalPosition(startPos);
    rewardCoinGO->SetActive(true);
}

void RewardEffect::SetStartPositionAndDisplayCoinWithDelay(float delay) {
    Invoke("SetStartPositionAndDisplayCoin", delay, [this] { SetStartPositionAndDisplayCoin(); });
}

}  // namespace mf
