#pragma once
#include <cstdint>

#include "engine/GameObject.h"
#include "engine/Sprites.h"

namespace mf {

class Image;
class Label;

// A ticket for each rewarded video, up to 5; the fifth locks the offer for 3 hours. The lock's end
// is stored under "TimeToAllowUserWatchVideoForTicket", so it holds across restarts, and a stored
// end further ahead than 3 hours (a clock moved back past what the clock guard holds) is brought
// back to 3 hours. The count of videos left is stored too ("TicketVideosLeft"), so a restart before
// the lock does not give 5 again.
class TicketForVideo : public Component {
  public:
    static constexpr int TICKETS_LIMIT = 5;
    static constexpr int HOURS_TO_ALLOW_WATCH_AGAIN = 3;
    static constexpr const char* kLockKey = "TimeToAllowUserWatchVideoForTicket";
    // Videos left before the lock, stored at each video (1 to 5; anything else reads as 5).
    static constexpr const char* kLeftKey = "TicketVideosLeft";
    // Seconds after creation before the lock is read.
    static constexpr float kInitDelaySeconds = 0.5f;

    // Videos left before the lock.
    int availableTickets = TICKETS_LIMIT;
    // When the lock ends, in local ticks (0 when none was stored).
    std::int64_t timeToAllowUserWatchVideoForTicket = 0;

    // Scene-set widgets; any of them may be missing.
    GameObject* icon = nullptr;
    // The marker of the videos left, and its count.
    GameObject* ticketsCount = nullptr;
    Label* ticketsCountText = nullptr;
    // The lock's time left.
    Label* timerText = nullptr;
    // The offer's plate: green while videos are left, grey during the lock.
    Image* watchButtonImg = nullptr;
    SpriteId greenSpr = 0;
    SpriteId graySpr = 0;
    // The video button, hidden during the lock.
    GameObject* watchButton = nullptr;

    // Reads the lock from the store (0.5 s after creation).
    void Init();
    // The watch button: a rewarded video for one ticket while videos are left.
    void OnClick_Watch();
    // The video was watched: one ticket on its way; the fifth starts the lock.
    void OnVideoWatched();
    // Seconds until the lock ends (0 when videos are left).
    double SecondsLeft() const;

    void Start() override;
    void Update() override;
    const char* TypeName() const override { return "TicketForVideo"; }

  private:
    std::int64_t NowTicks() const;
    void Unlock();
    // The stored count of videos left, 5 when none (or no readable one) is stored.
    int StoredLeft() const;
    void Lock();
    void ShowCount();
    void ShowTimeLeft(std::int64_t leftTicks);

    std::int64_t shownSeconds_ = -1;
    char text_[32] = {};
};

}  // namespace mf
