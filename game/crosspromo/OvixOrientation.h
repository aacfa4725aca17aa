#pragma once
#include <functional>

#include "engine/GameObject.h"

namespace mf {

// Watches the screen's size on the kit's canvas and tells its listener when the screen turns.
class OvixOrientation : public Component {
  public:
    enum class Orientation { Portrait, Landscape };

    // Sets the listener and takes the current orientation as the last one seen.
    void Init(std::function<void()> listener);
    void Update() override;

    std::function<void()> onOrientationChange;
    Orientation orientation = Orientation::Portrait;
    const char* TypeName() const override { return "OvixOrientation"; }

  private:
    int width_ = 0;
    int height_ = 0;
};

}  // namespace mf
