#pragma once
#include <array>

#include "engine/GameObject.h"
#include "engine/Sprites.h"

namespace mf::Engine {

// The twelve badge backgrounds, cycling with the tier.
class CellNumberColor : public Component {
  public:
    static inline CellNumberColor* Instance = nullptr;
    static constexpr int kColors = 12;
    std::array<SpriteId, kColors> colorSprites{};

    // Badge background of a tier; a tier beyond the roster is a logged error and gives no sprite.
    SpriteId GetSprite(int minionIndex) const;

    void Awake() override;
    void OnDestroy() override;
    const char* TypeName() const override { return "CellNumberColor"; }
};

}  // namespace mf::Engine
