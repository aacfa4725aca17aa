#include "game/events/DiscoBombSpawner.h"

#include "engine/KeyValueStore.h"
#include "game/board/GameManager.h"
#include "game/board/MinionsManager.h"
#include "game/core/RewardsOwed.h"
#include "game/events/BoxesSpawner.h"
#include "game/events/EventBoxHelpers.h"

namespace mf {

void DiscoBombSpawner::Awake() {
    Instance = this;
}

void DiscoBombSpawner::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void DiscoBombSpawner::Start() {
    KeepBoxOnBoard();
    Invoke("Init", 4, [this] { Init(); });
}

void DiscoBombSpawner::KeepBoxOnBoard() {
    Ref<DiscoBombSpawner> self = this;
    RewardsOwed::KeepWithSave([self](KeyValueStore& store) {
        DiscoBombSpawner* s = self.Get();
        BoardBox::StoreBox(store, kBoxOnBoardKey, EventBoxes::StoredFormOf(s ? s->Box() : nullptr, 0));
    });
    KeyValueStore* store = services().store;
    if (!store) return;
    std::optional<BoardBox::StoredBox> stored =
        BoardBox::ReadStoredBox(*store, kBoxOnBoardKey, EventBoxes::MostBoxSeconds(), 0, TypeName());
    if (!stored) return;
    if (GameObject* o =
            EventBoxes::PutBack(boxTemplate, *stored, &BoxesSpawner::SetBoxPosition, nullptr, TypeName())) {
        box_ = o;
        waitingForBox_ = true;
    }
}

void DiscoBombSpawner::Init() {
    GameManager* gm = GameManager::Instance;
    int best = MinionsManager::Instance ? MinionsManager::Instance->LastUnlockedMinion : 0;
    // A box put back from the last run restarts the countdown when it leaves, as a dropped one does.
    if ((best >= 3 || (gm && (gm->TotalGold > 0 || gm->TotalStars > 0))) && !box_) StartTimer();
}

void DiscoBombSpawner::StartTimer() {
    if (!Enabled) return;
    CancelInvoke("TryToDrop");
    waitingForBox_ = false;
    timer = Frequency;
    timerStarted = true;
}

void DiscoBombSpawner::Update() {
    if (EventBoxes::CountDown(timer, timerStarted, time().deltaTime))
        InvokeRepeating("TryToDrop", 0, kRetrySeconds, [this] { TryToDrop(); });
    // A box taken off by other means than its removal (a prestige's sweep) restarts the countdown.
    if (waitingForBox_ && !box_) StartTimer();
}

void DiscoBombSpawner::TryToDrop() {
    if (!EventBoxes::HasPlaceableCell() || box_ || !EventBoxes::VideoAvailable()) return;
    GameObject* o = EventBoxes::Drop(boxTemplate, &BoxesSpawner::SetBoxPosition);
    // No cell takes it after all: the next try comes in 2 s.
    if (!o) return;
    CancelInvoke("TryToDrop");
    if (auto* bar = o->GetComponent<DestroyBoxSlider>()) bar->StartTimer();
    box_ = o;
    waitingForBox_ = true;
}

}  // namespace mf
