#include "game/board/CoinsProduce.h"

#include <cstring>

#include "engine/Scene.h"
#include "game/board/SoundManager.h"

namespace mf {

void CoinsProduce::DisplayProduceCoins(std::string_view text) {
    GameObject& o = gameObject();
    Tweens& tweens = scene().tweens();
    tweens.Kill(&o);
    o.rect.anchoredPosition = startOffset;
    if (label) label->color.a = 0;
    std::size_t n = std::min(text.size(), sizeof scratch_ - 1);
    scratch_[0] = '+';
    std::memcpy(scratch_ + 1, text.data(), n);
    if (label) label->SetText(std::string_view(scratch_, n + 1));
    // One tween for the whole flight: twenty pieces pop every two seconds, and a tween each for the
    // rise, the fade in and the fade out tripled the work of every frame in between.
    tweens.Value(&o, 0, 1, kRiseSeconds, [this](float fraction) { Show(fraction); });
    if (SoundManager::Instance) SoundManager::Instance->PlaySound(Sounds::CoinProduce);
}

void CoinsProduce::Show(float fraction) {
    // The rise: 30 units over the whole flight, easing out.
    gameObject().rect.anchoredPosition.y =
        Lerp(startOffset.y, startOffset.y + 30, EaseValue(Ease::OutQuad, fraction));
    if (!label) return;
    // The fade: in over the first third, out over the second, easing out both ways; the last
    // third rises unseen.
    constexpr float kThird = 1.0f / 3.0f;
    if (fraction < kThird) {
        label->color.a = EaseValue(Ease::OutQuad, fraction * 3);
    } else if (fraction < 2 * kThird) {
        label->color.a = Lerp(1, 0, EaseValue(Ease::OutQuad, (fraction - kThird) * 3));
    } else {
        label->color.a = 0;
    }
}

}  // namespace mf
