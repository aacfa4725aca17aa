#pragma once
#include "engine/Animator.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Sprites.h"
#include "engine/UI.h"

namespace mf::Ads {

// One button that offers a rewarded video, with the parts that show whether a video is ready:
// its picture (colourful or grey), its attention animation, its shine and the button itself. Any
// part may be missing; parts that are gone read null.
struct VideoButton {
    Ref<mf::Image> Image;
    Ref<mf::Animator> Animator;
    Ref<mf::Button> Button;
    Ref<GameObject> Shine;
    SpriteId ColorfulSprite = 0;
    SpriteId GraySprite = 0;
    // A button without a grey picture is tinted instead: its own colour while a video is ready,
    // GrayColor while none is.
    bool tintsGray = false;
    Color ColorfulColor{};
    Color GrayColor{};
};

}  // namespace mf::Ads
