/*
 * Keeps a first-in, first-out queue of owed crates and lands them on the board one at a time. Load
 * fills the queue from the stored text when the singleton awakes, Add and RaiseLast change it, and
 * Update takes from its front. Start tries to have every save write the queue along with the
 * board. While that is not in place, each change is stored on its own instead, and so is the queue
 * at a pause or quit.
 */
#include "game/events/CratesOwed.h"

#include <charconv>

#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "engine/Services.h"
#include "game/board/CratesManager.h"
#include "game/board/MinionsManager.h"
#include "game/core/RewardsOwed.h"
#include "game/events/EventBoxHelpers.h"

namespace mf {
namespace {

// Without a manager or with an empty roster the top is 0, so a clamp against it gives tier 0 and
// never -1.
int Top() {
    MinionsManager* mm = MinionsManager::Instance;
    return mm && mm->RosterSize() > 0 ? mm->RosterSize() - 1 : 0;
}

}  // namespace

void CratesOwed::AwakeSingleton() {
    Load();
}

// Splits at commas, then each entry at its first colon: "4:A,x:B,9:C" gives tier 4 from A and tier
// 9 from C, and the middle entry is logged and skipped.
void CratesOwed::Load() {
    KeyValueStore* store = services().store;
    if (!store || !store->HasKey(kStoreKey)) return;
    const std::string text = store->GetString(kStoreKey);
    std::string_view rest = text;
    while (!rest.empty()) {
        const std::size_t comma = rest.find(',');
        std::string_view entry = rest.substr(0, comma);
        rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
        if (owed_.size() >= kMostStored) {
            Log::Write("CratesOwed: more than ", kMostStored, " crates stored; the rest is dropped");
            break;
        }
        const std::size_t colon = entry.find(':');
        int tier = -1;
        const std::string_view number = entry.substr(0, colon);
        auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), tier);
        // The number must use up all the text before the colon, so "4x:A" and ":A" are refused as
        // well as an entry without a colon.
        if (ec != std::errc{} || end != number.data() + number.size() || colon == std::string_view::npos) {
            Log::Write("CratesOwed: stored entry '", entry, "' is no crate; it is dropped");
            continue;
        }
        const int kept = tier < 0 ? 0 : (tier > Top() ? Top() : tier);
        if (kept != tier)
            Log::Write("CratesOwed: stored tier ", tier, " is no tier; the crate holds tier ", kept);
        owed_.push_back({kept, std::string(entry.substr(colon + 1))});
    }
}

void CratesOwed::Start() {
    // The callback can be called after this component is gone; the Ref then gives null and nothing
    // is written.
    Ref<CratesOwed> self(this);
    keptWithSave_ = RewardsOwed::KeepWithSave([self](KeyValueStore& store) {
        if (CratesOwed* owed = self.Get()) owed->StoreIn(store);
    });
}

void CratesOwed::Add(int tier, std::string_view source) {
    owed_.push_back({CratesManager::ClampedToRoster(tier), std::string(source)});
    // Without the record of rewards owed nothing else would keep it: stored at once.
    if (!keptWithSave_) StoreNow();
}

// Walks from the back, so the newest crate of the source is raised. A lower tier leaves the crate
// as it is and still returns true, because the source does owe one.
bool CratesOwed::RaiseLast(std::string_view source, int tier) {
    for (auto it = owed_.rbegin(); it != owed_.rend(); ++it) {
        if (it->source != source) continue;
        const int kept = CratesManager::ClampedToRoster(tier);
        if (kept > it->tier) it->tier = kept;
        if (!keptWithSave_) StoreNow();
        return true;
    }
    return false;
}

int CratesOwed::CountOf(std::string_view source) const {
    int n = 0;
    for (const Entry& e : owed_)
        if (e.source == source) ++n;
    return n;
}

// Tiers 2 and 5 from A and B read "2:A,5:B". A source must hold no comma, since Load would split
// it there.
std::string CratesOwed::Text() const {
    std::string text;
    for (const Entry& e : owed_) {
        if (!text.empty()) text += ',';
        text += std::to_string(e.tier);
        text += ':';
        text += e.source;
    }
    return text;
}

void CratesOwed::StoreIn(KeyValueStore& store) const {
    // No key while nothing is owed: a save without crates owed looks as it did before them.
    if (owed_.empty()) {
        if (store.HasKey(kStoreKey)) store.DeleteKey(kStoreKey);
        return;
    }
    store.SetString(kStoreKey, Text());
}

void CratesOwed::StoreNow() {
    if (KeyValueStore* store = services().store) StoreIn(*store);
}

void CratesOwed::Update() {
    if (owed_.empty()) return;
    if (time().timeSinceLevelLoad < kFirstLandingSeconds) return;
    if (!EventBoxes::HasPlaceableCell()) return;
    CratesManager* crates = CratesManager::Instance;
    // The entry leaves the queue only after its crate has spawned; a failed spawn keeps it in
    // front for the next frame, so the order holds.
    if (!crates || !crates->SpawnCrate(owed_.front().tier, true)) return;
    owed_.erase(owed_.begin());
    // With the record the next save writes the list with the board that holds the crate; a kill
    // before it brings the crate back with the older board, never beside it.
    if (!keptWithSave_) StoreNow();
}

void CratesOwed::OnApplicationPause(bool paused) {
    if (paused && !keptWithSave_) StoreNow();
}

void CratesOwed::OnApplicationQuit() {
    if (!keptWithSave_) StoreNow();
}

}  // namespace mf
