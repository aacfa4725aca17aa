#pragma once
#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/GameObject.h"

namespace mf {

// Plays named clips on triggers. Each clip has a length (so "hide after the animation" can wait
// for it) and may have a look: a function that animates the object when the clip starts. The last
// triggers are kept for tests and tools.
class Animator : public Component {
  public:
    struct Clip {
        std::string trigger;
        float length = 0;
        std::function<void(GameObject&)> play;
    };

    // Adds a clip started by `trigger`.
    void AddClip(std::string trigger, float length, std::function<void(GameObject&)> play = {});
    // Starts the clip of a trigger (a trigger without a clip is recorded and does nothing else).
    void SetTrigger(std::string_view trigger);
    // Length of the clip of a trigger, 0 when there is none.
    float ClipLength(std::string_view trigger) const;
    // The trigger set last, or empty.
    const std::string& LastTrigger() const;
    // The last triggers, oldest first (at most kHistory).
    std::vector<std::string> History() const;
    // Game time at which the current clip ends.
    double ClipEndsAt() const { return clipEndsAt_; }

    const char* TypeName() const override { return "Animator"; }
    static constexpr std::size_t kHistory = 8;

  private:
    std::vector<Clip> clips_;
    std::array<std::string, kHistory> history_{};
    std::size_t historyCount_ = 0;
    double clipEndsAt_ = 0;
};

}  // namespace mf
