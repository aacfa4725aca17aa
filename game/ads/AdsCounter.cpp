/*
 * Counts watched videos towards a limit and keeps the count in the store. OnEnable loads it once;
 * each IncreaseCounter starts a routine that either plays the popup around the new count or, on
 * the last video, marks the limit as reached and opens the success panel.
 */
#include "game/ads/AdsCounter.h"

#include <charconv>

#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Services.h"
#include "engine/UI.h"
#include "game/ads/EventAnalyticsManager.h"

namespace mf {

namespace {
void Track(const char* name) {
    if (EventAnalyticsManager::Instance) EventAnalyticsManager::Instance->TrackEvent(name);
}
}  // namespace

void AdsCounter::OnEnable() {
    // Enabling again must not replace the running count with the stored one.
    if (loaded_) return;
    loaded_ = true;
    KeyValueStore* store = services().store;
    if (!store) return;
    int stored = store->GetInt(kCountKey);
    if (stored < 0) {
        Log::Write("AdsCounter: stored count ", stored, " is negative; counting from 0");
        stored = 0;
    }
    adsCount = stored;
}

void AdsCounter::IncreaseCounter() {
    StartCoroutine(IncreaseCounterRoutine());
}

float AdsCounter::Fraction() const {
    // Guards the division and keeps the fill from going negative.
    if (adsCount <= 0 || maxAdsCount <= 0) return 0.0f;
    return static_cast<float>(adsCount) / static_cast<float>(maxAdsCount);
}

void AdsCounter::ShowCount() {
    if (!countText) return;
    char buffer[32];
    // An int takes at most 11 characters, so both numbers and the slash fit in 32.
    auto r = std::to_chars(buffer, buffer + 12, adsCount);
    *r.ptr++ = '/';
    r = std::to_chars(r.ptr, buffer + sizeof buffer, maxAdsCount);
    countText->SetText(std::string_view(buffer, static_cast<std::size_t>(r.ptr - buffer)));
}

Routine AdsCounter::IncreaseCounterRoutine() {
    KeyValueStore* store = services().store;
    if (!isEnabled || (store && store->GetInt(kMaxReachedKey) != 0)) co_return;
    if (maxAdsCount <= 0) {
        Log::Write("AdsCounter: limit ", maxAdsCount, " is not a count of videos; not counting");
        co_return;
    }
    Tweens& tweens = scene().tweens();

    // With a limit of 20 this is the video after 19; it skips the popup.
    if (adsCount + 1 == maxAdsCount) {
        adsCount = maxAdsCount;
        if (store) {
            store->SetInt(kCountKey, adsCount);
            store->SetInt(kMaxReachedKey, 1);
        }
        Track("ab_video_counter_reached_limit");
        if (successPanel) successPanel->SetActive(true);
        co_return;
    }
    // A count already at the limit or past it stays as it is.
    if (adsCount + 1 > maxAdsCount) co_return;
    // The popup slides in with the old state, say 3/20 and a fill of 0.15, so the step to 4/20 and
    // 0.2 is seen.
    if (slider) slider->fillAmount = Fraction();
    ShowCount();
    if (parentRect) tweens.MoveAnchoredY(parentRect, kShownY, 0.5f);
    co_await WaitForSeconds{0.5f};

    ++adsCount;
    // Stored as soon as it changes, before the rest of the animation.
    if (store) store->SetInt(kCountKey, adsCount);
    if (slider) tweens.Fill(&slider->gameObject(), Fraction(), 0.5f);
    co_await WaitForSeconds{0.5f};

    ShowCount();
    if (countText) {
        GameObject* text = &countText->gameObject();
        TweenHandle pulse = tweens.Sequence(text);
        pulse.Append(tweens.Scale(text, {1.1f, 1.1f}, 0.25f));
        pulse.Append(tweens.Scale(text, {1.0f, 1.0f}, 0.25f));
    }
    Track("ab_video_counter_popup");
    if (raysRect) {
        // Starts from 0 so that each popup turns the rays the full half circle.
        raysRect->rect.rotation = 0;
        tweens.Rotate(raysRect, 180.0f, 2.0f);
    }
    co_await WaitForSeconds{3.0f};

    if (parentRect) tweens.MoveAnchoredY(parentRect, kHiddenY, 0.5f);
}

}  // namespace mf
