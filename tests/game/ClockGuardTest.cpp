#include "game/core/ClockGuard.h"

#include <gtest/gtest.h>

#include "engine/DateTime.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/MemoryStore.h"
#include "engine/Services.h"

namespace {

using mf::ClockGuard;
using mf::kTicksPerSecond;

constexpr std::int64_t kHour = 3600 * kTicksPerSecond;
const std::int64_t kStart = mf::TicksFromDateTime(2026, 6, 1, 12).value();

struct Guarded {
    mf::TestClock device{0, 120};
    mf::MemoryStore store;
    Guarded() { device.SetNowLocalTicks(kStart); }
};

TEST(ClockGuardTest, ASetBackClockHoldsUntilItCatchesUpAndAForwardMoveIsHonoured) {
    Guarded g;
    ClockGuard guard(g.device, &g.store);
    EXPECT_EQ(guard.NowLocalTicks(), kStart);
    g.device.Advance(2 * 3600);  // forward: honoured
    EXPECT_EQ(guard.NowLocalTicks(), kStart + 2 * kHour);
    g.device.Advance(-2 * 3600);  // back: held
    EXPECT_EQ(guard.NowLocalTicks(), kStart + 2 * kHour);
    EXPECT_EQ(guard.HeldTicks(), 2 * kHour);
    g.device.Advance(3600);
    EXPECT_EQ(guard.NowLocalTicks(), kStart + 2 * kHour);
    g.device.Advance(3600 + 5);  // caught up: runs again
    EXPECT_EQ(guard.NowLocalTicks(), kStart + 2 * kHour + 5 * kTicksPerSecond);
    EXPECT_EQ(guard.HeldTicks(), 0);
    // The offset passes through; the moment is the guarded local time less it.
    EXPECT_EQ(guard.UtcOffsetMinutes(), 120);
    EXPECT_EQ(guard.NowUtcTicks(), guard.NowLocalTicks() - 120 * mf::kTicksPerMinute);
}

TEST(ClockGuardTest, AClockFarBehindTheHighestTimeIsFollowedAfterTheBound) {
    // The bound is what keeps a clock that was once a year ahead from freezing the game.
    struct Case {
        double back;
        std::int64_t expectedLead;      // guarded now minus device now after the move
        std::int64_t leadAMinuteLater;  // after a further minute back
    } cases[] = {
        {2 * 86400.0, 2 * 24 * kHour, 0},  // exactly the bound: still held, a minute more is past it
        {2 * 86400.0 + 1, 0, 60 * kTicksPerSecond},  // past it: followed, then held from there
        {365 * 86400.0, 0, 60 * kTicksPerSecond},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.back);
        Guarded g;
        ClockGuard guard(g.device, &g.store);
        g.device.Advance(-c.back);
        EXPECT_EQ(guard.NowLocalTicks() - guard.DeviceNowLocalTicks(), c.expectedLead);
        // Once followed, the guard runs from the corrected clock and holds again from there.
        g.device.Advance(-60);
        EXPECT_EQ(guard.NowLocalTicks() - guard.DeviceNowLocalTicks(), c.leadAMinuteLater);
    }
}

TEST(ClockGuardTest, TheHighestTimeOutlivesARestartAndAKill) {
    Guarded g;
    {
        ClockGuard guard(g.device, &g.store);
        g.device.Advance(12 * 3600);
        guard.NowLocalTicks();
        guard.Persist(true);  // pause
    }
    g.device.Advance(-12 * 3600);
    {
        ClockGuard guard(g.device, &g.store);
        EXPECT_EQ(guard.NowLocalTicks(), kStart + 12 * kHour);
        // A kill: the set-back is stored at the next frame, before anything else happens.
        g.device.Advance(12 * 3600 + 600);
        guard.Persist();
        g.device.Advance(-3600);
        guard.NowLocalTicks();
        guard.Persist();
    }
    {
        ClockGuard guard(g.device, &g.store);
        EXPECT_EQ(guard.NowLocalTicks(), kStart + 12 * kHour + 600 * kTicksPerSecond);
    }
}

TEST(ClockGuardTest, TheHighestTimeIsStoredOnceAMinuteAtASetBackAndWithAWait) {
    Guarded g;
    ClockGuard guard(g.device, &g.store);
    mf::Services services;
    services.clock = &guard;
    services.store = &g.store;
    auto stored = [&] { return mf::DecodeStoredDateTime(g.store.GetString(ClockGuard::kHighestKey), 120); };
    auto frames = [&](int n) {
        for (int frame = 0; frame < n; ++frame) {
            g.device.Advance(1.0 / 40);
            guard.Frame(1.0 / 40);
        }
    };
    // The first frame stores it, then once a minute of clock.
    const std::int64_t frame = kTicksPerSecond / 40;
    frames(1);
    EXPECT_EQ(stored(), kStart + frame);
    frames(40 * 60 - 1);
    EXPECT_EQ(stored(), kStart + frame);
    frames(1);
    EXPECT_EQ(stored(), kStart + 60 * kTicksPerSecond + frame);
    // A wait stored is measured from the guarded now, which is stored with it.
    frames(40 * 10);
    mf::StoreDeadline(services, "Wait", guard.NowLocalTicks() + 2 * kHour);
    EXPECT_EQ(stored(), kStart + 70 * kTicksPerSecond + frame);
    // A set-back is stored at the next frame (here: the time it holds at).
    g.device.Advance(-600);
    frames(1);
    EXPECT_EQ(stored(), kStart + 70 * kTicksPerSecond + 2 * frame);
    EXPECT_EQ(guard.HeldTicks(), 600 * kTicksPerSecond);
}

TEST(ClockGuardTest, AHoldRunsOnWithTheAppsOwnTimeSoABoostNeitherStretchesNorEndsEarly) {
    // A ten-minute boost started now; the clock is then set back 1 h 50 min.
    Guarded g;
    ClockGuard guard(g.device, &g.store);
    const std::int64_t boostEnd = kStart + 600 * kTicksPerSecond;
    g.device.Advance(-(3600 + 50 * 60));
    for (int frame = 0; frame < 40 * 600; ++frame) {
        g.device.Advance(1.0 / 40);
        guard.Frame(1.0 / 40);
        if (frame == 40 * 300) {
            EXPECT_EQ(boostEnd - guard.NowLocalTicks(), 300 * kTicksPerSecond - kTicksPerSecond / 40);
        }
    }
    EXPECT_EQ(guard.NowLocalTicks(), boostEnd);
    // Moving the clock forward again only catches up with the guarded time: nothing is gained.
    g.device.Advance(3600 + 50 * 60);
    EXPECT_EQ(guard.NowLocalTicks(), boostEnd);
    EXPECT_EQ(guard.HeldTicks(), 0);
    // A stalled frame adds at most a second to a hold.
    g.device.Advance(-60);
    guard.Frame(30);
    EXPECT_EQ(guard.NowLocalTicks(), boostEnd + kTicksPerSecond);
}

TEST(ClockGuardTest, ADamagedOrFarAheadStoredHighestTimeIsLoggedAndIgnored) {
    const std::string farAhead = mf::EncodeStoredDateTime(kStart + 3 * 24 * kHour, 120);
    for (const std::string& text : {std::string("garbage"), std::string("1e30"), farAhead}) {
        SCOPED_TRACE(text);
        Guarded g;
        g.store.SetString(ClockGuard::kHighestKey, text);
        mf::Log::Drain();
        ClockGuard guard(g.device, &g.store);
        EXPECT_EQ(guard.NowLocalTicks(), kStart);
        EXPECT_FALSE(mf::Log::Drain().empty());
        guard.Persist();
        EXPECT_EQ(mf::DecodeStoredDateTime(g.store.GetString(ClockGuard::kHighestKey), 120), kStart);
    }
}

TEST(ClockGuardTest, AWaitNeverStandsFurtherAheadThanItsLength) {
    Guarded g;
    ClockGuard guard(g.device, &g.store);
    mf::Services services;
    services.clock = &guard;
    services.store = &g.store;
    struct Case {
        std::int64_t lead;
        bool clamped;
    } cases[] = {{2 * kHour, false},
                 {2 * kHour + kTicksPerSecond, false},
                 {2 * kHour + 2 * kTicksPerSecond, true},
                 {3'000'000 * kHour, true},
                 {-kHour, false}};
    for (const Case& c : cases) {
        std::int64_t now = mf::GuardedNowTicks(services);
        std::int64_t deadline = now + c.lead;
        EXPECT_EQ(mf::ClampStoredDeadline(services, "Wait", deadline, now, 2 * kHour, "test"), c.clamped);
        if (c.clamped) {
            EXPECT_EQ(deadline, now + 2 * kHour);
            EXPECT_EQ(mf::LoadStoredDeadline(services, "Wait", "test"), now + 2 * kHour);
        }
    }
    std::int64_t now = mf::GuardedNowTicks(services);
    std::int64_t quit = now + kHour;
    EXPECT_TRUE(mf::ClampStoredPastMoment(services, "Quit", quit, now, "test"));
    EXPECT_EQ(quit, now);
}

}  // namespace
