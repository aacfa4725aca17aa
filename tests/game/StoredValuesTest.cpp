// Stored timers and counters are range-checked where they are loaded: a damaged value is logged
// and read as the nearest sound one, never as a boost for ever, an overflow or an index off a list.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "engine/KeyValueStore.h"
#include "game/events/BoostedProduction.h"
#include "game/events/BoxesSpawner.h"
#include "game/events/FasterWeaponDrop.h"
#include "game/events/MagnetMerge.h"
#include "game/events/Tickets.h"
#include "game/events/TimedTicketBoost.h"
#include "game/minigames/CardsEventManager.h"
#include "tests/game/GameAppWorld.h"

namespace mf::testing {
namespace {

TEST(StoredValues, BoostTimersAreReadWithinAWeek) {
    const char* keys[] = {MagnetMerge::kTimerKey, FasterWeaponDrop::kTimerKey, BoostedProduction::kTimerKey};
    struct Case {
        float stored;
        bool active;
        double timer;  // seconds left after the start
        const char* log;
    } cases[] = {
        {1e30f, true, TimedTicketBoost::kMaxStoredSeconds, "s a timer is kept; read as 604800"},
        {std::numeric_limits<float>::infinity(), false, 0, "which is no time left"},
        {std::numeric_limits<float>::quiet_NaN(), false, 0, "which is no time left"},
        {-5, false, 0, "holds -5, which is no time left"},
        {44, true, 44, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        GameAppWorld w;
        // Written while the app is not running: its pause would store the timers it runs.
        w.app().Quit();
        for (const char* key : keys) w.app().store().SetFloat(key, c.stored);
        w.app().Restart();
        w.Frames(1);
        nlohmann::json s = w.State();
        for (const nlohmann::json& boost :
             {s["magnet"], s["fasterDrop"], s["ticketsInfo"]["boostedProduction"]}) {
            EXPECT_EQ(boost["active"], c.active) << boost.dump();
            EXPECT_NEAR(boost["timer"].get<double>(), c.timer, 0.1) << boost.dump();
        }
        if (c.log) {
            for (const char* key : keys)
                EXPECT_TRUE(w.Logged(std::string("Save: \"") + key + "\" holds")) << key;
            bool found = false;
            for (const auto& line : Log::Buffered()) found = found || line.find(c.log) != std::string::npos;
            EXPECT_TRUE(found) << c.log;
        }
    }
}

TEST(StoredValues, CountersAreReadWithinTheirRange) {
    GameAppWorld w;
    w.app().Quit();
    KeyValueStore& store = w.app().store();
    store.SetInt(Tickets::kCountKey, 2'000'000'000);
    store.SetInt(CardsEventManager::kCountKey, std::numeric_limits<int>::max());
    store.SetInt(BoxesSpawner::kRoundBoosterNumberKey, -4);
    w.app().Restart();
    w.Frames(1);
    EXPECT_EQ(w.State()["tickets"], Tickets::kMaxStoredTickets);
    EXPECT_TRUE(w.Logged("Tickets: stored balance 2000000000 is more than 1000000"));
    // The next opening counts on from the kept end instead of overflowing.
    ASSERT_NE(CardsEventManager::Instance, nullptr);
    CardsEventManager::Instance->OpenBox();
    EXPECT_EQ(store.GetInt(CardsEventManager::kCountKey), CardsEventManager::kMaxStoredCount + 1);
    // A negative position reads as the first booster of the sequence, which moves it on.
    ASSERT_NE(BoxesSpawner::Instance, nullptr);
    EXPECT_NE(BoxesSpawner::Instance->GetRoundBoosterFromSequence(), nullptr);
    EXPECT_TRUE(w.Logged("Save: \"RoundBoosterNumber\" holds -4, outside 0 to 3; read as 0"));
}

}  // namespace
}  // namespace mf::testing
