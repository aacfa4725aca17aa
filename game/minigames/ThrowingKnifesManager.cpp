/*
 * Runs a knife duel between the player's highest minion and the next enemy, and drops the board
 * boxes that open it. A tapped box calls OpenPanel, which sets tiers, health and damage before
 * showing them; each accepted tap then runs the Throw coroutine, in which both sides are hit at
 * once, and Win or Loose settles the fight. The state in result_ gates taps, the loss video and
 * its payment, and Close clears it. The spawner keeps a count of owed boxes and reads the duel's
 * result when saving, so a fight in progress is still owed after a restart.
 */
#include "game/minigames/ThrowingKnifesManager.h"

#include <algorithm>
#include <string>

#include "engine/KeyValueStore.h"
#include "engine/Localization.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "game/ads/AdsManager.h"
#include "game/ads/EventAnalyticsManager.h"
#include "game/ads/InterstitialsManager.h"
#include "game/board/GameManager.h"
#include "game/board/MinionsManager.h"
#include "game/board/SoundManager.h"
#include "game/config/SimpleVersion.h"
#include "game/core/RewardsOwed.h"
#include "game/core/Utilities.h"
#include "game/minigames/BoardBox.h"
#include "game/minigames/CardsEventManager.h"
#include "game/minigames/ThrowingKnifesBoxSpawner.h"
#include "game/progression/UpgradeUIItem.h"
#include "game/shell/ArrowCollect.h"

namespace mf {
namespace {

void Play(Sounds cue) {
    if (SoundManager::Instance) SoundManager::Instance->PlaySound(cue);
}

void Track(std::string_view name) {
    if (EventAnalyticsManager::Instance) EventAnalyticsManager::Instance->TrackEvent(name);
}

void Show(GameObject* o, bool shown) {
    if (o) o->SetActive(shown);
}

// An index outside the list leaves the picture as it was, so a roster with fewer dead sprites than
// tiers keeps the living picture.
void SetSprite(Image* image, const std::vector<SpriteId>& sprites, int index) {
    if (image && index >= 0 && static_cast<std::size_t>(index) < sprites.size())
        image->sprite = sprites[static_cast<std::size_t>(index)];
}

}  // namespace

// --- the duel -----------------------------------------------------------------------------------

int ThrowingKnifesManager::RosterSize() const {
    // Zero stands for a missing roster as well as an empty one; OpenPanel refuses to start in both
    // cases.
    return MinionsManager::Instance ? MinionsManager::Instance->RosterSize() : 0;
}

// Integer division makes steps of 100 health: 45 gives 10, 105 gives 20 and 250 gives 30. Leaving
// out the +1 from 1000 on makes 999 and 1000 both give 100. Negative health counts as 0 and gives
// 10.
int ThrowingKnifesManager::DamageFor(int health) {
    if (health < 1000) return 10 * (std::max(health, 0) / 100 + 1);
    return 10 * (health / 100);
}

// Grows with the enemy's number: at an upgrade price of 1500, enemy 0 is worth 100 and enemy 2 is
// worth 300. Without the upgrade item the reward is 0. Win, Loose and OnVideoWatched each compute
// it afresh, so currentEnemy must not change during a fight.
double ThrowingKnifesManager::Reward() const {
    double price = betterBoxesUpgrade ? betterBoxesUpgrade->GetCurrentUpgradeCost() : 0;
    return price / 15 * (currentEnemy + 1);
}

void ThrowingKnifesManager::OpenPanel() {
    MinionsManager* roster = MinionsManager::Instance;
    int size = RosterSize();
    if (!roster || size <= 0) {
        Log::Line("ThrowingKnifesManager: no roster in the scene; no fight");
        return;
    }
    // A Throw left over from an earlier fight would otherwise resume here and take health from the
    // new one.
    StopAllCoroutines();
    Show(panel, true);
    Show(fightImg, true);
    int stored = services().store ? services().store->GetInt(kCurrentEnemyKey) : 0;
    // A damaged store or a player past the whole roster: the enemies stay within it.
    currentEnemy = std::clamp(stored, 0, size - 1);
    if (currentEnemy != stored)
        Log::Write("ThrowingKnifesManager: stored enemy ", stored, " read as ", currentEnemy);
    // Enemies walk the roster from its end: with 30 tiers, enemy 0 wears the picture of tier 29
    // and enemy 1 that of tier 28. Their strength comes from currentEnemy, not from this tier.
    enemyTier_ = size - 1 - currentEnemy;
    playerTier_ = std::clamp(roster->LastUnlockedMinion, 0, size - 1);
    SetSprite(enemyImage, roster->Sprites, enemyTier_);
    SetSprite(playerImage, roster->Sprites, playerTier_);
    CalcHealth();
    CalcDmg();

    Tweens& tweens = scene().tweens();
    // The slide moves only x and the bobbing only y, so both run on the same fighter at once. Kill
    // has to come first, as it would end the new tweens too.
    if (playerTransform) {
        tweens.Kill(playerTransform);
        playerTransform->rect.anchoredPosition = {-460, kPlayerBaseY};
        tweens.MoveAnchoredX(playerTransform, kPlayerX, 0.5f);
        StartBobbing(playerTransform, kPlayerBaseY, 10);
    }
    if (enemyTransform) {
        tweens.Kill(enemyTransform);
        enemyTransform->rect.anchoredPosition = {460, kEnemyBaseY};
        tweens.MoveAnchoredX(enemyTransform, kEnemyX, 0.5f);
        StartBobbing(enemyTransform, kEnemyBaseY, -10);
    }

    // These resets come before ShowUI, which prints tapsCounter, and clear the multiplier and paid
    // flag of an earlier loss so that this fight can offer its own video.
    tapsCounter = kThrows;
    result_ = Result::Fighting;
    videoMultiplier_ = 0;
    lossPaid_ = false;
    ShowUI();
    UpdateHP();
    Play(Sounds::OpenGiftPanel);
    Track("Fightround_played");
    canTap = true;
}

void ThrowingKnifesManager::StartBobbing(GameObject* fighter, float baseY, float offset) {
    // One loop per fighter: the slide's kill above ended any loop of an earlier fight.
    fighter->rect.anchoredPosition.y = baseY;
    // The loop has no end of its own; Close kills it, or the next OpenPanel does. The opposite
    // offsets passed in make the two fighters sway against each other.
    scene().tweens().MoveAnchoredY(fighter, baseY + offset, 1.0f).SetEase(Ease::InOutSine).SetLoops(-1, true);
}

// Needs the tiers set by OpenPanel. Player tier 4 has 45 health, or 54 with the power-up (45 + 45
// / 5); enemy 2 has 30. The maximums stay fixed for the fight, while the current values fall with
// the throws.
void ThrowingKnifesManager::CalcHealth() {
    playerHealth = playerTier_ * 10 + 5;
    if (CardsEventManager::Instance && CardsEventManager::Instance->IsPowerUpActivated())
        playerHealth += playerHealth / 5;
    enemyHealth = currentEnemy * 10 + 10;
    currentPlayerHealth = playerHealth;
    currentEnemyHealth = enemyHealth;
}

// Damage comes from full health, so it must follow CalcHealth and stays the same as the fighters
// weaken. The power-up can therefore raise damage too: tier 9 goes from 95 to 114 health, and from
// 10 to 20 damage.
void ThrowingKnifesManager::CalcDmg() {
    playerDmg = DamageFor(playerHealth);
    enemyDmg = DamageFor(enemyHealth);
}

// Undoes what Throw did to a knife: it may be stuck under the opponent's picture with a broken
// sprite. The holder is put back before the position is set, because the anchored position is
// relative to the parent.
void ThrowingKnifesManager::ResetKnife(GameObject* knife, GameObject* holder, const KnifePos& at) {
    if (!knife) return;
    scene().tweens().Kill(knife);
    if (holder && knife->parent() != holder) knife->SetParent(holder);
    knife->rect.anchoredPosition = at.position;
    knife->rect.rotation = static_cast<float>(at.rotation);
    knife->SetActive(false);
    if (auto* img = knife->GetComponent<Image>()) img->sprite = normalKnifeSprite;
}

void ThrowingKnifesManager::SetLevelText(Label* label, int shownLevel) {
    if (!label) return;
    Localization* l10n = services().localization;
    std::string text = l10n ? l10n->Localize("LVL") : std::string("LVL");
    text += ' ';
    text += std::to_string(shownLevel);
    label->SetText(text);
}

// Puts the panel back to its state before the first throw, undoing Throw, Win and Loose. It reads
// the tiers and tapsCounter, so those must be set first. The fight picture is not shown here but
// in OpenPanel.
void ThrowingKnifesManager::ShowUI() {
    Show(tapToSlice, true);
    if (tapsCounterText) {
        tapsCounterText->gameObject().SetActive(true);
        tapsCounterText->SetText(std::to_string(tapsCounter));
    }
    for (GameObject* k : playerKnifes) ResetKnife(k, playerKnifesParent, initialPlayerKnifesPos);
    for (GameObject* k : enemyKnifes) ResetKnife(k, enemyKnifesParent, initialEnemyKnifesPos);
    Show(winPanel, false);
    Show(loosePanel, false);
    Show(tapButton, true);
    Show(closeButton, true);
    if (playerHealthImg) playerHealthImg->fillAmount = 1;
    if (enemyHealthImg) enemyHealthImg->fillAmount = 1;
    MinionsManager* roster = MinionsManager::Instance;
    Localization* l10n = services().localization;
    auto name = [&](int tier) {
        const std::string& term = roster ? roster->GetNameByIndex(tier) : std::string();
        return l10n ? l10n->Localize(term) : term;
    };
    if (playerNameTxt) playerNameTxt->SetText(name(playerTier_));
    if (enemyNameTxt) enemyNameTxt->SetText(name(enemyTier_));
    // Shown levels count from 1. The enemy's level follows its place in the order of fights, not
    // its roster tier, so the first enemy reads as level 1.
    SetLevelText(playerLvlText, playerTier_ + 1);
    SetLevelText(enemyLvlText, currentEnemy + 1);
}

void ThrowingKnifesManager::HideUI() {
    Show(fightImg, false);
    Show(tapToSlice, false);
    if (tapsCounterText) tapsCounterText->gameObject().SetActive(false);
    Show(tapButton, false);
}

void ThrowingKnifesManager::ShowHealth(Label* label, int current, int maximum) {
    if (!label) return;
    // A last hit can take health below zero; 5 health less 10 damage shows as 0/5, not -5/5.
    std::string text = std::to_string(std::max(current, 0));
    text += '/';
    text += std::to_string(maximum);
    label->SetText(text);
}

void ThrowingKnifesManager::UpdateHP() {
    ShowHealth(playerHpText, currentPlayerHealth, playerHealth);
    ShowHealth(enemyHpText, currentEnemyHealth, enemyHealth);
}

void ThrowingKnifesManager::Tap() {
    // One throw at a time, and none once the fight is decided.
    if (tapsCounter <= 0 || !canTap || result_ != Result::Fighting) return;
    if (currentPlayerHealth <= 0 || currentEnemyHealth <= 0) return;
    // Closed before the coroutine starts, so a second tap cannot begin an overlapping throw. Throw
    // opens it again at its end, and Close does so when it stops a throw midway.
    canTap = false;
    StartCoroutine(Throw());
}

Routine ThrowingKnifesManager::Throw() {
    Tweens& tweens = scene().tweens();
    // From the first throw on, the close button stays hidden until Win or Loose shows it again.
    Show(closeButton, false);
    --tapsCounter;
    if (tapsCounterText) {
        tapsCounterText->SetText(std::to_string(tapsCounter));
        GameObject* label = &tapsCounterText->gameObject();
        // A quick next throw would otherwise leave two pulses pulling at the label's scale.
        tweens.Kill(label);
        tweens.Scale(label, {1.25f, 1.25f}, 0.2f).OnComplete([label] {
            label->scene().tweens().Scale(label, {1, 1}, 0.2f);
        });
    }
    // The counter is already lowered, so knives are used from the high index down: with three
    // throws left before the tap, this one uses index 2, and the last uses index 0.
    auto k = static_cast<std::size_t>(tapsCounter);
    // Lists shorter than the throws leave that throw without a knife to show.
    GameObject* mine = k < playerKnifes.size() ? playerKnifes[k] : nullptr;
    GameObject* theirs = k < enemyKnifes.size() ? enemyKnifes[k] : nullptr;
    KnifePos mineAt = k < playerKnifesPos.size() ? playerKnifesPos[k] : KnifePos{};
    KnifePos theirsAt = k < enemiesKnifesPos.size() ? enemiesKnifesPos[k] : KnifePos{};
    // Changes a local copy, so the 40 units are not added again to the stored positions in the
    // next fight.
    theirsAt.position.y += 40;
    for (auto [knife, at] : {std::pair{mine, mineAt}, std::pair{theirs, theirsAt}}) {
        if (!knife) continue;
        knife->SetActive(true);
        tweens.MoveAnchored(knife, at.position, 0.25f);
        tweens.Rotate(knife, static_cast<float>(at.rotation), 0.25f);
    }
    Play(Sounds::KnifeHit);
    // As long as the knives' flight, so the hit, the shake and the damage come when they land.
    co_await WaitForSeconds{0.25f};

    Random* rng = services().random;
    // Sets the exact landing spot in case the flight tween has not quite finished, and only then
    // moves the knife under the target, since the spot is given in its old holder's space. Without
    // a random source the second half-knife sprite is used.
    auto stick = [&](GameObject* knife, const KnifePos& at, Image* target) {
        if (!knife) return;
        tweens.Kill(knife);
        knife->rect.anchoredPosition = at.position;
        knife->rect.rotation = static_cast<float>(at.rotation);
        if (target) knife->SetParent(&target->gameObject(), true);
        if (auto* img = knife->GetComponent<Image>())
            img->sprite = rng && rng->Range(0, 2) == 0 ? halfKnifeSprite1 : halfKnifeSprite2;
    };
    stick(mine, mineAt, enemyImage);
    stick(theirs, theirsAt, playerImage);
    for (Image* picture : {playerImage, enemyImage})
        if (picture) tweens.ShakePosition(&picture->gameObject(), 5, 1.0f, 10);

    // Both sides lose health before either is checked, so striking first gives no advantage. With
    // 45 against 30 health and 10 damage each, the third throw leaves 15 against 0 and the player
    // wins.
    currentPlayerHealth -= enemyDmg;
    currentEnemyHealth -= playerDmg;
    UpdateHP();
    // The casts keep the fraction: 35 of 45 fills about 0.78, where integer division would give 0.
    // The clamp covers health below zero.
    if (playerHealthImg && playerHealth > 0)
        tweens.Fill(&playerHealthImg->gameObject(),
                    std::clamp(static_cast<float>(currentPlayerHealth) / static_cast<float>(playerHealth),
                               0.0f, 1.0f),
                    0.25f);
    if (enemyHealthImg && enemyHealth > 0)
        tweens.Fill(
            &enemyHealthImg->gameObject(),
            std::clamp(static_cast<float>(currentEnemyHealth) / static_cast<float>(enemyHealth), 0.0f, 1.0f),
            0.25f);
    for (GameObject* flash : {playerSliceAnimator, enemySliceAnimator})
        if (flash) {
            flash->SetActive(true);
            // The flash may be destroyed during the second before it is hidden, so the call holds
            // a Ref and tests it instead of keeping a bare pointer.
            Ref<GameObject> weak(flash);
            Invoke(flash == playerSliceAnimator ? "HidePlayerFlash" : "HideEnemyFlash", 1.0f, [weak] {
                if (weak) weak->SetActive(false);
            });
        }

    // A throw that fells both is a loss; so are the last throw's both standing.
    if (currentPlayerHealth <= 0)
        Loose();
    else if (currentEnemyHealth <= 0)
        Win();
    else if (tapsCounter <= 0)
        Loose();
    // Also set after the last throw; Tap still refuses then, because result_ is no longer
    // Fighting.
    canTap = true;
}

// Pays at once, without waiting for the panel to close. Only the stored enemy number moves on, so
// the amount shown and paid still belongs to the beaten enemy. The number stops at the last one:
// with 30 tiers, beating enemy 29 stores 29 again, and that enemy returns.
void ThrowingKnifesManager::Win() {
    result_ = Result::Won;
    Show(closeButton, true);
    HideUI();
    for (GameObject* k : playerKnifes) Show(k, false);
    if (MinionsManager* roster = MinionsManager::Instance)
        SetSprite(enemyImage, roster->DeadMinionSprites, enemyTier_);
    Show(winPanel, true);
    double reward = Reward();
    if (rewardAmountText) rewardAmountText->SetText(Utilities::NiceCurrencyFormat(reward, 2));
    if (GameManager::Instance) GameManager::Instance->AddCoins(reward);
    if (KeyValueStore* store = services().store)
        store->SetInt(kCurrentEnemyKey, std::min(currentEnemy + 1, std::max(RosterSize() - 1, 0)));
    Play(Sounds::MinigameWin);
    Track("Fightround_won");
}

// Pays nothing itself and leaves the stored enemy alone, so the next fight meets the same one. The
// reward shown is the amount before the arrow's multiplier.
void ThrowingKnifesManager::Loose() {
    result_ = Result::Lost;
    Show(closeButton, true);
    MinionsManager* roster = MinionsManager::Instance;
    if (roster) SetSprite(playerImage, roster->DeadMinionSprites, playerTier_);
    // True when one throw felled both: the enemy is shown dead as well, and the player's knives
    // stuck in it are hidden.
    if (currentEnemyHealth <= 0) {
        if (roster) SetSprite(enemyImage, roster->DeadMinionSprites, enemyTier_);
        for (GameObject* k : playerKnifes) Show(k, false);
    }
    for (GameObject* k : enemyKnifes) Show(k, false);
    HideUI();
    Show(loosePanel, true);
    // The dismiss button starts at zero size and grows only after a second, so the video offer is
    // seen first.
    if (looseCoolBtn) {
        looseCoolBtn->rect.scale = {0, 0};
        GameObject* dismiss = looseCoolBtn;
        scene().tweens().Scale(dismiss, {1, 1}, 0.5f).SetDelay(1.0f);
    }
    if (watchBtn) watchBtn->interactable = true;
    if (rewardTxt) rewardTxt->SetText(Utilities::NiceCurrencyFormat(Reward(), 2));
    Play(Sounds::MinigameLoose);
    Track("Fightround_loose");
    if (arrowCollect) arrowCollect->StartRotate();
}

void ThrowingKnifesManager::OnClick_Watch() {
    // A multiplier above zero means a video was already asked for in this fight; it keeps its
    // value until the next OpenPanel, so a second press cannot pick another one.
    if (result_ != Result::Lost || lossPaid_ || videoMultiplier_ > 0) return;
    if (!AdsManager::Instance || !AdsManager::Instance->IsVideoAvailable()) return;
    if (watchBtn) watchBtn->interactable = false;
    // The multiplier the player stopped the arrow at is the one paid.
    if (arrowCollect) {
        arrowCollect->Stop();
        videoMultiplier_ = arrowCollect->multiplier;
    } else {
        videoMultiplier_ = 1;
    }
    Invoke("ShowVideo", 1.0f, [this] { ShowVideo(); });
}

void ThrowingKnifesManager::ShowVideo() {
    if (AdsManager::Instance) AdsManager::Instance->ShowRewardedVideo(VideoType::KnifesMinigame);
}

// Pays only for a lost fight with a chosen multiplier that is not yet paid. A base reward of 300
// with a multiplier of 3 adds 900 coins. Setting lossPaid_ before the coins makes a repeated call
// pay nothing.
void ThrowingKnifesManager::OnVideoWatched() {
    if (result_ != Result::Lost || lossPaid_ || videoMultiplier_ <= 0) {
        Log::Line("ThrowingKnifesManager: a video paid with no lost fight to pay; nothing paid");
        return;
    }
    lossPaid_ = true;
    if (GameManager::Instance) GameManager::Instance->AddCoins(Reward() * videoMultiplier_);
    Show(loosePanel, false);
    // The reward arrives while the video is still on screen: no interstitial on top of it.
    Close(false);
}

void ThrowingKnifesManager::ClosePanel() {
    Close(true);
}

// A second call finds the panel closed and does nothing, so it shows no further interstitial. The
// pending ShowVideo is cancelled so that no video opens after the player has left. With result_ at
// None, a late video pays nothing and the spawner's save no longer counts the fight as unfinished.
void ThrowingKnifesManager::Close(bool interstitial) {
    if (!PanelOpen()) return;
    StopAllCoroutines();
    CancelInvoke("ShowVideo");
    if (playerTransform) scene().tweens().Kill(playerTransform);
    if (enemyTransform) scene().tweens().Kill(enemyTransform);
    if (arrowCollect) arrowCollect->Stop();
    canTap = true;
    result_ = Result::None;
    Show(panel, false);
    if (interstitial && InterstitialsManager::Instance)
        InterstitialsManager::Instance->ShowInterstitialAfterMinigame();
}

// --- the fight boxes ----------------------------------------------------------------------------

bool ThrowingKnifesBoxSpawner::TierDropsBox(int m) {
    // Past tier 3, every third tier matches: 5, 8 and 11 give 6, 9 and 12 after the +1. The test
    // above 4 keeps tier 2 out, whose 3 would also divide evenly.
    return m == 3 || (m + 1 > 4 && (m + 1) % 3 == 0);
}

void ThrowingKnifesBoxSpawner::Start() {
    // The save callback can outlive this component, so it holds a Ref and writes 0 once the
    // spawner is gone. It is registered before the early returns below, so the count is also kept
    // on a first run with nothing stored.
    Ref<ThrowingKnifesBoxSpawner> self = this;
    RewardsOwed::KeepWithSave([self](KeyValueStore& store) {
        ThrowingKnifesBoxSpawner* s = self.Get();
        GameObject* box = s ? s->box_.Get() : nullptr;
        // A tapped box waiting to be destroyed is left out; its fight is already counted as
        // unfinished, and counting both would owe two boxes for one.
        const bool onBoard = box && !box->destroyPending();
        // A fight opened and not fought to its end is owed again too.
        ThrowingKnifesManager* fight = ThrowingKnifesManager::Instance;
        const bool unfinished = fight && fight->FightResult() == ThrowingKnifesManager::Result::Fighting;
        // For example, one box waiting, one on the board and no open fight store 2.
        store.SetInt(kOwedKey, s ? s->boxesOwed_ + (onBoard ? 1 : 0) + (unfinished ? 1 : 0) : 0);
    });
    KeyValueStore* store = services().store;
    if (!store || !store->HasKey(kOwedKey)) return;
    const int stored = store->GetInt(kOwedKey);
    const int owed = std::clamp(stored, 0, kMostOwed);
    if (owed != stored) Log::Write(TypeName(), ": stored \"", kOwedKey, "\" ", stored, " read as ", owed);
    if (owed <= 0) return;
    // Added rather than assigned, so a box that came due before Start ran is not lost.
    boxesOwed_ += owed;
    // After the save has rebuilt the board, on a free cell.
    Invoke("SpawnBox", kDropAfterStartSeconds, [this] { SpawnBox(); });
}

void ThrowingKnifesBoxSpawner::OnNewMinionDiscovered() {
    MinionsManager* roster = MinionsManager::Instance;
    // The tier is read from the roster, so LastUnlockedMinion must already hold the new tier when
    // this is called.
    if (!roster || !TierDropsBox(roster->LastUnlockedMinion)) return;
    ++boxesOwed_;
    SpawnBox();
}

void ThrowingKnifesBoxSpawner::SpawnBox() {
    // A discovery can call this while a retry is pending; dropping that retry keeps a single timer
    // running.
    CancelInvoke("SpawnBox");
    if (boxesOwed_ <= 0) return;
    // Checked before a cell is taken: with a box on the board the next one waits.
    if (!box_) {
        Cell* cell = BoardBox::PickFreeCell();
        GameObject* box = cell ? BoardBox::Place(cell,
                                                 [this](GameObject* parent) -> GameObject* {
                                                     ThrowingKnifesBox* b =
                                                         boxTemplate ? boxTemplate(parent) : nullptr;
                                                     return b ? &b->gameObject() : nullptr;
                                                 })
                               : nullptr;
        // The count falls only once a box really stands on the board. With no free cell, or no box
        // from the template, it stays owed and is tried again.
        if (box) {
            box_ = box;
            --boxesOwed_;
            SetBoxPosition(box);
            Track("Fightround_icon_drop");
        }
    }
    if (boxesOwed_ > 0) Invoke("SpawnBox", kRetrySeconds, [this] { SpawnBox(); });
}

// Sets only the scale and the animation; the cell was chosen by the caller. Tablets get a smaller
// box, 0.8 in the simple version and 0.9 otherwise, and the wiggle plays only outside the simple
// version on other devices.
void ThrowingKnifesBoxSpawner::SetBoxPosition(GameObject* box) {
    if (!box) return;
    bool tablet = BoardBox::OnTablet();
    float scale = SimpleVersion::IsEnabled() ? (tablet ? 0.8f : 1.0f) : (tablet ? 0.9f : 1.0f);
    box->rect.scale = {scale, scale};
    if (!SimpleVersion::IsEnabled() && !tablet)
        if (auto* anim = box->GetComponent<Animator>()) anim->SetTrigger("Wiggle");
}

void ThrowingKnifesBox::OnClick_OpenPanel() {
    // A second tap before the box is really gone would call OpenPanel again and restart the fight.
    if (gameObject().destroyPending()) return;
    if (ThrowingKnifesManager::Instance) ThrowingKnifesManager::Instance->OpenPanel();
    BoardBox::Remove(&gameObject());
}

}  // namespace mf
