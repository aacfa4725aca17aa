/*
 * Runs the cards event from the timed box drop to the running bonus. A due box is placed on the
 * board, and its tap opens the panel, shuffles the pictures and stores the opening time. Tapping a
 * card records its reward as owed and starts the reveal coroutine, which ends by showing Nice;
 * Nice then pays the reward, through the owed record when there is one. A card's picture name is
 * the key throughout, for its texts, its colour and its reward. The two timed bonuses count down
 * in Update and are written with each save, so Start can resume them.
 */
#include "game/minigames/CardsEventManager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/AnalyticsSdk.h"
#include "engine/Clock.h"
#include "engine/DateTime.h"
#include "engine/KeyValueStore.h"
#include "engine/Localization.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "game/ads/EventAnalyticsManager.h"
#include "game/board/Cell.h"
#include "game/board/SoundManager.h"
#include "game/core/RewardsOwed.h"

#include "game/core/ClockGuard.h"
#include "game/core/StoredNumber.h"
#include "game/core/Utilities.h"
#include "game/events/RoundBoosterHandler.h"
#include "game/minigames/BoardBox.h"
#include "game/minigames/Card.h"

namespace mf {
namespace {

void Play(Sounds cue) {
    if (SoundManager::Instance) SoundManager::Instance->PlaySound(cue);
}

void Track(std::string_view name) {
    if (EventAnalyticsManager::Instance) EventAnalyticsManager::Instance->TrackEvent(name);
}

// Title and description terms of a kind, and the colour field of its description.
struct Kind {
    std::string_view picture, title, description;
    Color CardsEventManager::*color;
};
// The picture names must match the strings that Grant compares, or a card would show a text and
// give nothing. Colours are member pointers, so the table stays constant while the values come
// from the manager when the text is shown.
constexpr Kind kKinds[] = {
    {"auto merge", "EVENT", "auto merge for 20 mins", &CardsEventManager::magnetColor},
    {"card x2", "BOOSTER", "x2 coins for 20 mins", &CardsEventManager::cardX2Color},
    {"card x10", "BOOSTER", "x10 coins for 5 mins", &CardsEventManager::cardX10Color},
    {"double drop", "EVENT", "double drop chance for 20 mins", &CardsEventManager::doubleDropColor},
    {"power up", "POWER UP", "stronger minion on fight for 20 mins", &CardsEventManager::powerUpColor},
    {"prestige", "EVENT", "free prestige", &CardsEventManager::prestigeColor},
};

// Null for a name outside the table, the empty name included; ShowCardText then shows blank text.
const Kind* FindKind(std::string_view picture) {
    for (const Kind& k : kKinds)
        if (k.picture == picture) return &k;
    return nullptr;
}

// Three columns around the centre: card 4 has 4 % 3 - 1 = 0, so it sits at x 0 in the bottom row,
// and card 5 sits at x 156.
Vec2 LayoutPosition(int i) {
    float x = static_cast<float>(i % 3 - 1) * CardsEventManager::kColumnX;
    return {x, i < 3 ? CardsEventManager::kTopRowY : CardsEventManager::kBottomRowY};
}

// Where each card bobs to: the middle card of a row the other way.
float BobY(int i) {
    // Card 0 moves between 150 and 155, and card 1 between 150 and 145.
    float base = LayoutPosition(i).y;
    return i % 3 == 1 ? base - 5 : base + 5;
}

// "20:00": whole minutes and seconds, into a buffer the label reuses.
void ShowMinutesSeconds(Label* label, int seconds) {
    if (!label) return;
    char text[16];
    // 1200 seconds give 20 and 0, written as "20:00"; 65 give "01:05". Minutes keep two digits, so
    // 100 minutes or more would lose the hundreds.
    int minutes = seconds / 60, rest = seconds % 60;
    int n = 0;
    if (minutes >= 10)
        text[n++] = static_cast<char>('0' + minutes / 10 % 10);
    else
        text[n++] = '0';
    text[n++] = static_cast<char>('0' + minutes % 10);
    text[n++] = ':';
    text[n++] = static_cast<char>('0' + rest / 10);
    text[n++] = static_cast<char>('0' + rest % 10);
    label->SetText(std::string_view(text, static_cast<std::size_t>(n)));
}

}  // namespace

// --- the card face and the box ------------------------------------------------------------------

void Card::ShowText(std::string_view titleTerm, std::string_view descriptionTerm, Color color) {
    // Without a localization service the raw term is shown.
    Localization* l10n = services().localization;
    auto translated = [l10n](std::string_view term) {
        return l10n ? l10n->Localize(term) : std::string(term);
    };
    if (titleText) {
        titleText->SetText(translated(titleTerm));
        titleText->gameObject().SetActive(true);
    }
    if (descriptionText) {
        descriptionText->SetText(translated(descriptionTerm));
        descriptionText->color = color;
        descriptionText->gameObject().SetActive(true);
    }
}

void Card::HideText() {
    if (titleText) titleText->gameObject().SetActive(false);
    if (descriptionText) descriptionText->gameObject().SetActive(false);
}

void CardBox::OnClick_Open() {
    // The box stays alive until the end of the frame, so a second tap in that frame must not open
    // the panel and count an opening again.
    if (gameObject().destroyPending()) return;
    // The panel opens before the box goes, so CheckNextCard finds one or the other and does not
    // schedule a second box in between.
    if (CardsEventManager::Instance) CardsEventManager::Instance->OpenBox();
    BoardBox::Remove(&gameObject());
}

// --- the manager --------------------------------------------------------------------------------

void CardsEventManager::Start() {
    // Registers this manager as the one that pays card rewards, which reach it through Deliver.
    if (RewardsOwed::Instance) RewardsOwed::Instance->SetDelivererOf(this);
    // The save hook holds a Ref instead of a bare this, so a save made after the manager is gone
    // writes nothing.
    Ref<CardsEventManager> self = this;
    RewardsOwed::KeepWithSave([self](KeyValueStore& store) {
        if (CardsEventManager* c = self.Get()) c->StoreLeft(store);
    });
    if (KeyValueStore* store = services().store) {
        // A card gives at most kBonusSeconds: more is a damaged store.
        auto left = [&](const char* key) {
            return static_cast<float>(ReadStoredSecondsLeft(*store, key, kBonusSeconds, TypeName()));
        };
        // A stored 0 means the bonus was not running, so its indicator stays off.
        if (float s = left(kDoubleDropLeftKey); s > 0) StartDoubleDrop(s);
        if (float s = left(kPowerUpLeftKey); s > 0) StartPowerUp(s);
        // The stored flag is left in place here; UseFreePrestige deletes it when the prestige is
        // spent.
        if (store->HasKey(kFreePrestigeKey)) {
            if (store->GetInt(kFreePrestigeKey) == 1)
                MakePrestigeFree();
            else
                Log::Write("CardsEventManager: the stored free prestige is damaged, left out");
        }
    }
    if (enabled) CheckNextCard();
}

// A day may have passed in the background, so the return checks again; going into the background
// does nothing.
void CardsEventManager::OnApplicationPause(bool paused) {
    if (!paused && enabled) CheckNextCard();
}

// Set when a drop is requested and cleared when the panel opens, so it covers both the wait for a
// free cell and the time the box lies on the board.
void CardsEventManager::SetStoredBoxDue(bool due) {
    if (KeyValueStore* store = services().store) store->SetInt(kBoxDueKey, due ? 1 : 0);
}

void CardsEventManager::CheckNextCard() {
    KeyValueStore* store = services().store;
    Clock* clock = services().clock;
    if (!enabled || !store || !clock) return;
    // One box at a time: on the board, on its way or in the open panel.
    if (BoxOnBoard() || DropPending() || PanelOpen()) return;
    // A box dropped but not opened is due whatever the stored time says, so the time is read only
    // without that flag. With neither stored, nothing is scheduled: the first box has to come from
    // a direct SpawnCardBox call.
    bool due = store->GetInt(kBoxDueKey) == 1;
    std::string stored = store->GetString(kTimeKey);
    if (!due && !stored.empty()) {
        std::optional<std::int64_t> opened = DecodeStoredDateTime(stored, *clock);
        std::int64_t now = clock->NowLocalTicks();
        if (!opened) {
            Log::Write("CardsEventManager: the stored ", kTimeKey, " \"", stored,
                       "\" is unreadable; counted as never opened");
        } else if (std::int64_t last = *opened;
                   ClampStoredPastMoment(services(), kTimeKey, last, now, "CardsEventManager")) {
            // The clock was set back past the last opening (further than the clock guard holds):
            // the next box counts from now.
        } else {
            // 24 * 60 = 1440 minutes in ticks; a gap of exactly 24 hours already counts.
            due = now - *opened >= kHoursBetweenBoxes * 60 * kTicksPerMinute;
        }
    }
    // DropPending looks for this invoke name, so it must stay the same here and in TrySpawn's
    // retry.
    if (due) Invoke("SpawnCardBox", kRetrySeconds, [this] { SpawnCardBox(); });
}

void CardsEventManager::SpawnCardBox() {
    if (!enabled) return;
    if (BoxOnBoard() || PanelOpen()) return;
    // Stored before a cell is sought, so quitting while the board is full does not lose the box.
    SetStoredBoxDue(true);
    TrySpawn();
}

void CardsEventManager::TrySpawn() {
    // A direct call can arrive while a drop is already scheduled; cancelling that one keeps a
    // second box from following.
    CancelInvoke("SpawnCardBox");
    Cell* cell = BoardBox::PickFreeCell();
    GameObject* box = cell ? BoardBox::Place(cell,
                                             [this](GameObject* parent) -> GameObject* {
                                                 CardBox* b = cardTemplate ? cardTemplate(parent) : nullptr;
                                                 return b ? &b->gameObject() : nullptr;
                                             })
                           : nullptr;
    if (!box) {
        // The retry returns to TrySpawn because the due flag is already stored, and keeps the
        // SpawnCardBox name so that DropPending still reports it.
        Invoke("SpawnCardBox", kRetrySeconds, [this] { TrySpawn(); });
        return;
    }
    box_ = box;
    box->rect.scale = {1, 1};
    Track("cardEvents_drop_box");
}

// Undoes what the last reveal left behind: the picked card enlarged and moved to the middle, the
// others shrunk to nothing and half transparent.
void CardsEventManager::ResetCards() {
    for (int i = 0; i < kCards; ++i) {
        Card* card = cardImages[static_cast<std::size_t>(i)];
        if (!card) continue;
        GameObject& o = card->gameObject();
        // Tweens are killed before the values are set, or a running one would overwrite them on
        // its next step.
        scene().tweens().Kill(&o);
        o.SetActive(true);
        o.rect.scale = {1, 1};
        o.rect.anchoredPosition = LayoutPosition(i);
        o.rect.sizeDelta = {kCardWidth, kCardHeight};
        if (card->image) {
            card->image->sprite = backCardSpr;
            card->image->color = Color{1, 1, 1, 1};
        }
        card->HideText();
    }
}

void CardsEventManager::OpenBox() {
    // A reveal still running from an earlier opening would turn cards and show Nice in this one.
    if (reveal_) StopCoroutine(reveal_);
    reveal_ = {};
    ResetCards();
    if (panel) panel->SetActive(true);
    if (niceBtn) niceBtn->SetActive(false);
    Play(Sounds::NewMinionDiscovered);
    canOpenCard = true;
    tapped_ = -1;
    if (chooseACardLabel) chooseACardLabel->SetActive(true);
    // The order is fixed before the tap: card i shows and gives entry i, so shuffling later would
    // change the reward behind a card.
    if (Random* rng = services().random) Utilities::Shuffle(cardSprites, *rng);
    SetStoredBoxDue(false);
    KeyValueStore* store = services().store;
    // The 24 hours count from this moment, not from the drop or from Nice.
    if (store && services().clock)
        store->SetString(kTimeKey,
                         EncodeStoredDateTime(services().clock->NowLocalTicks(), *services().clock));
    StartBobbing();
    // The stored count is capped at kMaxStoredCount, so adding 1 cannot overflow; a missing store
    // counts as the first opening.
    int count = (store ? ReadStoredCount(*store, kCountKey, 0, kMaxStoredCount, 0) : 0) + 1;
    if (store) store->SetInt(kCountKey, count);
    if (AnalyticsSdk* sdk = services().appEvents) {
        sdk->Track("card_event", {{"count", static_cast<std::int64_t>(count)}});
        sdk->Track("cardEvents_open_panel", {{"count", std::to_string(count)}});
    }
}

// Each card swings endlessly between its layout place and BobY, one second each way. The tweens
// belong to the card objects, which is how StopBobbing finds them.
void CardsEventManager::StartBobbing() {
    for (int i = 0; i < kCards; ++i) {
        Card* card = cardImages[static_cast<std::size_t>(i)];
        if (!card) continue;
        scene()
            .tweens()
            .MoveAnchoredY(&card->gameObject(), BobY(i), 1.0f)
            .SetEase(Ease::InOutSine)
            .SetLoops(-1, true);
    }
}

void CardsEventManager::StopBobbing() {
    for (Card* card : cardImages)
        if (card) scene().tweens().Kill(&card->gameObject());
}

void CardsEventManager::OnClick_Card(int cardIndex) {
    // canOpenCard lets one tap through per opening; OpenBox sets it again.
    if (!canOpenCard || !PanelOpen() || cardIndex < 0 || cardIndex >= kCards) return;
    canOpenCard = false;
    if (chooseACardLabel) chooseACardLabel->SetActive(false);
    currentCard = cardIndex;
    tapped_ = cardIndex;
    // Bobbing ends before the reveal, whose tweens run on the same cards and would otherwise
    // compete with it for the picked card's position.
    StopBobbing();
    Play(Sounds::GotGift);
    if (EventAnalyticsManager::Instance) {
        std::string name = "cardEvents_tap_on_card_";
        name += std::to_string(cardIndex);
        EventAnalyticsManager::Instance->TrackEvent(name);
    }
    // Picked is earned: a kill while the card turns over (or before "Nice") gives it at the next start.
    if (RewardsOwed* owed = RewardsOwed::Instance) {
        std::string kind(CardKind(cardIndex));
        // The x10 booster has its own shorter time. The free prestige has no duration, so 1 stands
        // as its amount.
        const double seconds = kind == "card x10"   ? RoundBoosterHandler::kCardCoinsX10Seconds
                               : kind == "prestige" ? 1.0
                                                    : kBonusSeconds;
        // A card without a picture name is not recorded. The id 0 then sends OnClick_Nice to
        // Grant, which logs it.
        cardOwedId_ = kind.empty() ? 0 : owed->Grant(kRewardSource, {RewardKind::Boost, seconds, 0, kind});
    }
    reveal_ = StartCoroutine(Reveal(cardIndex));
}

// Reached from OnClick_Nice through the owed record, or for a card picked before a restart, so it
// relies on the reward's own data and not on tapped_ or the shuffled pictures.
void CardsEventManager::Deliver(const Reward& reward) {
    Grant(reward.what);
}

// Empty when the index is out of range, the picture list is too short or no registry is set;
// callers treat that as an unknown kind.
std::string_view CardsEventManager::CardKind(int i) const {
    if (i < 0 || static_cast<std::size_t>(i) >= cardSprites.size() || !sprites) return {};
    return sprites->Name(cardSprites[static_cast<std::size_t>(i)]);
}

void CardsEventManager::ShowCardText(int i) {
    Card* card = cardImages[static_cast<std::size_t>(i)];
    if (!card) return;
    // An unknown kind gets empty, fully transparent text, which also replaces what the card showed
    // in an earlier opening.
    if (const Kind* k = FindKind(CardKind(i)))
        card->ShowText(k->title, k->description, this->*(k->color));
    else
        card->ShowText("", "", Color{0, 0, 0, 0});
}

// Each wait equals the length of the tweens started just before it, so a step begins when the last
// one has ended. The whole reveal takes 3.5 seconds: five waits of 0.5, two of 0.25 and a last
// 0.5. Changing a tween's length means changing its wait too.
Routine CardsEventManager::Reveal(int i) {
    Tweens& tweens = scene().tweens();
    auto object = [this](int k) -> GameObject* {
        Card* c = cardImages[static_cast<std::size_t>(k)];
        return c ? &c->gameObject() : nullptr;
    };
    // A card turns by narrowing to width 0 and widening again. The start width is read at the
    // call, so the tween continues from the card's current size.
    auto width = [&tweens](GameObject* o, float to) {
        if (!o) return;
        float from = o->rect.sizeDelta.x;
        tweens.Value(o, from, to, 0.5f, [o](float w) { o->rect.sizeDelta.x = w; });
    };
    auto face = [this](int k, float alpha) {
        Card* c = cardImages[static_cast<std::size_t>(k)];
        if (!c || !c->image) return;
        // A picture list shorter than the cards leaves the missing ones face down.
        if (static_cast<std::size_t>(k) < cardSprites.size())
            c->image->sprite = cardSprites[static_cast<std::size_t>(k)];
        c->image->color = Color{1, 1, 1, alpha};
    };
    width(object(i), 0);
    co_await WaitForSeconds{0.5f};
    // The picture is swapped at width 0, where the change cannot be seen.
    face(i, 1);
    width(object(i), kCardWidth);
    co_await WaitForSeconds{0.5f};
    ShowCardText(i);
    for (int k = 0; k < kCards; ++k)
        if (k != i) width(object(k), 0);
    co_await WaitForSeconds{0.5f};
    for (int k = 0; k < kCards; ++k)
        if (k != i) {
            // The cards not picked turn over at half opacity, so the picked one stands out.
            face(k, 0.5f);
            width(object(k), kCardWidth);
        }
    co_await WaitForSeconds{0.5f};
    for (int k = 0; k < kCards; ++k)
        if (k != i) ShowCardText(k);
    co_await WaitForSeconds{0.5f};
    // A short swell to 1.25 before the cards shrink away; the picked card is left out and stays
    // for the final move.
    for (int k = 0; k < kCards; ++k)
        if (GameObject* o = object(k); o && k != i) tweens.Scale(o, {1.25f, 1.25f}, 0.25f);
    co_await WaitForSeconds{0.25f};
    for (int k = 0; k < kCards; ++k)
        if (GameObject* o = object(k); o && k != i) tweens.Scale(o, {0, 0}, 0.25f);
    co_await WaitForSeconds{0.25f};
    if (GameObject* o = object(i)) {
        tweens.MoveAnchored(o, {0, 185}, 0.5f);
        tweens.Scale(o, {1.5f, 1.5f}, 0.5f);
    }
    co_await WaitForSeconds{0.5f};
    if (niceBtn) niceBtn->SetActive(true);
    // Cleared at the end so that OpenBox does not try to stop a finished coroutine.
    reveal_ = {};
}

void CardsEventManager::OnClick_Nice() {
    // NiceShown also proves that niceBtn is set, so the next line can use it. Hiding the button
    // first makes a second tap return here, and the reward is paid once.
    if (!NiceShown() || tapped_ < 0) return;
    niceBtn->SetActive(false);
    // Just one of the two paths pays. The record's path leads back to Grant through Deliver; the
    // direct call serves a scene without a record or a card that was not recorded.
    if (cardOwedId_ > 0 && RewardsOwed::Instance)
        RewardsOwed::Instance->Deliver(cardOwedId_);
    else
        Grant(CardKind(tapped_));
    cardOwedId_ = 0;
    Play(Sounds::ClosePanel);
    if (panel) panel->SetActive(false);
}

void CardsEventManager::Grant(std::string_view kind) {
    // The scene's own handler wins over the shared instance. With neither, the booster cards start
    // nothing, though the event is still tracked.
    RoundBoosterHandler* boosters = roundBoosterHandler ? roundBoosterHandler : RoundBoosterHandler::Instance;
    if (kind == "auto merge") {
        if (boosters) boosters->StartMagnetFromCardEvent();
        Track("cardEvents_auto_merge");
    } else if (kind == "card x2") {
        if (boosters) boosters->StartCoinsX2FromCardEvent();
        Track("cardEvents_card_x2");
    } else if (kind == "card x10") {
        if (boosters) boosters->StartCoinsX10FromCardEvent();
        Track("cardEvents_card_x10");
    } else if (kind == "double drop") {
        StartDoubleDrop(kBonusSeconds);
        Track("cardEvents_double_drop_chance");
    } else if (kind == "power up") {
        StartPowerUp(kBonusSeconds);
        Track("cardEvents_power_up");
    } else if (kind == "prestige") {
        MakePrestigeFree();
        // Stored here and not in MakePrestigeFree, because Start calls that one for a flag that is
        // already stored.
        if (KeyValueStore* store = services().store) store->SetInt(kFreePrestigeKey, 1);
        Track("cardEvents_free_prestige");
    } else {
        Log::Write("CardsEventManager: the card \"", kind, "\" gives nothing");
    }
}

// Sets the time instead of adding to it: a new card with 300 seconds still running gives 1200, not
// 1500. Start passes the saved rest through the same method.
void CardsEventManager::StartDoubleDrop(float seconds) {
    if (doubleDropIndicator) doubleDropIndicator->SetActive(true);
    secondChanceActivated = true;
    secondChanceTimer = seconds;
    // Unscaled time keeps the bonus at real length when the game's time scale changes.
    doubleDropEnd_ = time().unscaledTime + seconds;
    // -1 matches no shown second, so the next Update writes the label even if the number is the
    // same as before.
    shownDoubleDrop_ = -1;
}

void CardsEventManager::StartPowerUp(float seconds) {
    strongerMinionTimer = seconds;
    powerUpEnd_ = time().unscaledTime + seconds;
    strongerMinionActivated = true;
    shownPowerUp_ = -1;
    if (strongerMinionIndicator) strongerMinionIndicator->SetActive(true);
}

void CardsEventManager::StoreLeft(KeyValueStore& store) const {
    // An inactive bonus is written as 0, which replaces an older rest and keeps Start from
    // resuming it.
    store.SetFloat(kDoubleDropLeftKey, secondChanceActivated ? std::max(secondChanceTimer, 0.0f) : 0.0f);
    store.SetFloat(kPowerUpLeftKey, strongerMinionActivated ? std::max(strongerMinionTimer, 0.0f) : 0.0f);
}

void CardsEventManager::MakePrestigeFree() {
    isPrestigeFree = true;
    if (prestigeVideoText) {
        // The caption is kept only the first time. A second call while the prestige is already
        // free would otherwise save "FREE" as the text to restore.
        if (captionBefore_.empty()) captionBefore_ = prestigeVideoText->text;
        Localization* l10n = services().localization;
        prestigeVideoText->SetText(l10n ? l10n->Localize("FREE") : std::string("FREE"));
    }
}

bool CardsEventManager::UseFreePrestige() {
    if (!isPrestigeFree) return false;
    isPrestigeFree = false;
    // Without this the next start would make the prestige free again.
    if (KeyValueStore* store = services().store) store->DeleteKey(kFreePrestigeKey);
    if (prestigeVideoText && !captionBefore_.empty()) prestigeVideoText->SetText(captionBefore_);
    // Emptied so that the next free prestige captures the caption afresh.
    captionBefore_.clear();
    Log::Line("CardsEventManager: the free prestige is used");
    return true;
}

bool CardsEventManager::CanDropDouble() const {
    if (!enabled || !secondChanceActivated) return false;
    Random* rng = services().random;
    // Each call makes a new draw, so asking twice for one crate can give two answers. Without a
    // random source there is no double drop.
    return rng && rng->Range(0, 100) < 50;
}

bool CardsEventManager::CountDown(float& left, double end, Label* text, int& shownSeconds) {
    // Computed from the fixed end time and held at 0, so a long frame cannot make it negative.
    left = static_cast<float>(std::max(0.0, end - time().unscaledTime));
    // Rounded up: 1199.6 seconds left show as "20:00" and 0.2 as "00:01", so "00:00" appears only
    // when the bonus is over. The label is rewritten only when this whole second changes.
    int seconds = static_cast<int>(std::ceil(left));
    if (seconds != shownSeconds) {
        shownSeconds = seconds;
        ShowMinutesSeconds(text, seconds);
    }
    return left > 0;
}

void CardsEventManager::Update() {
    if (!secondChanceActivated && !strongerMinionActivated) return;
    // CountDown runs only for an active bonus, and its false result switches the flag and the
    // indicator off in the same frame. The two bonuses are handled apart, so one can end while the
    // other goes on.
    if (secondChanceActivated &&
        !CountDown(secondChanceTimer, doubleDropEnd_, doubleDropTimerText, shownDoubleDrop_)) {
        secondChanceActivated = false;
        if (doubleDropIndicator) doubleDropIndicator->SetActive(false);
    }
    if (strongerMinionActivated &&
        !CountDown(strongerMinionTimer, powerUpEnd_, strongerMinionTimerText, shownPowerUp_)) {
        strongerMinionActivated = false;
        if (strongerMinionIndicator) strongerMinionIndicator->SetActive(false);
    }
}

}  // namespace mf
