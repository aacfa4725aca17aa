/*
 * Times the booster drops and decides which booster comes next. Three seconds after the start Init
 * sets the countdown going for a player who has come far enough; Update runs it down and then
 * calls SpawnBox while allowDropBox is set. SpawnBox collects the boxes that are listed and of use
 * right now and picks one at random. DoSpawn places it on the board; in the simple version the
 * stored sequence may override the pick, and ShowRoundBooster makes an offer of it. A drop leaves
 * the countdown stopped, so the next one needs a call to StartTimer.
 */
#include "game/events/BoxesSpawner.h"

#include <algorithm>

#include "engine/Animator.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "game/board/GameManager.h"
#include "game/board/Map.h"
#include "game/board/MinionsManager.h"
#include "game/config/SimpleVersion.h"
#include "game/core/RewardsOwed.h"
#include "game/core/StoredNumber.h"
#include "game/events/EventBoxHelpers.h"
#include "game/events/MagnetMerge.h"
#include "game/events/RoundBoosterHandler.h"
#include "game/events/RoundBoosterManager.h"

namespace mf {
namespace {

bool HasGoldOrStars() {
    GameManager* gm = GameManager::Instance;
    return gm && (gm->TotalGold > 0 || gm->TotalStars > 0);
}

// 0 without a MinionsManager, which fails the tier test in Init.
int HighestTier() {
    return MinionsManager::Instance ? MinionsManager::Instance->LastUnlockedMinion : 0;
}

}  // namespace

void BoxesSpawner::Awake() {
    Instance = this;
    // SpawnBox adds each of the three kinds at most once, so the candidates never outgrow this.
    availableBoxesList.reserve(3);
    boxTemplates_.reserve(4);
}

void BoxesSpawner::OnDestroy() {
    // Another spawner may have taken over Instance by now; that one must stay registered.
    if (Instance == this) Instance = nullptr;
}

// The stored box has to be back before Init runs, because Init leaves the countdown alone when
// box_ is set. The simple version's boxes join the list three seconds after Init.
void BoxesSpawner::Start() {
    KeepBoxOnBoard();
    Invoke("Init", 3, [this] { Init(); });
    if (SimpleVersion::IsEnabled()) Invoke("AddSimpleVersionBoxes", 6, [this] { AddSimpleVersionBoxes(); });
}

void BoxesSpawner::KeepBoxOnBoard() {
    // The save callback may outlive the spawner, so it holds a Ref and looks the box up at each
    // save. With no spawner, no box or no GameEvent on the box it hands over nullopt.
    Ref<BoxesSpawner> self = this;
    RewardsOwed::KeepWithSave([self](KeyValueStore& store) {
        BoxesSpawner* s = self.Get();
        GameObject* box = s ? s->Box() : nullptr;
        auto* data = box ? box->GetComponent<GameEvent>() : nullptr;
        BoardBox::StoreBox(
            store, kBoxOnBoardKey,
            data ? EventBoxes::StoredFormOf(box, static_cast<int>(data->eventType)) : std::nullopt);
    });
    KeyValueStore* store = services().store;
    if (!store) return;
    std::optional<BoardBox::StoredBox> stored =
        BoardBox::ReadStoredBox(*store, kBoxOnBoardKey, EventBoxes::MostBoxSeconds(),
                                static_cast<int>(EventType::BoogieBomb), TypeName());
    if (!stored) return;
    // A stored kind can be read back and still be no booster: TemplateOf knows only magnet, speed
    // and coins.
    const EventBoxTemplate* t = TemplateOf(static_cast<EventType>(stored->kind));
    if (!t) {
        Log::Write(TypeName(), ": a stored box of kind ", stored->kind, " is no booster box; not put back");
        return;
    }
    if (GameObject* o = EventBoxes::PutBack(*t, *stored, &BoxesSpawner::SetBoxPosition, nullptr, TypeName()))
        box_ = o;
}

// The first countdown needs a tier above 2, or some gold or stars: with LastUnlockedMinion at 2
// and neither of them nothing starts here, at 3 it does.
void BoxesSpawner::Init() {
    // A box put back from the last run restarts the countdown when it leaves, as a dropped one does.
    if ((HighestTier() > 2 || HasGoldOrStars()) && !box_) StartTimer();
    // A weapons box is no booster box: this only makes the list.
    AddBox(EventType::WeaponBox);
}

void BoxesSpawner::AddSimpleVersionBoxes() {
    if (!Contains(EventType::CoinsBox) && CoinsRoundBoosterEnable) AddBox(EventType::CoinsBox);
    if (!Contains(EventType::MagnetBox) && MagnetRoundBoosterEnable) AddBox(EventType::MagnetBox);
    if (!Contains(EventType::SpeedBoostBox) && SpeedRoundBoosterEnable) AddBox(EventType::SpeedBoostBox);
}

void BoxesSpawner::StartTimer() {
    if (SimpleVersion::IsEnabled()) {
        timer = SimpleVersionRoundBoostersFrequency;
    } else {
        Random* rng = services().random;
        // Without a random service the wait is the shortest one.
        timer = rng ? rng->Range(SpawnBoxMinSec, SpawnBoxMaxSec) : SpawnBoxMinSec;
    }
    activated = true;
}

// A retry that SpawnBox left waiting for a candidate is cancelled by its name; otherwise it could
// drop a box in the middle of the new countdown.
void BoxesSpawner::OnUpgradesPrestige() {
    allowDropBox = false;
    CancelInvoke("SpawnBox");
    StartTimer();
}

void BoxesSpawner::Update() {
    if (activated) {
        // Unscaled time, so a changed timeScale does not shorten the wait.
        timer -= time().unscaledDeltaTime;
        if (timer <= 0) {
            allowDropBox = true;
            activated = false;
        }
    }
    // On a full board the flag stays set and the box drops in the first frame that has a cell for
    // it. The simple version only makes an offer and needs no cell.
    if (allowDropBox && (SimpleVersion::IsEnabled() || EventBoxes::HasPlaceableCell())) SpawnBox();
}

void BoxesSpawner::SpawnBox() {
    // Tried again next frame.
    if (!EventBoxes::VideoAvailable()) return;
    // Cleared before the pick so that Update does not come back next frame; a lack of candidates
    // or of a cell sets up its own retry below.
    allowDropBox = false;
    availableBoxesList.clear();
    MagnetMerge* magnet = magnetMerge ? magnetMerge : MagnetMerge::Instance;
    // No magnet box is offered while a magnet merge is already running.
    if (const EventBoxTemplate* m = GetBox(EventType::MagnetBox); m && !(magnet && magnet->isActivated))
        availableBoxesList.push_back(m);
    if (const EventBoxTemplate* c = GetBox(EventType::CoinsBox)) availableBoxesList.push_back(c);
    // Any other timeScale means the game speed is already changed, for example 2 during a
    // speed-up, so the speed box sits out.
    if (time().timeScale == 1 && Contains(EventType::SpeedBoostBox))
        availableBoxesList.push_back(&speedBoostBox);
    if (availableBoxesList.empty()) {
        Invoke("SpawnBox", kRetrySeconds, [this] { SpawnBox(); });
        return;
    }
    Random* rng = services().random;
    // The result is used as an index, so the upper bound must stay exclusive. Without a random
    // service the first candidate wins, in the order magnet, coins, speed.
    int pick = rng ? rng->Range(0, static_cast<int>(availableBoxesList.size())) : 0;
    const EventBoxTemplate* chosen = availableBoxesList[static_cast<std::size_t>(pick)];
    if (SimpleVersion::IsEnabled()) {
        // The sequence goes before the random pick, but is asked only when there is at least one
        // candidate. Once it is through, or has nothing to offer at its step, it gives null and
        // the random pick stands.
        const EventBoxTemplate* fromSequence = GetRoundBoosterFromSequence();
        ShowRoundBooster(fromSequence ? *fromSequence : *chosen);
        return;
    }
    // The drop can fail even though Update found a cell. The retry sets the flag instead of
    // calling SpawnBox, so the board is checked again first.
    if (!DoSpawn(*chosen)) {
        // No cell takes the box after all: the drop is tried again in 2 s.
        Invoke("RetryDrop", kRetrySeconds, [this] { allowDropBox = true; });
    }
}

bool BoxesSpawner::DoSpawn(const EventBoxTemplate& box) {
    GameObject* o = EventBoxes::Drop(box, &BoxesSpawner::SetBoxPosition);
    if (!o) return false;
    if (auto* bar = o->GetComponent<DestroyBoxSlider>()) bar->StartTimer();
    // From here on the save callback stores this box.
    box_ = o;
    return true;
}

// Static, so that Drop and PutBack can both take it as their placing callback; a box put back then
// looks like a freshly dropped one.
void BoxesSpawner::SetBoxPosition(GameObject* box) {
    if (!box) return;
    const bool simple = SimpleVersion::IsEnabled();
    const bool tablet = EventBoxes::OnTablet();
    // Centred on the cell (the positions of the design were drawn for its own cell pictures); the
    // scale and the wiggle follow the design's table.
    box->rect.anchoredPosition = {0, 6};
    float scale = !tablet ? 1.0f : simple ? 0.8f : 0.9f;
    box->rect.scale = {scale, scale};
    if (!simple && !tablet)
        if (auto* anim = box->GetComponent<Animator>()) anim->SetTrigger("Wiggle");
}

// There is nothing to build: the flag only tells an empty list from one that was never made, which
// HasBoxTemplates reports.
void BoxesSpawner::MakeListIfMissing() {
    hasBoxTemplates_ = true;
}

// The pointers lead to the spawner's own members, so a listed box follows later changes to its
// template and is valid only as long as the spawner.
const EventBoxTemplate* BoxesSpawner::TemplateOf(EventType ev) const {
    switch (ev) {
        case EventType::MagnetBox:
            return &magnetBox;
        case EventType::SpeedBoostBox:
            return &speedBoostBox;
        case EventType::CoinsBox:
            return &coinsBox;
        default:
            return nullptr;
    }
}

void BoxesSpawner::AddBox(EventType ev) {
    MakeListIfMissing();
    // A kind added twice has two entries but no better odds, since GetBox stops at the first
    // match.
    if (const EventBoxTemplate* t = TemplateOf(ev)) boxTemplates_.push_back(t);
}

void BoxesSpawner::RemoveBox(EventType ev) {
    MakeListIfMissing();
    // Every entry of the type goes, neighbours included.
    std::erase_if(boxTemplates_, [ev](const EventBoxTemplate* t) { return t->type == ev; });
}

bool BoxesSpawner::Contains(EventType ev) const {
    if (!hasBoxTemplates_) return false;
    return std::any_of(boxTemplates_.begin(), boxTemplates_.end(),
                       [ev](const EventBoxTemplate* t) { return t->type == ev; });
}

const EventBoxTemplate* BoxesSpawner::GetBox(EventType ev) {
    MakeListIfMissing();
    for (const EventBoxTemplate* t : boxTemplates_)
        if (t->type == ev) return t;
    return nullptr;
}

int BoxesSpawner::SequencePosition() const {
    KeyValueStore* store = const_cast<BoxesSpawner*>(this)->services().store;
    // 0 to 2 name the next of the first three boosters, 3 says the three have come; a damaged
    // position (a negative one would never reach the sequence again) is kept within that.
    return store ? ReadStoredCount(*store, kRoundBoosterNumberKey, 0, 3, 0) : 0;
}

// Called with n from 0 to 2, so the stored position ends at 3, where the sequence gives null.
void BoxesSpawner::Advance(int n) {
    if (KeyValueStore* store = services().store) store->SetInt(kRoundBoosterNumberKey, n + 1);
}

// With all three boosters enabled and none running, position 0 gives speed and stores 1, 1 gives
// coins and stores 2, 2 gives magnet and stores 3. A disabled booster's step passes to another
// enabled one where it can.
const EventBoxTemplate* BoxesSpawner::GetRoundBoosterFromSequence() {
    const int n = SequencePosition();
    RoundBoosterHandler* handler = roundBoosterHandler ? roundBoosterHandler : RoundBoosterHandler::Instance;
    MagnetMerge* magnet = magnetMerge ? magnetMerge : MagnetMerge::Instance;
    const bool x10 = handler && handler->CoinsBoosterX10Activated;
    const bool magnetFree = MagnetRoundBoosterEnable && !(magnet && magnet->isActivated);
    // Only boxes returned through this move the sequence on; a plain return leaves the same step
    // for the next drop.
    auto advance = [&](const EventBoxTemplate* box) {
        Advance(n);
        return box;
    };
    switch (n) {
        case 0:
            if (SpeedRoundBoosterEnable) return advance(&speedBoostBox);
            if (!CoinsRoundBoosterEnable) return magnetFree ? advance(&magnetBox) : nullptr;
            return x10 ? &speedBoostBox : advance(&coinsBox);
        case 1:
            // While the x10 coins booster is active the coins step is kept: another box stands in,
            // and coins come up again at this position next time.
            if (CoinsRoundBoosterEnable) return x10 ? &magnetBox : advance(&coinsBox);
            if (magnetFree) return advance(&magnetBox);
            if (!SpeedRoundBoosterEnable) return nullptr;
            return advance(&speedBoostBox);
        case 2:
            if (magnetFree) return advance(&magnetBox);
            if (SpeedRoundBoosterEnable) return advance(&speedBoostBox);
            if (!CoinsRoundBoosterEnable) return nullptr;
            return x10 ? &speedBoostBox : advance(&coinsBox);
        default:
            return nullptr;
    }
}

void BoxesSpawner::ShowRoundBooster(const EventBoxTemplate& box) {
    RoundBoosterManager* offers = RoundBoosterManager::Instance;
    RoundBoosterHandler* h = roundBoosterHandler ? roundBoosterHandler : RoundBoosterHandler::Instance;
    if (!offers || !h) return;
    const float duration = static_cast<float>(SimpleVersionRoundBoostersDuration);
    // SpawnBox leaves the countdown stopped after an offer, so this callback is what brings the
    // next one.
    auto timeOver = [this] { StartTimer(); };
    switch (box.type) {
        case EventType::SpeedBoostBox:
            offers->ShowBooster(
                BoosterType::SpeedUp, kOfferSeconds, duration, "SPEED X2", [h] { h->StartSpeedUp(); },
                [h] { h->StopSpeedUp(); }, timeOver);
            break;
        case EventType::CoinsBox:
            offers->ShowBooster(
                BoosterType::Coins, kOfferSeconds, duration, "COINS", [h] { h->StartCoins(); },
                [h] { h->StopCoins(); }, timeOver);
            break;
        case EventType::MagnetBox:
            offers->ShowBooster(
                BoosterType::Magnet, kOfferSeconds, duration, "MAGNET", [h] { h->StartMagnet(); },
                [h] { h->StopMagnet(); }, timeOver);
            break;
        default:
            break;
    }
}

}  // namespace mf
