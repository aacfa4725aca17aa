/*
 * Pays out coins or gems with a flying picture and a counting label, one pay-out at a time for
 * each effect. Request books the amount as owed and either plays it or queues it; Play starts the
 * flight and a rest, and EndRest takes the next from the queue. The balance changes only at the
 * end of the chain: the flight lands, the counter runs, then the credit moves the amount from owed
 * to the GameManager.
 */
#include "game/shell/RewardEffect.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/UI.h"
#include "game/board/GameManager.h"
#include "game/board/SoundManager.h"
#include "game/board/UIManager.h"
#include "game/shell/GameAnims.h"
#include "game/shell/ParticleMoveToTarget.h"

namespace mf {
namespace {

// Drawing position of the reward coin among its siblings, so it shows over the panel it leaves.
constexpr int kCoinSiblingIndex = 30;

// A missing object gives the origin, so a flight with no start or end set still has a position.
Vec2 LocalPosition(const GameObject* o) {
    return o ? o->rect.anchoredPosition : Vec2{};
}

}  // namespace

RewardEffect::RewardEffect() {
    All().push_back(this);
}

RewardEffect::~RewardEffect() {
    std::erase(All(), this);
}

// A static inside the function is built on first use, so the list exists before the first
// constructor adds itself to it.
std::vector<RewardEffect*>& RewardEffect::All() {
    static std::vector<RewardEffect*> all;
    return all;
}

// Sums what has been requested but not yet credited, including pay-outs still waiting in a queue.
double RewardEffect::AllCoinsOwed() {
    double owed = 0;
    for (const RewardEffect* e : All()) owed += e->coinsOwed_;
    return owed;
}

double RewardEffect::AllGemsOwed() {
    double owed = 0;
    for (const RewardEffect* e : All()) owed += e->gemsOwed_;
    return owed;
}

void RewardEffect::PlayRewardEffect(double reward) {
    Request({reward, false});
    Invoke("HideRewardCoin", kHideCoinSeconds, [this] {
        if (rewardCoinGO) rewardCoinGO->SetActive(false);
    });
}

// The true marks the pay-out as gems, so the amount ends in AddGems.
void RewardEffect::PlayRewardEffectXCoins(int reward) {
    Request({static_cast<double>(reward), true});
}

void RewardEffect::Request(PayOut payOut) {
    (payOut.gems ? gemsOwed_ : coinsOwed_) += payOut.amount;
    if (canPlay) {
        Play(payOut);
        return;
    }
    // Two rewards close together (a level-up collected right after another) each pay in full:
    // the second flies when the first has landed.
    Log::Write("RewardEffect: ", gameObject().name, " pays ", payOut.amount, payOut.gems ? " gems" : " coins",
               " after the pay-out on its way");
    waiting_.push_back(payOut);
}

void RewardEffect::Play(PayOut payOut) {
    canPlay = false;
    Invoke("ResetCanPlay", kRestSeconds, [this] { EndRest(); });
    if (rewardCoinGO) rewardCoinGO->SetActive(false);
    rewardAmount = payOut.amount;
    Fly(payOut);
}

// The entry leaves the queue before Play, which sets canPlay to false again, so the queue drains
// one pay-out per rest.
void RewardEffect::EndRest() {
    canPlay = true;
    if (waiting_.empty()) return;
    PayOut next = waiting_.front();
    waiting_.pop_front();
    Play(next);
}

void RewardEffect::Fly(PayOut payOut) {
    GameObject* parent = rewardCoinGO ? rewardCoinGO->parent() : &gameObject();
    Ref<RewardEffect> self = this;
    // The amount is the one this pay-out was asked with, so a panel that goes meanwhile still pays.
    const double amount = payOut.amount;
    const bool gems = payOut.gems;
    // Everything is captured by value and the effect through a Ref, so the credit can run after
    // the effect is gone; only the owed amount is then left alone.
    auto credit = [self, amount, gems] {
        if (RewardEffect* effect = self.Get()) (gems ? effect->gemsOwed_ : effect->coinsOwed_) -= amount;
        GameManager* gm = GameManager::Instance;
        if (!gm) return;
        if (gems) {
            gm->AddGems(amount);
        } else {
            gm->AddCoins(amount);
        }
    };
    GameObject* flight = GameAnims::moveLabelAnimation(
        rewardCoinGO, parent, totalCoinsParent, LocalPosition(startPos), LocalPosition(endPos),
        kFlightSeconds, [amount, gems, credit] {
            GameManager* gm = GameManager::Instance;
            UIManager* ui = UIManager::Instance;
            if (gems) {
                // The balance is read on landing, not at the request, so credits made during the
                // flight are part of the starting number.
                double before = gm ? gm->TotalGems : 0;
                // Gems stop counting halfway and jump to the end: from 100 with 50 to add, the
                // label climbs to about 125 and then shows 150. Coins below count the whole way.
                GameAnims::lerpTextLabel(ui ? ui->TotalGemsText : nullptr, before, before + amount, 2, credit,
                                         0.5f);
                return;
            }
            if (SoundManager::Instance) SoundManager::Instance->PlaySound(Sounds::AchievementGetReward);
            double before = gm ? gm->TotalCoins : 0;
            GameAnims::lerpTextLabel(ui ? ui->TotalCoinsText : nullptr, before, before + amount, 2, credit,
                                     1.0f);
        });
    // Without a coin to fly (a scene without the picture), the pay-out is credited at once.
    if (!flight) {
        credit();
        return;
    }
    if (particles) {
        UIManager* ui = UIManager::Instance;
        // Gems send the particles to the gem counter when there is one; otherwise they head for
        // the coin counter's parent.
        GameObject* counter =
            gems && ui && ui->TotalGemsText ? &ui->TotalGemsText->gameObject() : totalCoinsParent;
        particles->Target = counter;
        particles->PlayAt(LocalPosition(startPos));
    }
}

void RewardEffect::SetStartPositionAndDisplayCoin() {
    if (!rewardCoinGO) return;
    rewardCoinGO->SetSiblingIndex(kCoinSiblingIndex);
    rewardCoinGO->rect.anchoredPosition = LocalPosition(startPos);
    rewardCoinGO->SetActive(true);
}

// The start position is read when the delay ends, so the coin appears where startPos is by then.
void RewardEffect::SetStartPositionAndDisplayCoinWithDelay(float delay) {
    Invoke("SetStartPositionAndDisplayCoin", delay, [this] { SetStartPositionAndDisplayCoin(); });
}

}  // namespace mf
