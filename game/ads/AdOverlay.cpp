/*
 * Polls the ad network each frame, opens or closes the overlay when an ad starts or ends, and
 * passes the player's taps back to the network.
 */
#include "game/ads/AdOverlay.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/AdNetwork.h"
#include "engine/Services.h"
#include "engine/UI.h"

namespace mf {

void AdOverlay::OnClick_Close() {
    if (AdNetwork* ads = services().ads) ads->PlayerClose();
}

void AdOverlay::OnClick_Ad() {
    if (AdNetwork* ads = services().ads) ads->PlayerClick();
}

void AdOverlay::Update() {
    AdNetwork* ads = services().ads;
    const ShowingAd* ad = ads ? ads->Showing() : nullptr;
    bool show = ad != nullptr;
    if (show != shown_) {
        shown_ = show;
        // No countdown value is negative, so the next ad writes its text even if it starts at the
        // second the last one ended on.
        shownSecond_ = -1;
        if (panel) panel->SetActive(show);
        if (show) {
            // Objects built after the overlay would otherwise draw over it and take its taps.
            gameObject().SetAsLastSibling();
            if (titleText) titleText->SetText(ad->kind == AdKind::Rewarded ? "Rewarded video" : "Video ad");
        }
    }
    if (!show) return;
    // Rounds up, so 4.2 seconds left reads 5 and 0 appears once the time is out.
    int second = static_cast<int>(std::ceil(std::max(0.0, ad->secondsLeft)));
    if (second != shownSecond_) ShowCountdown(second);
}

void AdOverlay::ShowCountdown(int seconds) {
    shownSecond_ = seconds;
    if (!countdownText) return;
    char buffer[24];
    // The limit of 16 leaves room for the two characters added below.
    auto r = std::to_chars(buffer, buffer + 16, seconds);
    *r.ptr++ = ' ';
    *r.ptr++ = 's';
    countdownText->SetText(std::string_view(buffer, static_cast<std::size_t>(r.ptr - buffer)));
}

}  // namespace mf
