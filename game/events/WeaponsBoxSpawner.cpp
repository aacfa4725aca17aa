#include "game/events/WeaponsBoxSpawner.h"

#include "engine/Animator.h"
#include "engine/KeyValueStore.h"
#include "engine/Time.h"
#include "game/board/GameManager.h"
#include "game/board/Map.h"
#include "game/board/MinionsManager.h"
#include "game/core/RewardsOwed.h"
#include "game/events/EventBoxHelpers.h"
#include "game/events/GoldenBoxManager.h"

namespace mf {
namespace {

void PlaceWeaponsBox(GameObject* box) {
    const bool tablet = EventBoxes::OnTablet();
    // Centred on the cell, as every box; the design's scale and wiggle by device.
    box->rect.anchoredPosition = {0, 6};
    float scale = tablet ? 0.8f : 1.0f;
    box->rect.scale = {scale, scale};
    if (!tablet)
        if (auto* anim = box->GetComponent<Animator>()) anim->SetTrigger("Wiggle");
}

}  // namespace

bool WeaponsBoxSpawner::UsedBefore() const {
    KeyValueStore* store = const_cast<WeaponsBoxSpawner*>(this)->services().store;
    return store && store->GetInt(kUsedBeforeKey) == 1;
}

void WeaponsBoxSpawner::Start() {
    KeepBoxOnBoard();
    Invoke("Init", 3, [this] { Init(); });
}

void WeaponsBoxSpawner::KeepBoxOnBoard() {
    Ref<WeaponsBoxSpawner> self = this;
    RewardsOwed::KeepWithSave([self](KeyValueStore& store) {
        WeaponsBoxSpawner* s = self.Get();
        GameObject* box = s ? s->Box() : nullptr;
        int kind = 0;
        if (box) {
            GoldenBoxManager* golden = GoldenBoxManager::Instance;
            // The free box and the video box differ by their name.
            kind = golden && golden->IsGolden(box) ? 2 : box->name == kFreeBoxName ? 0 : 1;
        }
        BoardBox::StoreBox(store, kBoxOnBoardKey, EventBoxes::StoredFormOf(box, kind));
    });
    KeyValueStore* store = services().store;
    if (!store) return;
    std::optional<BoardBox::StoredBox> stored =
        BoardBox::ReadStoredBox(*store, kBoxOnBoardKey, EventBoxes::MostBoxSeconds(), 2, TypeName());
    if (!stored) return;
    const EventBoxTemplate& t = stored->kind == 0 ? freeWeaponsBoxTemplate : videoWeaponsBoxTemplate;
    // A golden box keeps its picture, and its lifetime with it; its count was reset when it dropped.
    auto makeGolden = stored->kind == 2 ? +[](GameObject* o) {
        if (GoldenBoxManager* golden = GoldenBoxManager::Instance) golden->MakeGolden(o);
    }
                                        : nullptr;
    GameObject* o = EventBoxes::PutBack(t, *stored, &PlaceWeaponsBox, makeGolden, TypeName());
    if (!o) return;
    box_ = o;
    waitingForBox_ = true;
    boxDroppedBefore = true;
}

void WeaponsBoxSpawner::Init() {
    GameManager* gm = GameManager::Instance;
    int best = MinionsManager::Instance ? MinionsManager::Instance->LastUnlockedMinion : 0;
    // A box put back from the last run restarts the countdown when it leaves, as a dropped one does.
    if ((best >= 3 || (gm && (gm->TotalGold > 0 || gm->TotalStars > 0))) && !box_) StartTimer();
}

void WeaponsBoxSpawner::StartTimer() {
    CancelInvoke("TryToDrop");
    waitingForBox_ = false;
    timer = boxDroppedBefore ? Frequency : FirstDropTime;
    timerStarted = true;
}

void WeaponsBoxSpawner::FirstDrop() {
    CancelInvoke("TryToDrop");
    waitingForBox_ = false;
    timer = 0;
    timerStarted = true;
}

void WeaponsBoxSpawner::Update() {
    if (EventBoxes::CountDown(timer, timerStarted, time().deltaTime))
        InvokeRepeating("TryToDrop", 0, kRetrySeconds, [this] { TryToDrop(); });
    // A box taken off the board by other means than its removal (a prestige's sweep) lets the
    // countdown start again, as a removal does.
    if (waitingForBox_ && !box_) StartTimer();
}

void WeaponsBoxSpawner::TryToDrop() {
    Map* map = Map::Instance;
    if (!map || !EventBoxes::HasPlaceableCell() || !map->HaveThreeOrLessTheSameMinionsOnMap() || box_ ||
        !EventBoxes::VideoAvailable())
        return;
    if (Drop()) CancelInvoke("TryToDrop");
}

bool WeaponsBoxSpawner::Drop() {
    const bool paid = UsedBefore();
    const EventBoxTemplate& box = paid ? videoWeaponsBoxTemplate : freeWeaponsBoxTemplate;
    GameObject* o = EventBoxes::Drop(box, &PlaceWeaponsBox);
    // No cell takes it after all: the next try comes in 2 s.
    if (!o) return false;
    if (paid && GoldenBoxManager::Instance) GoldenBoxManager::Instance->OnNormalWeaponsDrop(o);
    if (auto* bar = o->GetComponent<DestroyBoxSlider>()) bar->StartTimer();
    box_ = o;
    waitingForBox_ = true;
    boxDroppedBefore = true;
    return true;
}

}  // namespace mf
