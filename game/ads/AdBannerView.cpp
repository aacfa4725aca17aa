/*
 * Compares the network's banner with what is on screen each frame and touches the UI only when
 * visibility or creative changes.
 */
#include "game/ads/AdBannerView.h"

#include <charconv>
#include <cstring>

#include "engine/AdNetwork.h"
#include "engine/Services.h"
#include "engine/UI.h"
#include "game/ads/MediationManager.h"

namespace mf {
namespace {

// Null while the network or the mediation wrapper is missing, which Update treats as hidden.
const BannerView* Banner(AdNetwork* ads) {
    MediationManager* mediation = MediationManager::Instance;
    return ads && mediation ? ads->BannerState(mediation->bannerAdUnitId) : nullptr;
}

}  // namespace

void AdBannerView::OnClick_Banner() {
    AdNetwork* ads = services().ads;
    if (ads && MediationManager::Instance) ads->PlayerClickBanner(MediationManager::Instance->bannerAdUnitId);
}

void AdBannerView::Update() {
    const BannerView* view = Banner(services().ads);
    bool show = view && view->visible && view->loaded;
    if (show != shown_) {
        shown_ = show;
        if (banner) banner->SetActive(show);
    }
    if (show && view->creative != shownCreative_) ShowCreative(view->creative);
}

void AdBannerView::ShowCreative(int creative) {
    // Recorded even without a label, so Update does not call again every frame.
    shownCreative_ = creative;
    if (!creativeText) return;
    static constexpr std::string_view kPrefix = "Simulated banner #";
    // Room for the 18-character prefix and the longest int, 11 characters.
    char text[48];
    std::memcpy(text, kPrefix.data(), kPrefix.size());
    auto r = std::to_chars(text + kPrefix.size(), text + sizeof text, creative);
    creativeText->SetText(std::string_view(text, static_cast<std::size_t>(r.ptr - text)));
}

}  // namespace mf
