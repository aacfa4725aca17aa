#include "game/ads/VideoButtonsState.h"

#include "engine/Log.h"
#include "engine/Scene.h"
#include "game/ads/AdsManager.h"

namespace mf::Ads {

VideoButtonsState* VideoButtonsState::Instance = nullptr;

void VideoButtonsState::Awake() {
    if (Instance && Instance != this) {
        Log::Line("Ads.VideoButtonsState: An instance of this singleton already exists.");
        scene().Destroy(this);
        return;
    }
    Instance = this;
    Invoke("CheckVideoAvailability", 1.0f, [this] { CheckVideoAvailability(); });
}

void VideoButtonsState::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void VideoButtonsState::CheckVideoAvailability() {
    bool available = AdsManager::Instance && AdsManager::Instance->IsVideoAvailable();
    ApplyLook(available);
}

void VideoButtonsState::ApplyLook(bool available) {
    for (VideoButton& entry : Buttons) {
        mf::Button* button = entry.Button.Get();
        if (!button) continue;
        SpriteId sprite = available ? entry.ColorfulSprite : entry.GraySprite;
        // An unset sprite would blank the picture; the button keeps the one it has.
        if (mf::Image* image = entry.Image.Get(); image && sprite != 0) image->sprite = sprite;
        if (mf::Animator* animator = entry.Animator.Get()) animator->SetEnabled(available);
        if (GameObject* shine = entry.Shine.Get()) shine->SetActive(available);
        button->interactable = available;
    }
}

void VideoButtonsState::SetAvailable() {
    for (VideoButton& entry : Buttons) {
        mf::Image* image = entry.Image.Get();
        if (image && image->sprite != 0 && entry.ColorfulSprite != 0) image->sprite = entry.ColorfulSprite;
        if (mf::Animator* animator = entry.Animator.Get()) animator->SetEnabled(true);
        if (GameObject* shine = entry.Shine.Get()) shine->SetActive(true);
        if (mf::Button* button = entry.Button.Get()) button->interactable = true;
    }
}

}  // namespace mf::Ads
