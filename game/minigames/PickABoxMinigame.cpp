/*
 * Deals hidden coin amounts to a set of boxes, pays the one the player opens, and can triple that
 * payment after a rewarded video. Opener times the icon and activates the panel; that wakes Game,
 * which collects the child boxes and hands them to the reward policy, CoinsReward. A tap on a box
 * goes back through the policy, which keeps the round's state: the picked index, the tripled and
 * closed flags, and the ids of rewards granted but not yet delivered. Grants happen at the pick
 * and the video, delivery at the close.
 */
#include "game/minigames/PickABoxMinigame.h"

#include <algorithm>

#include "engine/Animator.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Tween.h"
#include "game/ads/AdsManager.h"
#include "game/board/GameManager.h"
#include "game/board/SoundManager.h"
#include "game/core/RewardsOwed.h"
#include "game/core/Utilities.h"
#include "game/progression/Achievements.h"
#include "game/scene/SceneWidgets.h"
#include "game/shell/TutorialManager.h"

namespace mf::PickABoxMinigame {
namespace {

void Play(Sounds s) {
    if (SoundManager::Instance) SoundManager::Instance->PlaySound(s);
}

std::string Localized(Component& c, std::string_view term) {
    return widgets::Localized(c.scene(), term);
}

}  // namespace

// --- Box ------------------------------------------------------------------------------------------

void Box::SetReward(double value) {
    coinsReward = value;
    if (rewardText) rewardText->SetText(Utilities::NiceCurrencyFormat(value, 2));
}

void Box::OnGameStart() {
    // The previous round can leave tweens running on both objects; they are killed before the
    // scales are set, or they would keep overwriting the closed-box look.
    scene().tweens().Kill(boxGO);
    scene().tweens().Kill(rewardGO);
    if (rewardGO) rewardGO->rect.scale = {0, 0};
    if (boxGO) boxGO->rect.scale = {1, 1};
    Invoke("Bounce", 0.5f, [this] {
        if (animator) animator->SetTrigger("Start");
    });
}

void Box::OnPick() {
    if (reward) reward->GiveRewardToUser(*this);
}

// --- CoinsReward ----------------------------------------------------------------------------------

void CoinsReward::SetRewardsToBoxes(std::vector<IBox*>& boxes) {
    // The list itself keeps the child order, which PickedIndex refers to; only the copy is
    // shuffled. Without a Random the amounts rise in child order. At an income of 5 coins a second
    // the shuffled boxes receive 200, 250, 300 and so on.
    boxesLst = boxes;
    std::vector<IBox*> order = boxes;
    if (Random* rng = services().random) Utilities::Shuffle(order, *rng);
    const double perSecond = GameManager::Instance ? GameManager::Instance->CoinsSec : 0;
    for (std::size_t k = 0; k < order.size(); ++k)
        order[k]->SetReward((kBaseSeconds + kStepSeconds * static_cast<double>(k)) * perSecond);
}

// Must run after SetRewardsToBoxes, since it walks boxesLst to reset the pictures. A ShowButtons
// call left waiting from the last round is cancelled so it can't reveal the buttons before a pick.
void CoinsReward::NullifySettings() {
    picked_ = -1;
    tripled_ = false;
    closed_ = false;
    owed_.clear();
    unrecorded_ = 0;
    currReward = 0;
    CancelInvoke("ShowButtons");
    if (_watchAdText) _watchAdText->gameObject().SetActive(false);
    for (IBox* box : boxesLst) {
        auto* b = dynamic_cast<Box*>(box);
        if (!b) continue;
        if (b->rewardImage) b->rewardImage->sprite = defaultCoinsSpr;
        if (b->rewardText) b->rewardText->gameObject().SetActive(false);
    }
    for (GameObject* o : {_watchBtnGo, _closeBtnGo, rewardCoinGO})
        if (o) o->SetActive(false);
}

void CoinsReward::GiveRewardToUser(IBox& box) {
    // One pick per round: the boxes are open once one is taken.
    if (picked_ >= 0 || closed_) return;
    // A box outside this round's list is ignored before any state changes, so the pick stays open.
    auto it = std::find(boxesLst.begin(), boxesLst.end(), &box);
    if (it == boxesLst.end()) return;
    picked_ = static_cast<int>(it - boxesLst.begin());
    currReward = box.GetRewardValue();
    // The pick is the player's from the tap: owed at once, so a kill before the close pays it at
    // the next start.
    if (RewardsOwed* owed = RewardsOwed::Instance) {
        if (std::int64_t id = owed->Grant(kRewardSource, {RewardKind::Coins, currReward, 0, "pick"}))
            owed_.push_back(id);
    } else {
        unrecorded_ += currReward;
    }
    if (Achievements::Instance) Achievements::Instance->Increase(AchievementsEnum::MysteryHero);
    Play(Sounds::BoxOpen);
    for (IBox* other : boxesLst) {
        auto* b = dynamic_cast<Box*>(other);
        // A bounce still waiting to start would bring the box back over its coin.
        if (b) b->CancelInvoke("Bounce");
        if (b && b->rewardImage) b->rewardImage->sprite = other == &box ? glowCoinsSpr : defaultCoinsSpr;
        if (GameObject* boxGO = other->GetBoxGO()) {
            scene().tweens().Kill(boxGO);
            scene().tweens().Scale(boxGO, {0, 0}, 0.5f);
        }
        if (GameObject* coin = other->GetRewardGO()) {
            float to = other == &box ? 0.6f : 0.45f;
            scene().tweens().Scale(coin, {to, to}, 1.0f);
        }
        if (b && b->rewardText) b->rewardText->gameObject().SetActive(true);
    }
    Play(Sounds::AchievementGetReward);
    Invoke("ShowButtons", kButtonsDelay, [this] { ShowButtons(); });
}

// Also covers a video that finished before the delay ran out: tripled_ then selects the final text
// and keeps the watch button hidden.
void CoinsReward::ShowButtons() {
    if (closed_) return;
    if (_watchAdText) {
        _watchAdText->SetText(
            Localized(*this, tripled_ ? "HERE ARE YOUR COINS!" : "WOULD YOU LIKE TO TRIPLE?"));
        _watchAdText->gameObject().SetActive(true);
    }
    if (rewardAmountText) rewardAmountText->SetText(Utilities::NiceCurrencyFormat(currReward, 2));
    if (_watchBtnGo) _watchBtnGo->SetActive(!tripled_);
    for (GameObject* o : {_closeBtnGo, rewardCoinGO})
        if (o) o->SetActive(true);
}

void CoinsReward::OnClick_Watch() {
    if (picked_ < 0 || tripled_ || closed_) return;
    if (AdsManager* ads = AdsManager::Instance) ads->ShowRewardedVideo(VideoType::PickABoxMinigame);
}

void CoinsReward::OnVideoWatched() {
    // A video that ends after the round's close (or a second one) triples nothing.
    if (picked_ < 0 || tripled_ || closed_) return;
    // currReward still holds the single amount here, so a pick of 200 grants 400 more and then
    // shows 600. The flag and the shown amount change only after the grant, so a refused one
    // leaves the round as it was.
    const double extra = currReward * 2;
    if (RewardsOwed* owed = RewardsOwed::Instance) {
        std::int64_t id = owed->Grant(kRewardSource, {RewardKind::Coins, extra, 0, "triple"});
        if (!id) {
            Log::Line("PickABox: the tripling could not be granted; the single reward stands");
            return;
        }
        owed_.push_back(id);
    } else {
        unrecorded_ += extra;
    }
    tripled_ = true;
    currReward *= 3;
    if (_watchBtnGo) _watchBtnGo->SetActive(false);
    if (_watchAdText) _watchAdText->SetText(Localized(*this, "HERE ARE YOUR COINS!"));
    if (rewardAmountText) rewardAmountText->SetText(Utilities::NiceCurrencyFormat(currReward, 2));
    for (IBox* box : boxesLst)
        if (GameObject* coin = box->GetRewardGO()) scene().tweens().Scale(coin, {0, 0}, 0.4f);
}

void CoinsReward::OnClick_Close() {
    if (closed_) return;
    // Set before paying, so a repeated close or a video ending later finds the round finished.
    // Closing without a pick is allowed: owed_ is empty and unrecorded_ is 0, so nothing is paid
    // and no reward sound plays.
    closed_ = true;
    CancelInvoke("ShowButtons");
    if (RewardsOwed* owed = RewardsOwed::Instance)
        for (std::int64_t id : owed_) owed->Deliver(id);
    owed_.clear();
    if (unrecorded_ > 0 && GameManager::Instance) GameManager::Instance->AddCoins(unrecorded_);
    unrecorded_ = 0;
    if (picked_ >= 0) Play(Sounds::AchievementGetReward);
    if (panel) panel->SetActive(false);
}

// --- Game -----------------------------------------------------------------------------------------

void Game::Open() {
    // Shown again while open: a fresh round only after the last one was closed.
    if (gameObject().activeSelf()) return;
    gameObject().SetActive(true);
}

void Game::OnEnable() {
    boxesLst.clear();
    for (int i = 0; i < gameObject().childCount(); ++i)
        if (auto* box = gameObject().child(i)->GetComponent<Box>()) boxesLst.push_back(box);
    if (!reward) return;
    // Order matters: the policy must know this round's boxes before it resets their view, and the
    // boxes start last, once their amounts and labels are ready.
    reward->SetRewardsToBoxes(boxesLst);
    reward->NullifySettings();
    for (IBox* box : boxesLst) box->OnGameStart();
}

// --- Opener ---------------------------------------------------------------------------------------

void Opener::Start() {
    if (icon) icon->SetActive(false);
    Invoke("ShowIcon", firstSeconds, [this] { ShowIcon(); });
}

void Opener::ShowIcon() {
    // During the tutorial the icon waits for the hand-over, asked again a little later.
    if (!TutorialManager::TutorialFinished()) {
        Invoke("ShowIcon", 10, [this] { ShowIcon(); });
        return;
    }
    if (eventsBar) eventsBar->SetActive(true);
    if (icon) icon->SetActive(true);
}

void Opener::OnClick_Open() {
    if (!IconShown()) return;
    Play(Sounds::OpenPanel);
    Open();
}

void Opener::Open() {
    if (!game || game->gameObject().activeSelf()) return;
    if (icon) icon->SetActive(false);
    // An earlier ShowIcon may still be waiting when a round opens from the developer panel. With
    // the default times, opening at 30 seconds would otherwise bring the icon back 90 seconds
    // later instead of 600.
    CancelInvoke("ShowIcon");
    Invoke("ShowIcon", everySeconds, [this] { ShowIcon(); });
    game->Open();
}

}  // namespace mf::PickABoxMinigame
