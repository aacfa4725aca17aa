#pragma once
#include <cstdint>
#include <optional>

#include "engine/GameObject.h"

namespace mf {

// Remembers when the game was first started ("GameStartedDateTime") and tells whether the first
// day of play is over.
class PlayTime : public Component {
  public:
    static inline PlayTime* Instance = nullptr;
    static constexpr const char* kKey = "GameStartedDateTime";
    // The first start is stored this long after it (game time).
    static constexpr float kStoreAfterSeconds = 6.0f;

    // The first start in local ticks, once known.
    std::optional<std::int64_t> gameStartedDateTime;

    // More than 24 hours have passed since the first start; false while it is not stored yet.
    bool First24HoursOver() const;
    // Stores the current local time as the first start.
    void StoreGameStartedDateTime();

    void Awake() override { Instance = this; }
    void Start() override;
    void OnDestroy() override;
    const char* TypeName() const override { return "PlayTime"; }
};

}  // namespace mf
