/*
 * Runs the pinata bonus: a countdown allows it, repeated taps burst it, two cards reveal the
 * reward, and the payout speeds up the game for a while. Update starts the round once the screen
 * is clear, or in the simple version first places a head box on the board, whose tap leads to the
 * round, through a video when one is available. The plain collect and the doubling video share
 * PayOut, and roundPaid_ limits them to one payment per round. The countdown restarts when the
 * speed-up ends or the head box is lost. Time left on either is saved and resumed in Start.
 */
#include "game/minigames/Pinata.h"

#include <algorithm>

#include "engine/AdNetwork.h"
#include "engine/Audio.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/MusicSource.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "game/ads/AdsManager.h"
#include "game/ads/EventAnalyticsManager.h"
#include "game/ads/VideoButtonsState.h"
#include "game/ads/VideoNotAvailableBadge.h"
#include "game/board/Cell.h"
#include "game/board/GameManager.h"
#include "game/board/SoundManager.h"
#include "game/board/UIManager.h"
#include "game/config/SimpleVersion.h"
#include "game/core/RewardsOwed.h"
#include "game/core/Utilities.h"
#include "game/events/FasterWeaponDrop.h"
#include "game/events/Tickets.h"
#include "game/minigames/BoardBox.h"
#include "game/minigames/PinataHeadBox.h"

namespace mf {
namespace {

void Play(Sounds cue) {
    if (SoundManager::Instance) SoundManager::Instance->PlaySound(cue);
}

void Show(GameObject* o, bool shown) {
    if (o) o->SetActive(shown);
}

void Trigger(Animator* a, std::string_view trigger) {
    if (a) a->SetTrigger(trigger);
}

void Trigger(GameObject* o, std::string_view trigger) {
    if (o) Trigger(o->GetComponent<Animator>(), trigger);
}

// Real seconds a head video may stay off screen before it counts as not watched.
constexpr float kHeadVideoGraceSeconds = 1;

}  // namespace

// --- the countdown ------------------------------------------------------------------------------

void Pinata::Timer::Update() {
    // The check comes before the addition, so the effect fires on the frame after the total
    // reaches timer. effectActivated then holds it to one firing until the countdown is restarted.
    if (effectActivated) return;
    if (timer > currTimer) {
        currTimer += time().deltaTime;
        return;
    }
    effectActivated = true;
    if (pinata) pinata->AllowToStartEffect();
}

// --- the pinata ---------------------------------------------------------------------------------

void Pinata::AllowToStartEffect() {
    allowToStartEffect = true;
}

void Pinata::Start() {
    // The save callback can outlive this component, so it holds a weak reference and writes
    // nothing once the pinata is gone.
    Ref<Pinata> self = this;
    RewardsOwed::KeepWithSave([self](KeyValueStore& store) {
        Pinata* p = self.Get();
        if (!p) return;
        store.SetFloat(kSpeedUpLeftKey, p->isActivated ? std::max(p->timer, 0.0f) : 0.0f);
        std::optional<BoardBox::StoredBox> head;
        GameObject* box = p->spawnedPinataHead.Get();
        auto* behaviour = box && !box->destroyPending() ? box->GetComponent<PinataHeadBox>() : nullptr;
        // A box that is expiring or about to be destroyed isn't recorded, so it doesn't come back
        // after a restart; StoreBox then receives an empty optional.
        if (Cell* cell = behaviour && !behaviour->Expiring() ? BoardBox::CellOf(box) : nullptr)
            head = BoardBox::StoredBox{cell->CellIndex, std::max(behaviour->timer, 0.0f), 0};
        BoardBox::StoreBox(store, kHeadOnBoardKey, head);
    });
    KeyValueStore* store = services().store;
    // The head box waiting on the board when the app went is put back with the time it had left.
    if (std::optional<BoardBox::StoredBox> head =
            store ? BoardBox::ReadStoredBox(*store, kHeadOnBoardKey, PinataHeadBox::kLifetime, 0, TypeName())
                  : std::nullopt)
        if (Cell* cell = BoardBox::CellForStoredBox(*head, TypeName())) PlacePinataHead(cell, head->left);
    // A round gives at most the doubled speed-up: more is a damaged store.
    if (float left = store ? static_cast<float>(ReadStoredSecondsLeft(*store, kSpeedUpLeftKey,
                                                                      kDoubledSpeedUpSeconds, TypeName()))
                           : 0.0f;
        left > 0)
        StartTimeSpeed(left);
}

void Pinata::Update() {
    // Most frames have nothing to do: no pinata waiting, no head box, no video, no speed-up.
    if (!allowToStartEffect && !isActivated && !headPlaced_ && !headVideoPending_) return;
    AdNetwork* ads = services().ads;
    bool adOnScreen = ads && ads->Showing();
    // The pinata waits for a clear screen: no panel, no video.
    if (allowToStartEffect && !adOnScreen &&
        (!UIManager::Instance || UIManager::Instance->AllPanelsClosed())) {
        // Cleared first so that one countdown starts one round. A missing UIManager counts as a
        // clear screen.
        allowToStartEffect = false;
        if (SimpleVersion::IsEnabled())
            DropPinataHead();
        else
            StartEffect();
    }
    // This only tracks the time left for saving; the speed-up itself ends through the EndTimeSpeed
    // call. Unscaled time is used because the game clock runs at a changed rate while the effect
    // is on.
    if (isActivated) timer = std::max(0.0f, timer - time().unscaledDeltaTime);

    // However the head box left (expired, removed by a prestige), the next pinata must come.
    if (headPlaced_ && !spawnedPinataHead) {
        // The regular exits clear headPlaced_ together with the reference, so this catches only
        // other departures and doesn't restart the countdown twice.
        headPlaced_ = false;
        Log::Line("Pinata: the head box left the board unopened; the countdown starts again");
        RestartCountdown();
    }
    // A head video that was not watched to its end: the countdown starts again.
    if (headVideoPending_) {
        if (adOnScreen) {
            headVideoShown_ = true;
            // Idle time is reset while the ad is visible, so the grace covers both the wait before
            // it appears and the gap between its end and the watched callback. In frames of 0.25
            // seconds, four reach exactly 1 and still wait; the fifth gives up.
            headVideoIdle_ = 0;
        } else if ((headVideoIdle_ += time().unscaledDeltaTime) > kHeadVideoGraceSeconds) {
            headVideoPending_ = false;
            Log::Line("Pinata: the head video was not watched; the countdown starts again");
            RestartCountdown();
        }
    }
}

void Pinata::RestartCountdown() {
    if (countdown) countdown->Reset();
}

void Pinata::DropPinataHead() {
    // Drops a retry that is still queued, so a direct call and a waiting one can't both place a
    // box.
    CancelInvoke("DropPinataHead");
    if (!PlacePinataHead(BoardBox::PickFreeCell(), PinataHeadBox::kLifetime))
        // No free cell (or the one picked was taken meanwhile): the pinata waits for one.
        Invoke("DropPinataHead", kDropRetrySeconds, [this] { DropPinataHead(); });
}

bool Pinata::PlacePinataHead(Cell* cell, float seconds) {
    GameObject* box = cell
                          ? BoardBox::Place(cell,
                                            [this](GameObject* parent) -> GameObject* {
                                                PinataHeadBox* head =
                                                    pinataHeadTemplate ? pinataHeadTemplate(parent) : nullptr;
                                                return head ? &head->gameObject() : nullptr;
                                            })
                          : nullptr;
    if (!box) return false;
    spawnedPinataHead = box;
    headPlaced_ = true;
    bool tablet = BoardBox::OnTablet();
    float scale = tablet ? 0.8f : 1.0f;
    box->rect.scale = {scale, scale};
    Trigger(box, "PinataHeadWiggle");
    if (auto* head = box->GetComponent<PinataHeadBox>()) {
        head->pinata = this;
        head->StartTimer();
        // The cap follows StartTimer so a restored box keeps its shorter remaining time. The floor
        // of 0.01 matters because PinataHeadBox::Update returns at once for a timer of 0 or less:
        // a box stored with 0 seconds left would otherwise sit on the board without ever expiring.
        head->timer = std::min(head->timer, std::max(seconds, 0.01f));
    }
    return true;
}

void Pinata::OnPinataHeadExpired() {
    // The box is still shrinking when this is called. Dropping the flag and reference now keeps
    // Update from taking its later destruction for a second loss.
    headPlaced_ = false;
    spawnedPinataHead = nullptr;
    RestartCountdown();
}

void Pinata::RemovePinataHead() {
    Pinata* p = Instance;
    // Without a head box on the board nothing happens, so a countdown already running isn't
    // restarted.
    if (!p || !p->spawnedPinataHead) return;
    BoardBox::Remove(p->spawnedPinataHead.Get());
    p->spawnedPinataHead = nullptr;
    p->headPlaced_ = false;
    p->RestartCountdown();
}

void Pinata::OnClick_PinataHead() {
    headPlaced_ = false;
    spawnedPinataHead = nullptr;
    AdsManager* ads = AdsManager::Instance;
    if (!ads || !ads->IsVideoAvailable()) {
        StartEffect();
        return;
    }
    // From here Update watches the video: either the watched callback starts the round, or the
    // grace time runs out and the countdown starts again.
    headVideoPending_ = true;
    headVideoShown_ = false;
    headVideoIdle_ = 0;
    ads->ShowRewardedVideo(VideoType::PinataHead);
}

void Pinata::OnPinataHeadVideoWatched() {
    headVideoPending_ = false;
    StartEffect();
}

// Rebuilds the whole overlay, because the last round leaves it burst: the image not tappable, the
// captions and finger hidden, the cards showing their faces. The per-round flags and roundCoins_
// are cleared too, so a previous payment doesn't block this one.
void Pinata::StartEffect() {
    Play(Sounds::AchievementUnlocked);
    Show(pinataParent, true);
    Show(backdrop, true);
    if (pinataRoot) {
        pinataRoot->SetActive(true);
        pinataRoot->rect.scale = {1, 1};
    }
    Trigger(pinataAnimator, "Idle");
    Trigger(pinataAnimator, "Start");
    Show(finger, true);
    for (Animator* caption : {pinataCaption, tapCaption})
        if (caption) {
            caption->gameObject().SetActive(true);
            caption->SetTrigger("Start");
        }
    if (pinataImage) pinataImage->raycastTarget = true;

    tapCounter = 0;
    if (pinataImage && !pinataSprites.empty()) pinataImage->sprite = pinataSprites.front();
    Show(collectButton, false);
    Show(closeButton, false);
    Show(watchVideoButton, false);
    Show(explosion ? &explosion->gameObject() : nullptr, false);
    Show(card1, false);
    Show(card2, false);
    Show(tapToContinue, false);
    canTap = true;
    canCloseEffect = false;
    cardsRevealed_ = false;
    roundPaid_ = false;
    roundCoins_ = 0;

    if (SimpleVersion::IsEnabled() && card1AmountText) card1AmountText->gameObject().SetActive(false);
    if (Ads::VideoButtonsState::Instance) Ads::VideoButtonsState::Instance->CheckVideoAvailability();
    Show(coinsCardTitle, false);
    Show(eventCardTitle, false);
    Show(eventCardDescription, false);
}

void Pinata::OnTap_Pinata() {
    if (!canTap) return;
    ++tapCounter;
    // Taps before the last one step through the pictures by tap count: with four sprites, tap 1
    // shows index 1, tap 3 index 3, and tap 5 still index 3.
    if (tapCounter < kTapsToBurst) {
        if (tapCounter == 1 && pinataImage && !pinataSprites.empty())
            pinataImage->sprite = pinataSprites.front();
        Trigger(pinataAnimator, "Stop");
        // A picture list shorter than the taps keeps its last picture.
        if (pinataImage && !pinataSprites.empty())
            pinataImage->sprite = pinataSprites[std::min<std::size_t>(static_cast<std::size_t>(tapCounter),
                                                                      pinataSprites.size() - 1)];
        Show(finger, false);
        Play(Sounds::Clicker);
        if (pinataRoot) {
            Tweens& tweens = scene().tweens();
            // Fast taps arrive before the last pulse has ended; killing it keeps two scale tweens
            // from pulling on the same object.
            tweens.Kill(pinataRoot);
            GameObject* root = pinataRoot;
            tweens.Scale(root, {1.1f, 1.1f}, 0.1f).OnComplete([root] {
                root->scene().tweens().Scale(root, {1, 1}, 0.1f);
            });
        }
        StartConfetti();
        return;
    }
    // The seventh tap bursts it.
    canTap = false;
    if (pinataImage) pinataImage->raycastTarget = false;
    Trigger(pinataAnimator, "SmoothEnd");
    for (Animator* caption : {pinataCaption, tapCaption})
        if (caption) caption->gameObject().SetActive(false);
    Play(Sounds::OnLevelUp);
    if (explosion) {
        explosion->gameObject().SetActive(true);
        explosion->SetTrigger("Start");
    }
    Show(finger, false);
    // Timed from the burst, the cards appear at 0.5 seconds, are revealed at about 2.13, and the
    // buttons follow at about 2.33.
    Invoke("ShowEffectObjects", 0.5f, [this] { ShowEffectObjects(); });
    Invoke("AllowToCloseEffect", 1.5f, [this] { AllowToCloseEffect(); });
}

void Pinata::StartConfetti() {
    if (confettiAnimators.empty()) return;
    Random* rng = services().random;
    std::vector<Animator*> burst;
    for (int i = 0; i < 3; ++i) {
        // The same animator may be drawn more than once, giving fewer than three visible bursts.
        // Without a Random the first three are used, and the modulo wraps the index when the list
        // is shorter.
        int k = rng ? rng->Range(0, static_cast<int>(confettiAnimators.size())) : i;
        Animator* a = confettiAnimators[static_cast<std::size_t>(k) % confettiAnimators.size()];
        if (!a) continue;
        a->gameObject().SetActive(true);
        a->SetTrigger("Start");
        burst.push_back(a);
    }
    std::vector<Ref<GameObject>> hide;
    for (Animator* a : burst) hide.emplace_back(&a->gameObject());
    Invoke("HideConfetti", 0.5f, [hide] {
        for (const Ref<GameObject>& o : hide)
            if (o) o->SetActive(false);
    });
}

void Pinata::HideCards() {
    Show(card1, false);
    Show(card2, false);
    Show(tapToContinue, false);
    Show(backdrop, false);
    Show(watchVideoButton, false);
}

void Pinata::ShowEffectObjects() {
    for (GameObject* card : {card1, card2}) {
        if (!card) continue;
        card->SetActive(true);
        card->rect.scale = {0.9f, 0.9f};
        if (auto* img = card->GetComponent<Image>()) img->sprite = backCardSpr;
        Trigger(card, "Start");
    }
    Show(tapToContinue, true);
    Play(Sounds::SuccesfulPurchase);
    StartCoroutine(CardsRoutine());
}

Routine Pinata::CardsRoutine() {
    co_await WaitForSeconds{1.0f};
    Trigger(card1, "Flip");
    Trigger(card2, "Flip");
    // The faces are swapped in a moment after the flip is triggered, so the backs are still
    // visible as the cards start to turn.
    co_await WaitForSeconds{0.33f};
    if (card1)
        if (auto* img = card1->GetComponent<Image>()) img->sprite = cardCoins;
    if (card2)
        if (auto* img = card2->GetComponent<Image>()) img->sprite = x2TimeSpr;
    co_await WaitForSeconds{0.3f};
    // The amount is fixed when the card shows it: the collect pays what the card says.
    if (SimpleVersion::IsEnabled()) {
        // Only the simple version sets an amount; otherwise roundCoins_ stays 0 and PayOut adds no
        // coins.
        roundCoins_ = GameManager::Instance ? GameManager::Instance->CoinsSec * kCoinsSeconds : 0;
        if (card1AmountText) {
            char text[Utilities::kNiceCurrencyCapacity];
            std::size_t n = Utilities::NiceCurrencyFormat(roundCoins_, 2, text, sizeof text);
            card1AmountText->SetText(std::string_view(text, n));
            card1AmountText->gameObject().SetActive(true);
        }
    }
    Trigger(card1, "Floating");
    Trigger(card2, "Floating");
    Show(coinsCardTitle, true);
    Show(eventCardTitle, true);
    Show(eventCardDescription, true);
    cardsRevealed_ = true;
    co_await WaitForSeconds{0.2f};
    Show(collectButton, true);
    Show(closeButton, true);
    Show(watchVideoButton, true);
    if (Ads::VideoButtonsState::Instance) Ads::VideoButtonsState::Instance->CheckVideoAvailability();
}

void Pinata::PayOut(float speedUpSeconds, int gems) {
    // Set before anything is handed out: both the collect and the watched video check this flag,
    // so whichever comes second pays nothing.
    roundPaid_ = true;
    canCloseEffect = false;
    HideCards();
    Show(collectButton, false);
    Show(closeButton, false);
    StartTimeSpeed(speedUpSeconds);
    GameManager* wallet = GameManager::Instance;
    if (wallet) wallet->AddGems(gems);
    // Gems and speed-up time come from the caller, but the coins are the amount fixed on the card,
    // so a watched video doesn't raise them.
    if (wallet && roundCoins_ > 0) wallet->AddCoins(roundCoins_);
    Play(Sounds::GotGift);
}

void Pinata::OnClick_TapToContinue() {
    if (!canCloseEffect || roundPaid_) return;
    PayOut(kSpeedUpSeconds, kGems);
    Show(pinataParent, false);
    if (eventStartedAnimator) {
        eventStartedAnimator->gameObject().SetActive(true);
        if (!SimpleVersion::IsEnabled()) eventStartedAnimator->SetTrigger("Start");
    }
    HideEventStartedObjectWithDelay();
    if (videoNotAvailableBadge) videoNotAvailableBadge->CloseAnyPanelWithVideoButton();
}

void Pinata::HideEventStartedObjectWithDelay() {
    Invoke("HideEventStartedObject", 3.0f, [this] {
        if (eventStartedAnimator) eventStartedAnimator->gameObject().SetActive(false);
    });
}

void Pinata::OnClick_WatchVideoToDoublePinata() {
    if (roundPaid_ || !cardsRevealed_) return;
    if (AdsManager::Instance) AdsManager::Instance->ShowRewardedVideo(VideoType::DoublePinata);
}

void Pinata::VideoWatched() {
    if (roundPaid_ || !OverlayShown()) {
        Log::Line("Pinata: a doubled reward came with no pinata round to pay; nothing paid");
        return;
    }
    if (videoWatchedEffect) videoWatchedEffect->PlayEffect();
    // Only schedules the hiding: the overlay stays for another second so the flourish can be seen,
    // while the payment below happens at once.
    HideObjectsAfterVideoWatching();
    PayOut(kDoubledSpeedUpSeconds, kDoubledGems);
    if (EventAnalyticsManager::Instance) EventAnalyticsManager::Instance->TrackEvent("rewarded_shown_pinata");
    if (videoNotAvailableBadge) videoNotAvailableBadge->CloseAnyPanelWithVideoButton();
}

void Pinata::HideObjectsAfterVideoWatching() {
    Invoke("HideObjectsAfterVideoWatching", 1.0f, [this] {
        Show(pinataParent, false);
        if (videoWatchedEffect) Show(videoWatchedEffect->panel, false);
    });
}

void Pinata::StartTimeSpeed(float period) {
    scene().time().timeScale = kSpeedUpScale;
    SetMusicPitch(kSpeedUpPitch);
    // The new period replaces what was left instead of adding to it: with 20 seconds remaining, a
    // call with 60 ends 60 seconds from now, not 80. The earlier EndTimeSpeed is cancelled for
    // this, or it would cut the new period short.
    timer = period;
    isActivated = true;
    // Real time: another effect that changes the game speed meanwhile does not move the end.
    CancelInvoke("EndTimeSpeed");
    Invoke(
        "EndTimeSpeed", period, [this] { EndTimeSpeed(); }, true);
}

void Pinata::EndTimeSpeed() {
    CancelInvoke("EndTimeSpeed");
    // The countdown stays stopped after it fires, so restarting it here is what lets the next
    // pinata come after a paid round.
    RestartCountdown();
    isActivated = false;
    timer = 0;
    scene().time().timeScale = 1;
    // Faster drops play the music fast too; it stays so while they run.
    FasterWeaponDrop* faster =
        Tickets::Instance ? Tickets::Instance->gameObject().GetComponent<FasterWeaponDrop>() : nullptr;
    if (!faster || !faster->isActivated) SetMusicPitch(1);
}

void Pinata::SetMusicPitch(float pitch) {
    musicPitch_ = pitch;
    // Through the music's own source, which the other effects that change the pitch share.
    GameObject* music = scene().FindByName(FasterWeaponDrop::kMusicObject);
    if (auto* source = music ? music->GetComponent<MusicSource>() : nullptr)
        source->SetPitch(pitch);
    else if (AudioOutput* audio = services().audio)
        audio->SetMusicPitch(pitch);
}

// --- the doubled-reward flourish and the sparks -------------------------------------------------

void Pinata::VideoWatchedEffect::PlayEffect() {
    if (panel) panel->SetActive(true);
    for (Animator* a : objectsList)
        if (a) {
            a->gameObject().SetActive(true);
            a->SetTrigger("Appear");
        }
}

void Pinata::VideoWatchedEffect::OnClick_CloseEffect() {
    // The doubled reward is paid once, when its video pays; closing only puts the flourish away.
    if (panel) panel->SetActive(false);
    // The overlay goes only after payment, so closing the flourish can't take away a round that is
    // still unpaid.
    if (pinata && pinata->pinataParent && pinata->RoundPaid()) pinata->pinataParent->SetActive(false);
}

void Pinata::ClickEffects::SpawnEffect() {
    if (!clickEffect || !parent) return;
    GameObject* spark = clickEffect(parent);
    if (!spark) return;
    Random* rng = services().random;
    float x = rng ? rng->Range(xMin, xMax) : (xMin + xMax) * 0.5f;
    float y = rng ? rng->Range(yMin, yMax) : (yMin + yMax) * 0.5f;
    spark->rect.anchoredPosition = {x, y};
    scene().tweens().MoveAnchoredY(spark, -350, 1.5f);
    Ref<GameObject> weak(spark);
    // The delay matches the length of the move, and the weak reference covers a spark that was
    // destroyed earlier.
    Invoke("DestroySpark", 1.5f, [weak] {
        if (weak) weak->scene().Destroy(weak.Get());
    });
}

// --- the head box -------------------------------------------------------------------------------

void PinataHeadBox::Update() {
    if (expiring_ || timer <= 0) return;
    timer -= time().deltaTime;
    // Measured against the full lifetime, so a restored box with half its time left starts with a
    // half-filled bar.
    if (progressbar) progressbar->fillAmount = std::clamp(timer / kLifetime, 0.0f, 1.0f);
    if (timer <= 0) Expire();
}

void PinataHeadBox::Expire() {
    // The box takes half a second to go, so taps are turned off first. Its cell is looked up now
    // and held by reference for the later call, which frees it at 0.4 seconds, just before the box
    // is destroyed at 0.5. The pinata is told at once, so its countdown already runs during the
    // shrink.
    expiring_ = true;
    Play(Sounds::BoxOpen);
    if (auto* button = gameObject().GetComponent<Button>()) button->interactable = false;
    for (auto& c : gameObject().components())
        if (auto* img = dynamic_cast<Image*>(c.get())) img->raycastTarget = false;
    scene().tweens().Scale(&gameObject(), {0, 0}, 0.5f);
    Ref<Cell> cell = BoardBox::CellOf(&gameObject());
    Invoke("FreeCell", 0.4f, [cell] { BoardBox::FreeCell(cell.Get()); });
    Invoke("Destroy", 0.5f, [this] { scene().Destroy(&gameObject()); });
    if (pinata) pinata->OnPinataHeadExpired();
}

void PinataHeadBox::OnClick_Unbox() {
    if (expiring_ || gameObject().destroyPending()) return;
    // The pinata is looked up before Remove, since the box's own fields shouldn't be relied on
    // afterwards. A box that was given no pinata falls back to the shared instance.
    Pinata* p = pinata ? pinata : Pinata::Instance;
    BoardBox::Remove(&gameObject());
    if (p) p->OnClick_PinataHead();
}

}  // namespace mf
