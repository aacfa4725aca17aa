#pragma once
#include <array>

#include "game/board/SingletonBehaviour.h"

namespace mf {

class ShineEffect;

// Which main-screen button a shine belongs to.
enum class Shine { MinionBtn = 0, UpgradesBtn = 1, DressingRoomBtn = 2, BoxIndicator = 3 };

// Starts and stops the attention shine of the main screen's buttons, each only while its switch is
// on. The upgrades button shines while the weapon-tier upgrade is affordable.
class ShiningManager : public SingletonBehaviour<ShiningManager> {
  public:
    static constexpr std::size_t kCount = 4;
    std::array<ShineEffect*, kCount> shines{};
    std::array<bool, kCount> enabled{};

    void StartShine(Shine which);
    void StopShine(Shine which);
    // Starts or stops, as `on` says (a call that changes nothing costs nothing).
    void SetShine(Shine which, bool on);
    bool Shining(Shine which) const;

    const char* TypeName() const override { return "ShiningManager"; }
};

}  // namespace mf
