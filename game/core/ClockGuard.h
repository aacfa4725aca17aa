#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/Clock.h"

namespace mf {

class KeyValueStore;
struct Services;

// The one clock that every wait on the device clock reads (cooldowns, boosts, locks, daily rewards,
// offline time). It stands between the device clock and the game as `services().clock`, so a
// feature reads it as it would read any clock, and:
// - its local time never runs backwards: the highest local time seen is kept (and stored under
//   kHighestKey once a minute of play, at every set-back seen, at pause and quit, and with every
//   wait stored), and while the device clock stands behind it the guarded time runs on from there
//   with the app's own frame time, so a set-back clock neither stretches a running boost nor ends a
//   wait early. While the app is closed there is no such time: at the next start the waits hold
//   at the stored time until the device clock catches up;
// - the hold is bounded: a device clock more than kMaxHoldTicks behind the guarded time is taken as
//   corrected (it was once far ahead), logged, and followed from there on, so a clock once set a
//   year ahead does not freeze the game for ever;
// - a clock moved forward is honoured, as the game has no other clock to trust.
// Each wait adds the second half of the guard itself: its stored end never stands further ahead of
// now than its own length (ClampStoredDeadline below), so nothing is farmed by round trips shorter
// than the bound.
class ClockGuard : public Clock {
  public:
    // The stored highest local time, in the stored date-time form.
    static constexpr const char* kHighestKey = "ClockGuardHighestTime";
    // A wall clock may step back by a hair (a time sync): only more than this counts as set back.
    static constexpr std::int64_t kSlackTicks = kTicksPerSecond;
    // The longest a set-back clock holds the waits: two days, twice the longest wait of the game.
    static constexpr std::int64_t kMaxHoldTicks = 2 * kTicksPerDay;
    // The highest time is stored again once it has moved on by this much, so a kill loses at most
    // this much of it.
    static constexpr std::int64_t kStoreStepTicks = kTicksPerMinute;
    // The most one frame adds to a hold: a frame after a stall counts as this long.
    static constexpr double kMaxFrameSeconds = 1.0;
    // Guards `device`, starting from the highest time stored in `store` (none: the device's now).
    // A stored value that cannot be read, or lies further ahead than the hold bound, is logged and
    // ignored. Both outlive the guard; `store` may be null.
    ClockGuard(const Clock& device, KeyValueStore* store);

    // The guarded moment: the guarded local time less the current offset.
    std::int64_t NowUtcTicks() const override;
    int UtcOffsetMinutes() const override;

    // The device's own local time, unguarded (logs and tests).
    std::int64_t DeviceNowLocalTicks() const;
    // How far the device clock stands behind the guarded time; 0 when it does not.
    std::int64_t HeldTicks() const;
    // One frame of `realSeconds` of the app's own time has run: a hold runs on by it, and the
    // highest time is stored when due (Persist). The app calls it once a frame, after moving the
    // device clock; it allocates nothing once the highest time has been stored once.
    void Frame(double realSeconds);
    // Stores the highest time when it has moved on by kStoreStepTicks since it was last stored, when
    // a set-back (or a hold past the bound) was seen since, and with `force` (pause, quit, a wait
    // stored) whenever it has moved on.
    void Persist(bool force = false);

  private:
    // Reads the device clock, moves the highest time on or holds it; logs and rebases a hold past
    // the bound.
    std::int64_t GuardedLocal() const;

    const Clock& device_;
    KeyValueStore* store_;
    mutable std::int64_t highest_ = 0;
    mutable bool held_ = false;
    mutable bool dirty_ = false;
    std::int64_t stored_ = 0;
};

// The local ticks that waits read: the services' clock (the guard in the game), 0 without one.
std::int64_t GuardedNowTicks(const Services& services);

// Moments kept in the store in the stored date-time form, for the waits that run on while the app
// is closed (a claim cooldown, a video lock, a boost's end). Each logs what it cannot read or has
// to mend, naming `owner`.

// The local ticks stored under `key`; nullopt when the key is absent or its text names no time.
std::optional<std::int64_t> LoadStoredDeadline(const Services& services, std::string_view key,
                                               std::string_view owner);
// Stores local ticks under `key`.
void StoreDeadline(const Services& services, std::string_view key, std::int64_t ticks);
// The wait's half of the guard: a deadline further ahead of `now` than the wait ever sets it
// (`maxLeadTicks`: a clock set back past the hold bound, a damaged store) is brought back to
// now + maxLeadTicks, stored under `key` (unless `key` is empty) and logged; true when it was.
bool ClampStoredDeadline(const Services& services, std::string_view key, std::int64_t& deadline,
                         std::int64_t now, std::int64_t maxLeadTicks, std::string_view owner);
// A stored past moment (a quit time, a start time) that lies ahead of `now` (a clock set back past
// the hold bound, a damaged store) is brought back to now, stored under `key` and logged; true when
// it was.
bool ClampStoredPastMoment(const Services& services, std::string_view key, std::int64_t& moment,
                           std::int64_t now, std::string_view owner);

}  // namespace mf
