/*
 * Records the local time of the first start in the key-value store and measures the first day of
 * play from it. A readable stored time is taken over at startup; otherwise a delayed call stores
 * the current one, and until then the day counts as not over.
 */
#include "game/core/PlayTime.h"

#include "engine/Clock.h"
#include "engine/DateTime.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/Services.h"

namespace mf {

void PlayTime::Start() {
    KeyValueStore* store = services().store;
    Clock* clock = services().clock;
    if (!store || !clock) return;
    if (store->HasKey(kKey)) {
        std::string text = store->GetString(kKey);
        gameStartedDateTime = DecodeStoredDateTime(text, *clock);
        if (gameStartedDateTime) return;
        // An unreadable first start would keep the first day from ever ending; it starts again now.
        Log::Write("PlayTime: stored first start '", std::string_view(text).substr(0, 40),
                   "' is not a date; it is stored again");
    }
    Invoke("StoreGameStartedDateTime", kStoreAfterSeconds, [this] { StoreGameStartedDateTime(); });
}

void PlayTime::StoreGameStartedDateTime() {
    KeyValueStore* store = services().store;
    Clock* clock = services().clock;
    if (!store || !clock) return;
    std::int64_t now = clock->NowLocalTicks();
    store->SetString(kKey, EncodeStoredDateTime(now, *clock));
    gameStartedDateTime = now;
}

bool PlayTime::First24HoursOver() const {
    Clock* clock = services().clock;
    if (!clock || !gameStartedDateTime) return false;
    // Strictly more than a day: a difference of exactly kTicksPerDay is still false. A clock set
    // back before the first start gives a negative difference, so false as well.
    return clock->NowLocalTicks() - *gameStartedDateTime > kTicksPerDay;
}

void PlayTime::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

}  // namespace mf
