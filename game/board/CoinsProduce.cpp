/*
 * Restarts a cell's floating income text from its start offset on each call, cutting off a run
 * still in progress.
 */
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
    tweens.Fade(&o, 1, 0.5f);
    // One of the 40 bytes goes to the plus sign, so text past 39 bytes is cut.
    std::size_t n = std::min(text.size(), sizeof scratch_ - 1);
    scratch_[0] = '+';
    std::memcpy(scratch_ + 1, text.data(), n);
    if (label) label->SetText(std::string_view(scratch_, n + 1));
    tweens.MoveAnchoredY(&o, startOffset.y + 30, 1.5f);
    tweens.Fade(&o, 0, 0.5f).SetDelay(0.5f);
    if (SoundManager::Instance) SoundManager::Instance->PlaySound(Sounds::CoinProduce);
}

}  // namespace mf
