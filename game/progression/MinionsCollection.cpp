/*
 * Opening the album panel clears the new-weapon marker, takes the best tier from the stored value
 * and this run, makes the cards still missing up to that tier, then scrolls the list. A card reads
 * its pictures through its owning ItemsCollection and hands itself to the shared DetailsView,
 * whose arrows go back to the collection for neighbouring cards. What holds this together is
 * lastSpawnedItemIndex: it grows by one with each card appended to normalItems, so a tier number
 * doubles as a position in that list.
 */
#include "game/progression/MinionsCollection.h"

#include <algorithm>
#include <string>

#include "engine/Animator.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Tween.h"
#include "game/board/GameMath.h"
#include "game/board/Minion.h"
#include "game/board/MinionsManager.h"
#include "game/board/SoundManager.h"
#include "game/core/Utilities.h"
#include "game/scene/SceneWidgets.h"

namespace mf::MinionsCollection {
namespace {

void Play(Sounds s) {
    if (SoundManager::Instance) SoundManager::Instance->PlaySound(s);
}

void Trigger(Animator* a, const char* trigger) {
    if (a) a->SetTrigger(trigger);
}

int LastUnlocked() {
    return MinionsManager::Instance ? MinionsManager::Instance->LastUnlockedMinion : 0;
}

}  // namespace

// --- Item -----------------------------------------------------------------------------------------

void Item::Setup(int number) {
    // From here on the card reacts to taps, since OnClick_DetailsView checks this flag.
    unlocked_ = true;
    index_ = number;
    // Tiers count from 0 but the player sees them from 1: tier 0 is card "1".
    if (Number) Number->SetText(std::to_string(number + 1));
    const std::vector<SpriteId>* sprites = collection ? collection->sprites : nullptr;
    // A tier beyond the end of the picture list keeps the picture it has. Only the upper end is
    // checked, so the number must be 0 or more.
    if (Weapon && sprites && number < static_cast<int>(sprites->size()))
        Weapon->sprite = (*sprites)[static_cast<std::size_t>(number)];
    // Kept unformatted because DetailsView::UpdateUI formats it again for its own label.
    baseProduction_ = Engine::GameMath::GetCoinsAmountMinionProduce(number);
    if (CoinsProduce) CoinsProduce->SetText(Utilities::NiceCurrencyFormat(baseProduction_, 2));
}

void Item::OnClick_DetailsView() {
    if (!unlocked_ || !collection || !collection->details) return;
    collection->details->OpenView(*this);
    Play(Sounds::ButtonClick);
}

// --- AutoScroll -----------------------------------------------------------------------------------

float AutoScroll::HeightFor(int index, int tiers) {
    // One row for each step of three cards past the sixth, never past the last full row.
    int k = 0;
    // With 20 tiers and index 10, t runs 6, 9, 12 and k ends at 3, so the height is 2 * 175 = 350.
    // With 11 tiers the step at 12 no longer counts, which leaves k at 2 and the height at 175.
    for (int t = 6;; t += kColumns) {
        if (t < tiers) ++k;
        if (t >= index) break;
    }
    // The first step adds no height, so indexes 0 to 6 stay at the top; the max covers a roster of
    // six tiers or fewer, where k stays 0.
    return kRowHeight * static_cast<float>(std::max(k - 1, 0));
}

void AutoScroll::To(int index) {
    if (!normalRT || index < 0 || index >= tiers) return;
    float y = HeightFor(index, tiers);
    // An earlier scroll may still be running when the album is reopened within its second; it is
    // ended first so that two tweens don't drive the same position.
    scene().tweens().Kill(normalRT);
    scene().tweens().MoveAnchoredY(normalRT, y, 1.0f);
}

// --- DetailsView ----------------------------------------------------------------------------------

void DetailsView::OpenView(Item& card) {
    if (!panel) return;
    if (!panel->activeSelf()) {
        // The arrows reach the best card of any run, and never past the roster's last tier, whatever
        // the stored value says.
        lastMinionEvenReached_ = collection ? collection->HighestReached() : LastUnlocked();
    }
    // Set before UpdateUI, which takes everything it shows from this card. The arrows come through
    // here too, with the panel already open, so they keep the limit read when it was opened.
    item_ = &card;
    panel->SetActive(true);
    const int index = card.GetIndex();
    if (numberText) numberText->SetText(std::to_string(index + 1));
    const std::vector<SpriteId>* sprites = collection ? collection->sprites : nullptr;
    if (weaponImage && sprites && index < static_cast<int>(sprites->size()))
        weaponImage->sprite = (*sprites)[static_cast<std::size_t>(index)];
    const std::vector<std::string>* names = collection ? collection->names : nullptr;
    if (weaponNameText && names && index < static_cast<int>(names->size()))
        weaponNameText->SetText(widgets::Localized(scene(), (*names)[static_cast<std::size_t>(index)]));
    Trigger(smallRaysAnimator, "Forward");
    Trigger(mediumRaysAnimator, "Medium");
    Trigger(bigRaysAnimator, "Forward");
    UpdateUI();
}

void DetailsView::UpdateUI() {
    if (!item_) return;
    const int index = item_->GetIndex();
    if (baseProductionText)
        baseProductionText->SetText(Utilities::NiceCurrencyFormat(item_->GetBaseProduction(), 2));
    // Same limits as the checks in OnClick_Next and OnClick_Previous, so an arrow is hidden
    // exactly where its tap would do nothing.
    if (buttonNext) buttonNext->SetActive(index < lastMinionEvenReached_);
    if (buttonPrevious) buttonPrevious->SetActive(index > 0);
    // What a piece of this tier pays now, as the production tick computes it.
    if (currentProductionText)
        currentProductionText->SetText(Utilities::NiceCurrencyFormat(Minion::ProductionOf(index), 2));
}

void DetailsView::OnClick_Next() {
    if (!item_ || !collection || item_->GetIndex() >= lastMinionEvenReached_) return;
    int next = item_->GetIndex() + 1;
    // A card not made yet is made on the way.
    collection->SpawnItem(next);
    // Null when the card could not be made; the view then stays on the current card.
    if (Item* card = collection->GetItem(next)) OpenView(*card);
}

void DetailsView::OnClick_Previous() {
    if (!item_ || !collection || item_->GetIndex() <= 0) return;
    // No spawn is needed here: cards are made in order, so every lower one already exists.
    if (Item* card = collection->GetItem(item_->GetIndex() - 1)) OpenView(*card);
}

void DetailsView::OnClick_Close() {
    if (!panel || !panel->activeSelf()) return;
    // Once the panel is inactive, the next OpenView reads the best tier afresh.
    panel->SetActive(false);
    item_ = nullptr;
}

// --- ItemsCollection ------------------------------------------------------------------------------

void ItemsCollection::Awake() {
    // The first album keeps Instance; OnDestroy compares before clearing, so removing a second one
    // leaves the first registered.
    if (Instance && Instance != this) {
        Log::Line("ItemsCollection: a second album in the scene; it is left out");
        return;
    }
    Instance = this;
}

void ItemsCollection::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void ItemsCollection::Start() {
    Invoke("Init", kInitSeconds, [this] { Init(); });
}

void ItemsCollection::Init() {
    KeyValueStore* store = services().store;
    int kind = store ? store->GetInt(kKindKey) : 0;
    // 0 counts as no choice made yet, and the card album is then stored as the choice.
    if (kind == 0) {
        if (store) store->SetInt(kKindKey, kCardAlbum);
    } else if (kind != kCardAlbum) {
        // The older five-tab album is not built: its players get the card album, and the stored
        // value stays as it was.
        Log::Write("ItemsCollection: stored album kind ", kind,
                   " is the older album; the card album is shown");
    }
    itemsCollectionType = true;
}

int ItemsCollection::Tiers() const {
    return MinionsManager::Instance ? MinionsManager::Instance->RosterSize() : 0;
}

int ItemsCollection::HighestReached() const {
    KeyValueStore* store = const_cast<ItemsCollection*>(this)->services().store;
    int stored = store ? store->GetInt(kHighestKey) : 0;
    int tiers = Tiers();
    if (stored < 0 || stored >= tiers) {
        Log::Write("ItemsCollection: stored best tier ", stored, " is outside the roster of ", tiers,
                   "; the album keeps to the roster");
        // Only the local copy is corrected, the store is not written. The inner max keeps the
        // upper bound at 0 for an empty roster, as std::clamp needs a high bound that is not below
        // the low one.
        stored = std::clamp(stored, 0, std::max(tiers - 1, 0));
    }
    // With 30 tiers, a stored 12 and a current run at 15 give 15; a stored 40 was already cut to
    // 29 above.
    return std::clamp(std::max(stored, LastUnlocked()), 0, std::max(tiers - 1, 0));
}

void ItemsCollection::OnClick_CollectionPanel() {
    if (!itemsCollectionPanel) return;
    Play(Sounds::OpenPanel);
    itemsCollectionPanel->SetActive(true);
    if (MinionsCollection::Instance) MinionsCollection::Instance->OnOpenPanel();
    // Must come before the count below, because it makes the cards that Filled() counts.
    OnClick_OpenCategory(0);
    // The count is of the cards shown: every tier of the best run, not this run's.
    if (collectedText) collectedText->SetText(std::to_string(Filled()) + "/" + std::to_string(Tiers()));
}

void ItemsCollection::OnClick_Close() {
    if (!PanelOpen()) return;
    if (details) details->OnClick_Close();
    Play(Sounds::ClosePanel);
    itemsCollectionPanel->SetActive(false);
}

void ItemsCollection::OnClick_OpenCategory(int categoryIndex) {
    if (normalPanel) normalPanel->SetActive(false);
    const int h = HighestReached();
    if (categoryIndex == 0) {
        if (normalPanel) normalPanel->SetActive(true);
        SpawnItems(h, Tiers());
    }
    if (autoScroll) autoScroll->To(h);
}

void ItemsCollection::SpawnItems(int latestMinionEvenReached, int categoryLimit) {
    // The limit is a count and the best tier an index, hence the - 1. With 5 cards made and tier 7
    // reached, the loop makes cards 5, 6 and 7.
    const int last = categoryLimit < latestMinionEvenReached ? categoryLimit - 1 : latestMinionEvenReached;
    // If one card can't be made, lastSpawnedItemIndex stays put and SpawnItem turns down the later
    // indexes, so no gap appears; the next opening tries again from the same card.
    for (int i = lastSpawnedItemIndex; i <= last; ++i) SpawnItem(i);
}

void ItemsCollection::SpawnItem(int index) {
    // Each card once, in order.
    if (index != lastSpawnedItemIndex || index >= Tiers() || !itemTemplate || !content) return;
    Item* card = itemTemplate(content);
    if (!card) return;
    // Needed before Setup, which finds the pictures through this pointer.
    card->collection = this;
    normalItems.push_back(card);
    lastSpawnedItemIndex = index + 1;
    card->Setup(index);
    // The list is as tall as its rows.
    int rows = (lastSpawnedItemIndex + AutoScroll::kColumns - 1) / AutoScroll::kColumns;
    // Rows are rounded up: 7 cards give (7 + 2) / 3 = 3 rows, a height of 525.
    content->rect.sizeDelta.y = AutoScroll::kRowHeight * static_cast<float>(rows);
}

Item* ItemsCollection::GetItem(int index) const {
    if (index < 0 || index >= static_cast<int>(normalItems.size())) {
        Log::Write("ItemsCollection::GetItem:: wrong index ", index);
        return nullptr;
    }
    return normalItems[static_cast<std::size_t>(index)];
}

// --- MinionsCollection ----------------------------------------------------------------------------

void MinionsCollection::Awake() {
    if (!Instance) Instance = this;
}

void MinionsCollection::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void MinionsCollection::OnMinionDiscovered() {
    // The name is what OnOpenPanel cancels by, so the two strings must match.
    Invoke("ShowExclamation", kMarkerDelay, [this] {
        if (exclamation) exclamation->SetActive(true);
    });
}

void MinionsCollection::OnOpenPanel() {
    // Without this, an album opened within the 2 s delay would have its marker switched on
    // afterwards, for a weapon the player may already have seen.
    CancelInvoke("ShowExclamation");
    if (exclamation) exclamation->SetActive(false);
}

}  // namespace mf::MinionsCollection
