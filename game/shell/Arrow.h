#pragma once
#include <array>

#include "engine/GameObject.h"

namespace mf {

class ArrowCollect;
class Rotator;

// The needle of the multiplier arrow: after every frame's swing it reads the zone it points at
// ("2X", "3X" or "4X", each an angle range of the dial) and gives that multiplier to its
// `ArrowCollect`.
class Arrow : public Component {
  public:
    // One zone of the dial: the needle's angles from `from` to `to` degrees (both included) pay
    // `multiplier`.
    struct Zone {
        float from = 0;
        float to = 0;
        int multiplier = 0;
    };
    static constexpr std::size_t kMaxZones = 8;

    ArrowCollect* collect = nullptr;
    Rotator* rotator = nullptr;

    // Sets the dial's zones (at most kMaxZones; more are ignored).
    void SetZones(const Zone* zones, std::size_t count);
    // The multiplier of the zone holding `degrees`; 0 when none does.
    int MultiplierAt(double degrees) const;
    // Reads the needle's zone now and passes it on (also done after every frame).
    void Refresh();
    std::size_t ZoneCount() const { return zoneCount_; }
    const Zone& ZoneAt(std::size_t i) const { return zones_[i]; }

    void LateUpdate() override;
    const char* TypeName() const override { return "Arrow"; }

  private:
    std::array<Zone, kMaxZones> zones_{};
    std::size_t zoneCount_ = 0;
};

}  // namespace mf
