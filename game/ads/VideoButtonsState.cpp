/*
 * Holds a list of button entries and one remembered look, and pushes that look onto images,
 * animators, shines and the interactable flag. Awake claims the singleton slot and schedules a
 * check; the check asks AdsManager and stores the outcome in lastLook_, which Register then uses
 * for buttons that arrive later. The parts of an entry are tested separately before use, so one
 * that is gone is passed over.
 */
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
    // A duplicate that Awake rejected is destroyed too; the test keeps it from clearing the
    // pointer to the live one.
    if (Instance == this) Instance = nullptr;
}

void VideoButtonsState::CheckVideoAvailability() {
    bool available = AdsManager::Instance && AdsManager::Instance->IsVideoAvailable();
    ApplyLook(available);
}

void VideoButtonsState::Register(Button* button, GameObject* shine, SpriteId colorfulSprite,
                                 SpriteId graySprite) {
    if (!button) return;
    VideoButton entry;
    entry.Button = button;
    entry.Shine = shine;
    entry.ColorfulSprite = colorfulSprite;
    entry.GraySprite = graySprite;
    if (mf::Image* image = button->gameObject().GetComponent<mf::Image>()) {
        entry.Image = image;
        // Without a grey picture the look is made by colour. The present colour is kept for the
        // available state, so it must be read before ApplyLook first tints the image.
        if (graySprite == 0) {
            entry.tintsGray = true;
            entry.ColorfulColor = image->color;
            entry.GrayColor = kGrayTint.WithAlpha(image->color.a);
        }
    }
    // 0 means no check has run yet; the button then keeps the look it came with.
    if (lastLook_ != 0) ApplyLook(entry, lastLook_ > 0);
    Buttons.push_back(entry);
}

void VideoButtonsState::ApplyLook(VideoButton& entry, bool available) {
    SpriteId sprite = available ? entry.ColorfulSprite : entry.GraySprite;
    if (mf::Image* image = entry.Image.Get()) {
        // An unset sprite would blank the picture; the button keeps the one it has.
        if (sprite != 0) image->sprite = sprite;
        if (entry.tintsGray) {
            Color c = available ? entry.ColorfulColor : entry.GrayColor;
            // Alpha comes from the image as it is now, so a change of transparency since Register
            // is not undone.
            image->color = c.WithAlpha(image->color.a);
        }
    }
    if (mf::Animator* animator = entry.Animator.Get()) animator->SetEnabled(available);
    if (GameObject* shine = entry.Shine.Get()) shine->SetActive(available);
    if (mf::Button* button = entry.Button.Get()) button->interactable = available;
}

void VideoButtonsState::ApplyLook(bool available) {
    lastLook_ = available ? 1 : -1;
    for (VideoButton& entry : Buttons)
        if (entry.Button) ApplyLook(entry, available);
}

void VideoButtonsState::SetAvailable() {
    lastLook_ = 1;
    for (VideoButton& entry : Buttons) {
        mf::Image* image = entry.Image.Get();
        // Unlike ApplyLook, this leaves an image that shows no sprite at present without one.
        if (image && image->sprite != 0 && entry.ColorfulSprite != 0) image->sprite = entry.ColorfulSprite;
        if (image && entry.tintsGray) image->color = entry.ColorfulColor.WithAlpha(image->color.a);
        if (mf::Animator* animator = entry.Animator.Get()) animator->SetEnabled(true);
        if (GameObject* shine = entry.Shine.Get()) shine->SetActive(true);
        if (mf::Button* button = entry.Button.Get()) button->interactable = true;
    }
}

}  // namespace mf::Ads
