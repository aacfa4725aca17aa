#pragma once
#include <cstdint>
#include <vector>

#include "engine/Animator.h"
#include "engine/UI.h"
#include "game/board/SingletonBehaviour.h"

namespace mf {

// The older level holder, kept for its stored level: the save loads it and the crates ask it for
// their scale. Nothing in the game raises it; its own panel and progress counting are not used.
class LevelSystem : public SingletonBehaviour<LevelSystem> {
  public:
    std::int32_t CurrentLevel = 0;
    std::int32_t CurrentProgress = 0;
    std::vector<int> LevelsPoints;
    Image* SliderImg = nullptr;
    Label* LevelText = nullptr;
    Label* ProgressText = nullptr;
    GameObject* LevelUpHUD = nullptr;
    Animator* StarAnimator = nullptr;
    Animator* TitleAnim = nullptr;
    Animator* StarAnim = nullptr;
    Animator* MoreSpaceAnim = nullptr;
    Animator* TapToContAnim = nullptr;
    Label* LevelNumberText = nullptr;
    bool _canClosePanel = false;

    const char* TypeName() const override { return "LevelSystem"; }
};

}  // namespace mf
