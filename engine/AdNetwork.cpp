/*
 * Simulates an ad SDK without any real network: loads, videos and banners are timers that Update
 * counts down, and their results reach the game as callbacks. Calls made by the game or the
 * simulated player only change state or queue an event. Update then advances the timers, swaps the
 * queue out and hands each event to its handler, so handlers run inside Update and whatever they
 * queue waits for the next one. Initialise has to come first, followed by an Update that delivers
 * its event; loads asked before that are answered with a failure.
 */
#include "engine/AdNetwork.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"

namespace mf {
namespace {

// Timers count down by frame times that do not add up exactly (forty steps of 1/40 fall a hair short
// of one second), so anything this close to zero counts as elapsed.
constexpr double kEpsilon = 1e-9;

// A flat amount per ad kind. InfoFor puts it into the info of every ad event, so only RevenuePaid
// events should be summed: a banner paid for three creatives earns 3 * 0.0005 = 0.0015.
double RevenueOf(AdKind kind) {
    switch (kind) {
        case AdKind::Rewarded:
            return 0.015;
        case AdKind::Interstitial:
            return 0.008;
        case AdKind::Banner:
            return 0.0005;
    }
    return 0;
}

// Zero is accepted and means "at the next Update" for loads and "no refresh" for banners. Infinity
// has to be refused because a timer set to it would never run out.
bool ValidSeconds(double seconds) {
    return std::isfinite(seconds) && seconds >= 0;
}

}  // namespace

AdNetwork::AdNetwork() {
    // Update swaps these two buffers, so both get room up front; frames with up to 16 events then
    // need no growth of either.
    pending_.reserve(16);
    delivering_.reserve(16);
}

void AdNetwork::Initialise(std::string_view sdkKey, std::string_view userId) {
    // Both flags are checked because initialised_ turns true only when the queued event is
    // delivered; initialising_ covers the time in between.
    if (initialising_ || initialised_) {
        Log::Line("AdNetwork: already initialised, ignoring a second Initialise");
        return;
    }
    if (sdkKey.empty())
        Log::Line("AdNetwork: initialising without an SDK key (simulated network accepts it)");
    userId_ = std::string(userId);
    initialising_ = true;
    Queue(EventType::Initialised, {});
}

void AdNetwork::LoadRewarded(std::string_view adUnitId) {
    Load(AdKind::Rewarded, adUnitId);
}
void AdNetwork::LoadInterstitial(std::string_view adUnitId) {
    Load(AdKind::Interstitial, adUnitId);
}

bool AdNetwork::IsRewardedReady(std::string_view adUnitId) const {
    const Unit* unit = FindUnit(AdKind::Rewarded, adUnitId);
    return unit && unit->state == LoadState::Ready;
}

bool AdNetwork::IsInterstitialReady(std::string_view adUnitId) const {
    const Unit* unit = FindUnit(AdKind::Interstitial, adUnitId);
    return unit && unit->state == LoadState::Ready;
}

bool AdNetwork::ShowRewarded(std::string_view adUnitId, std::string_view placement) {
    return Show(AdKind::Rewarded, adUnitId, placement);
}

bool AdNetwork::ShowInterstitial(std::string_view adUnitId, std::string_view placement) {
    return Show(AdKind::Interstitial, adUnitId, placement);
}

// Starts a load for the unit, creating its record on first use. The answer comes later from
// AdvanceUnits as Loaded or LoadFailed, even with a delay of 0.
void AdNetwork::Load(AdKind kind, std::string_view adUnitId) {
    // Failures are answered as events, like a real network's, so the caller has one path for them.
    if (adUnitId.empty()) {
        Log::Write("AdNetwork: ", AdKindName(kind), " load asked for an empty ad-unit id");
        Queue(EventType::LoadFailed, InfoFor(kind, adUnitId), {AdError::kInvalidAdUnit, "empty ad-unit id"});
        return;
    }
    if (!initialised_) {
        Log::Write("AdNetwork: ", AdKindName(kind), " load for ", adUnitId, " before the SDK is initialised");
        Queue(EventType::LoadFailed, InfoFor(kind, adUnitId),
              {AdError::kNotInitialised, "SDK not initialised"});
        return;
    }
    Unit* unit = FindUnit(kind, adUnitId);
    if (!unit) unit = &units_.emplace_back(Unit{std::string(adUnitId), kind});
    // A unit that is already loading or holds a ready ad keeps it: the repeated request is dropped
    // without an event, and the running countdown is not restarted.
    if (unit->state != LoadState::Idle) return;
    unit->state = LoadState::Loading;
    unit->loadLeft = loadDelay_;
}

// Takes a ready ad and makes it the one playing. True means only that the show was accepted:
// Displayed or DisplayFailed follows from the next AdvanceShowing. A refused show returns false,
// queues no event and leaves the loaded ad and the planned outcome untouched.
bool AdNetwork::Show(AdKind kind, std::string_view adUnitId, std::string_view placement) {
    Unit* unit = FindUnit(kind, adUnitId);
    if (!unit || unit->state != LoadState::Ready) {
        Log::Write("AdNetwork: no ", AdKindName(kind), " ad ready for ", adUnitId, "; show ignored");
        return false;
    }
    if (showing_) {
        Log::Write("AdNetwork: a ", AdKindName(showing_->view.kind), " ad is already on screen; show of ",
                   adUnitId, " ignored");
        return false;
    }
    // The loaded ad is used up by the show, so the unit may load its next one while this one plays.
    unit->state = LoadState::Idle;
    Playing playing;
    playing.view =
        ShowingAd{std::string(adUnitId), kind, std::string(placement), videoDuration_, videoDuration_, false};
    // The planned outcome serves one accepted show, then falls back to Watch, so a forced failure
    // or cancel does not leak into the following ad.
    playing.outcome = nextOutcome_;
    nextOutcome_ = ShowOutcome::Watch;
    showing_ = std::move(playing);
    return true;
}

void AdNetwork::CreateBanner(std::string_view adUnitId, BannerPosition position,
                             std::uint32_t backgroundRgba) {
    // One slot per ad-unit id: creating an existing banner again resets it to hidden and unloaded
    // and starts a fresh load, instead of adding a second slot.
    BannerSlot* banner = FindBanner(adUnitId);
    if (!banner) banner = &banners_.emplace_back();
    *banner = BannerSlot{};
    banner->view = BannerView{std::string(adUnitId), position, backgroundRgba, false, false, creatives_};
    StartBannerLoad(*banner);
}

// Used for the first load and for each refresh. A refused load leaves the slot not loading, and
// since refreshes need a loaded banner, a banner whose first load fails stays empty until
// CreateBanner is called again.
void AdNetwork::StartBannerLoad(BannerSlot& banner) {
    const std::string& id = banner.view.adUnitId;
    if (id.empty() || !initialised_) {
        Log::Write("AdNetwork: banner load for '", id, "' ",
                   id.empty() ? "with an empty ad-unit id" : "before the SDK is initialised");
        Queue(EventType::LoadFailed, InfoFor(AdKind::Banner, id),
              id.empty() ? AdError{AdError::kInvalidAdUnit, "empty ad-unit id"}
                         : AdError{AdError::kNotInitialised, "SDK not initialised"});
        return;
    }
    banner.loading = true;
    banner.loadLeft = loadDelay_;
}

bool AdNetwork::ShowBanner(std::string_view adUnitId) {
    BannerSlot* banner = FindBanner(adUnitId);
    if (!banner) {
        Log::Write("AdNetwork: no banner created for ", adUnitId, "; show ignored");
        return false;
    }
    // Pays only on the change from hidden to visible with a creative in place, so repeated shows
    // earn nothing more. A banner shown before its load ends is paid by AdvanceBanners when the
    // creative arrives.
    if (!banner->view.visible && banner->view.loaded) {
        Queue(EventType::RevenuePaid, InfoFor(AdKind::Banner, adUnitId));
        banner->refreshLeft = bannerRefreshInterval_;
    }
    banner->view.visible = true;
    return true;
}

bool AdNetwork::HideBanner(std::string_view adUnitId) {
    BannerSlot* banner = FindBanner(adUnitId);
    if (!banner) {
        Log::Write("AdNetwork: no banner created for ", adUnitId, "; hide ignored");
        return false;
    }
    // Hiding pauses the refresh countdown, but a load already under way carries on and can still
    // fill the slot.
    banner->view.visible = false;
    return true;
}

// Events already queued for the banner are still delivered, as each carries its own copy of the
// ad-unit id.
void AdNetwork::DestroyBanner(std::string_view adUnitId) {
    std::erase_if(banners_, [&](const BannerSlot& b) { return b.view.adUnitId == adUnitId; });
}

// The result points into the stored slot, so it must not be kept past the destruction of that
// banner. Null means no such banner was created.
const BannerView* AdNetwork::BannerState(std::string_view adUnitId) const {
    for (const BannerSlot& b : banners_)
        if (b.view.adUnitId == adUnitId) return &b.view;
    return nullptr;
}

bool AdNetwork::PlayerClose() {
    // An ad due to fail never gets on screen, so it takes no input. For others the request is only
    // noted here; closing before the first Update after Show still gives Displayed, RevenuePaid
    // and then Hidden, with no reward.
    if (!showing_ || showing_->outcome == ShowOutcome::Fail) return false;
    showing_->closeRequested = true;
    return true;
}

bool AdNetwork::PlayerClick() {
    if (!showing_ || showing_->outcome == ShowOutcome::Fail) return false;
    // A count rather than a flag, so three clicks between two Updates give three Clicked events.
    ++showing_->clicksRequested;
    return true;
}

bool AdNetwork::PlayerClickBanner(std::string_view adUnitId) {
    BannerSlot* banner = FindBanner(adUnitId);
    if (!banner || !banner->view.visible || !banner->view.loaded) return false;
    // One tap stands for the whole visit: opened and closed again within the same delivery, in
    // this order.
    AdInfo info = InfoFor(AdKind::Banner, adUnitId);
    Queue(EventType::Clicked, info);
    Queue(EventType::Expanded, info);
    Queue(EventType::Collapsed, std::move(info));
    return true;
}

void AdNetwork::Update(double unscaledSeconds) {
    // A handler that pumps the SDK again would deliver events out of order.
    if (inUpdate_) return;
    inUpdate_ = true;
    // A broken frame time must not poison every timer for the rest of the run.
    double dt = std::isfinite(unscaledSeconds) && unscaledSeconds > 0 ? unscaledSeconds : 0.0;

    // Timers advance before the swap, so an answer that falls due in this call is delivered in
    // this call, after the events queued since the last one.
    AdvanceUnits(dt);
    AdvanceShowing(dt);
    AdvanceBanners(dt);

    // Handlers may load, show or destroy ads while the loop runs, because new events go into
    // pending_ and not into the list being walked.
    delivering_.swap(pending_);
    for (const Event& event : delivering_) Deliver(event);
    delivering_.clear();
    inUpdate_ = false;
}

void AdNetwork::AdvanceUnits(double dt) {
    for (Unit& unit : units_) {
        if (unit.state != LoadState::Loading) continue;
        unit.loadLeft -= dt;
        if (unit.loadLeft > kEpsilon) continue;
        // Fill is read when the answer arrives, so switching it off also fails loads already under way.
        if (fill_[Slot(unit.kind)]) {
            unit.state = LoadState::Ready;
            Queue(EventType::Loaded, InfoFor(unit.kind, unit.id));
        } else {
            // Back to Idle so the caller can ask again; nothing here retries by itself.
            unit.state = LoadState::Idle;
            Queue(EventType::LoadFailed, InfoFor(unit.kind, unit.id), {AdError::kNoFill, "no fill"});
        }
    }
}

// Moves the ad on screen through display, playback and end. With a 5 s video and 2 s steps, the
// first Update displays it, the next ones leave 3, 1 and 0 s, and the last of them queues Reward
// (rewarded ads only) and Hidden.
void AdNetwork::AdvanceShowing(double dt) {
    if (!showing_) return;
    Playing& p = *showing_;
    // Reads the ad through p, which is gone after showing_.reset(), so each event must be queued
    // before the reset.
    auto info = [&p, this] { return InfoFor(p.view.kind, p.view.adUnitId, p.view.placement); };
    if (!p.view.displayed) {
        if (p.outcome == ShowOutcome::Fail) {
            Queue(EventType::DisplayFailed, info(), {AdError::kDisplayFailed, "display failed"});
            showing_.reset();
            return;
        }
        Queue(EventType::Displayed, info());
        Queue(EventType::RevenuePaid, info());
        p.view.displayed = true;
        // A simulated click does not end the video: it plays on and still pays its reward, while a
        // cancel closes the ad in the same Update that displays it.
        if (p.outcome == ShowOutcome::Click) ++p.clicksRequested;
        if (p.outcome == ShowOutcome::Cancel) p.closeRequested = true;
        // The display frame's time passed before the ad was up; playback counts from the next frame.
    } else {
        p.view.secondsLeft = std::max(0.0, p.view.secondsLeft - dt);
    }
    // Clicks go out before the close is handled, so Clicked always precedes Hidden.
    for (; p.clicksRequested > 0; --p.clicksRequested) Queue(EventType::Clicked, info());
    // A close asked while the video still had time left on screen never pays, even when this frame's
    // time would have finished it.
    if (p.closeRequested) {
        Queue(EventType::Hidden, info());
        showing_.reset();
        return;
    }
    if (p.view.secondsLeft > kEpsilon) return;
    // Reward comes before Hidden, so a handler for the closing ad already knows whether it was
    // earned.
    if (p.view.kind == AdKind::Rewarded) Queue(EventType::Reward, info());
    Queue(EventType::Hidden, info());
    showing_.reset();
}

// Each slot is either loading or waiting for its refresh. With a 10 s interval and a 1 s delay, a
// visible banner changes creative about every 11 s, since the interval starts anew when a load
// ends.
void AdNetwork::AdvanceBanners(double dt) {
    for (BannerSlot& banner : banners_) {
        if (banner.loading) {
            banner.loadLeft -= dt;
            if (banner.loadLeft > kEpsilon) continue;
            banner.loading = false;
            // Set before the fill check, so a refresh that finds no fill also waits a full
            // interval before the next try.
            banner.refreshLeft = bannerRefreshInterval_;
            AdInfo info = InfoFor(AdKind::Banner, banner.view.adUnitId);
            if (!fill_[Slot(AdKind::Banner)]) {
                // A failed refresh keeps the previous creative on screen, as the slot is still filled.
                Queue(EventType::LoadFailed, std::move(info), {AdError::kNoFill, "no fill"});
                continue;
            }
            banner.view.loaded = true;
            // The counter is shared by all banners, so a new number tells that the picture changed
            // but not how often this banner did.
            banner.view.creative = ++creatives_;
            Queue(EventType::Loaded, info);
            if (banner.view.visible) Queue(EventType::RevenuePaid, std::move(info));
        } else if (banner.view.visible && banner.view.loaded && bannerRefreshInterval_ > 0) {
            // Runs only while the banner is visible and loaded; time spent hidden does not count.
            banner.refreshLeft -= dt;
            if (banner.refreshLeft <= kEpsilon) StartBannerLoad(banner);
        }
    }
}

void AdNetwork::Queue(EventType type, AdInfo info, AdError error) {
    pending_.push_back(Event{type, std::move(info), std::move(error)});
}

// Copies every string, so the event stays valid after its unit, banner or playing ad is gone.
AdInfo AdNetwork::InfoFor(AdKind kind, std::string_view adUnitId, std::string_view placement) const {
    return AdInfo{std::string(adUnitId), kind, std::string(placement), std::string(kNetworkName),
                  RevenueOf(kind)};
}

void AdNetwork::Deliver(const Event& e) {
    auto call = [](const auto& handler, const auto&... args) {
        if (handler) handler(args...);
    };
    if (e.type == EventType::Initialised) {
        // The flags change before the handler runs, so OnInitialised can start loads straight
        // away.
        initialising_ = false;
        initialised_ = true;
        call(OnInitialised);
        return;
    }
    if (e.info.kind == AdKind::Banner) {
        switch (e.type) {
            case EventType::Loaded:
                return call(Banner.OnLoaded, e.info);
            case EventType::LoadFailed:
                return call(Banner.OnLoadFailed, e.info.adUnitId, e.error);
            case EventType::Clicked:
                return call(Banner.OnClicked, e.info);
            case EventType::Expanded:
                return call(Banner.OnExpanded, e.info);
            case EventType::Collapsed:
                return call(Banner.OnCollapsed, e.info);
            case EventType::RevenuePaid:
                return call(Banner.OnRevenuePaid, e.info);
            default:
                return;
        }
    }
    // Rewarded ads share the interstitial callbacks and add the reward one, which is why the
    // Reward case below goes through Rewarded itself.
    InterstitialEvents& set = e.info.kind == AdKind::Rewarded ? Rewarded : Interstitial;
    switch (e.type) {
        case EventType::Loaded:
            return call(set.OnLoaded, e.info);
        case EventType::LoadFailed:
            return call(set.OnLoadFailed, e.info.adUnitId, e.error);
        case EventType::Displayed:
            return call(set.OnDisplayed, e.info);
        case EventType::DisplayFailed:
            return call(set.OnDisplayFailed, e.info, e.error);
        case EventType::Clicked:
            return call(set.OnClicked, e.info);
        case EventType::Hidden:
            return call(set.OnHidden, e.info);
        case EventType::RevenuePaid:
            return call(set.OnRevenuePaid, e.info);
        case EventType::Reward:
            return call(Rewarded.OnReceivedReward, e.info, reward_);
        default:
            return;
    }
}

// Kind and id together form the key, so the same id used for a rewarded and an interstitial ad
// gives two independent units.
AdNetwork::Unit* AdNetwork::FindUnit(AdKind kind, std::string_view adUnitId) {
    for (Unit& u : units_)
        if (u.kind == kind && u.id == adUnitId) return &u;
    return nullptr;
}

const AdNetwork::Unit* AdNetwork::FindUnit(AdKind kind, std::string_view adUnitId) const {
    for (const Unit& u : units_)
        if (u.kind == kind && u.id == adUnitId) return &u;
    return nullptr;
}

AdNetwork::BannerSlot* AdNetwork::FindBanner(std::string_view adUnitId) {
    for (BannerSlot& b : banners_)
        if (b.view.adUnitId == adUnitId) return &b;
    return nullptr;
}

bool AdNetwork::SetLoadDelay(double seconds) {
    if (!ValidSeconds(seconds)) {
        Log::Write("AdNetwork: load delay ", seconds, " refused, keeping ", loadDelay_);
        return false;
    }
    // Applies to loads started from now on; those under way keep their countdown.
    loadDelay_ = seconds;
    return true;
}

bool AdNetwork::SetVideoDuration(double seconds) {
    if (!ValidSeconds(seconds)) {
        Log::Write("AdNetwork: video duration ", seconds, " refused, keeping ", videoDuration_);
        return false;
    }
    // The length is copied at Show, so an ad already playing keeps its old one.
    videoDuration_ = seconds;
    return true;
}

bool AdNetwork::SetBannerRefreshInterval(double seconds) {
    if (!ValidSeconds(seconds)) {
        Log::Write("AdNetwork: banner refresh interval ", seconds, " refused, keeping ",
                   bannerRefreshInterval_);
        return false;
    }
    // A countdown already running keeps its remaining time, but 0 stops refreshes at once because
    // AdvanceBanners checks the interval on each pass.
    bannerRefreshInterval_ = seconds;
    return true;
}

// Matches exact lower-case words, the same ones ShowOutcomeName returns; keep the two in step.
// Unknown text gives nullopt, so a typo is not taken for a choice.
std::optional<ShowOutcome> AdNetwork::ParseShowOutcome(std::string_view text) {
    if (text == "watch") return ShowOutcome::Watch;
    if (text == "click") return ShowOutcome::Click;
    if (text == "cancel") return ShowOutcome::Cancel;
    if (text == "fail") return ShowOutcome::Fail;
    return std::nullopt;
}

std::optional<AdKind> AdNetwork::ParseAdKind(std::string_view text) {
    if (text == "rewarded") return AdKind::Rewarded;
    if (text == "interstitial") return AdKind::Interstitial;
    if (text == "banner") return AdKind::Banner;
    return std::nullopt;
}

std::string_view AdNetwork::AdKindName(AdKind kind) {
    switch (kind) {
        case AdKind::Rewarded:
            return "rewarded";
        case AdKind::Interstitial:
            return "interstitial";
        case AdKind::Banner:
            return "banner";
    }
    // Reached only by a value outside the enum; ParseAdKind does not accept this word back.
    return "ad";
}

std::string_view AdNetwork::ShowOutcomeName(ShowOutcome outcome) {
    switch (outcome) {
        case ShowOutcome::Watch:
            return "watch";
        case ShowOutcome::Click:
            return "click";
        case ShowOutcome::Cancel:
            return "cancel";
        case ShowOutcome::Fail:
            return "fail";
    }
    return "watch";
}

}  // namespace mf
