#include "game/ads/VideoWatchedEffect.h"

#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/UI.h"
#include "game/board/SoundManager.h"

namespace mf::Features {

VideoWatchedEffect* VideoWatchedEffect::Instance = nullptr;

namespace {
void Play(Sounds cue) {
    if (SoundManager::Instance) SoundManager::Instance->PlaySound(cue);
}
}  // namespace

void VideoWatchedEffect::Awake() {
    if (Instance && Instance != this) {
        Log::Line("Features.VideoWatchedEffect: An instance of this singleton already exists.");
        scene().Destroy(this);
        return;
    }
    Instance = this;
}

void VideoWatchedEffect::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void VideoWatchedEffect::ShowEffect(std::string_view description, SpriteId iconSpr,
                                    std::function<void()> closePanelCollback) {
    if (panel) panel->SetActive(true);
    Play(Sounds::NewMinionDiscovered);
    if (icon) icon->sprite = iconSpr;
    if (descriptionText) descriptionText->SetText(description);
    Invoke("AllowClose", 0.5f, [this, callback = std::move(closePanelCollback)]() mutable {
        // A second reward shown before the first panel was closed adds its close to the first's:
        // one close pays both, never only the last.
        if (closeCollback && callback) {
            closeCollback = [first = std::move(closeCollback), second = std::move(callback)] {
                first();
                second();
            };
        } else if (callback) {
            closeCollback = std::move(callback);
        }
        canClose = true;
    });
}

void VideoWatchedEffect::OnClick_Close() {
    if (!canClose) return;
    // Cleared at once, so a second tap cannot run the callback again.
    canClose = false;
    Play(Sounds::GotGift);
    if (panel) panel->SetActive(false);
    // Moved out first: the callback may show the panel again with a callback of its own.
    std::function<void()> callback = std::move(closeCollback);
    // A moved-from std::function is left in an unspecified state, so it is emptied explicitly.
    closeCollback = {};
    if (callback) callback();
}

}  // namespace mf::Features
