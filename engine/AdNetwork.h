#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace mf {

// The three ad formats the mediation SDK serves.
enum class AdKind { Rewarded, Interstitial, Banner };

// What the next full-screen ad does once shown: played to the end, clicked and then played to the
// end, closed early by the player, or refused by the network.
enum class ShowOutcome { Watch, Click, Cancel, Fail };

// Where a banner sits on the screen.
enum class BannerPosition { TopCenter, BottomCenter };

// Describes one served ad; every event about an ad carries it.
struct AdInfo {
    std::string adUnitId;
    AdKind kind = AdKind::Rewarded;
    std::string placement;
    std::string networkName;
    // Revenue of this impression in dollars (the simulated network pays fixed amounts).
    double revenue = 0;
};

// Why a load or a show failed.
struct AdError {
    // No ad to serve (fill is off).
    static constexpr int kNoFill = 204;
    // A load was asked before the SDK finished initialising.
    static constexpr int kNotInitialised = 1001;
    // A load was asked for an empty ad-unit id.
    static constexpr int kInvalidAdUnit = 1002;
    // The network refused to play a loaded ad (the "fail" outcome).
    static constexpr int kDisplayFailed = 1003;

    int code = 0;
    std::string message;
};

// The reward a rewarded ad grants, as the network reports it.
struct AdReward {
    std::string label;
    int amount = 0;
};

// Events of an interstitial ad unit, delivered from AdNetwork::Update.
struct InterstitialEvents {
    std::function<void(const AdInfo&)> OnLoaded;
    std::function<void(const std::string& adUnitId, const AdError&)> OnLoadFailed;
    std::function<void(const AdInfo&)> OnDisplayed;
    std::function<void(const AdInfo&, const AdError&)> OnDisplayFailed;
    std::function<void(const AdInfo&)> OnClicked;
    std::function<void(const AdInfo&)> OnHidden;
    std::function<void(const AdInfo&)> OnRevenuePaid;
};

// Events of a rewarded ad unit: the interstitial set plus the reward.
struct RewardedEvents : InterstitialEvents {
    std::function<void(const AdInfo&, const AdReward&)> OnReceivedReward;
};

// Events of a banner, delivered from AdNetwork::Update.
struct BannerEvents {
    std::function<void(const AdInfo&)> OnLoaded;
    std::function<void(const std::string& adUnitId, const AdError&)> OnLoadFailed;
    std::function<void(const AdInfo&)> OnClicked;
    std::function<void(const AdInfo&)> OnExpanded;
    std::function<void(const AdInfo&)> OnCollapsed;
    std::function<void(const AdInfo&)> OnRevenuePaid;
};

// The full-screen ad on screen, for the window's video overlay.
struct ShowingAd {
    std::string adUnitId;
    AdKind kind = AdKind::Rewarded;
    std::string placement;
    double duration = 0;
    double secondsLeft = 0;
    // False until Update has reported the ad as displayed.
    bool displayed = false;
};

// A created banner, for the window to draw.
struct BannerView {
    std::string adUnitId;
    BannerPosition position = BannerPosition::BottomCenter;
    std::uint32_t backgroundRgba = 0xFFFFFFFFu;
    bool visible = false;
    bool loaded = false;
    // Which served creative is on screen: counts the successful loads of this banner, so a refresh
    // shows as a new number.
    int creative = 0;
};

// A simulated ad-mediation SDK. It serves rewarded ads, interstitials and banners from a pretend
// network whose fill, load delay and show outcome are steered by the caller. It moves only inside
// Update, and every event is delivered from inside Update, never from the call that caused it, so
// a headless run replays exactly. Calls made from inside an event handler take effect at once;
// the events they cause arrive in the next Update.
class AdNetwork {
  public:
    // Name that every served ad reports as its network.
    static constexpr std::string_view kNetworkName = "SimulatedNetwork";

    AdNetwork();

    // Handlers the mediation wrapper sets before initialising.
    std::function<void()> OnInitialised;
    RewardedEvents Rewarded;
    InterstitialEvents Interstitial;
    BannerEvents Banner;

    // Starts the SDK; OnInitialised follows in the next Update. An empty key is logged and accepted.
    void Initialise(std::string_view sdkKey, std::string_view userId = {});
    // True once OnInitialised has been delivered.
    bool IsInitialised() const { return initialised_; }
    // The player id given at initialisation.
    const std::string& UserId() const { return userId_; }
    // The user's consent to personalised ads, as the game reports it.
    void SetHasUserConsent(bool consent) { hasUserConsent_ = consent; }
    bool HasUserConsent() const { return hasUserConsent_; }
    // The data-processing options that some networks require (the game passes an empty list).
    void SetDataProcessingOptions(std::vector<std::string> options) {
        dataProcessingOptions_ = std::move(options);
    }
    const std::vector<std::string>& DataProcessingOptions() const { return dataProcessingOptions_; }

    // Asks for a rewarded ad for the unit; OnLoaded or OnLoadFailed follows after the load delay.
    // A unit that is already loading or ready is left as it is.
    void LoadRewarded(std::string_view adUnitId);
    // Asks for an interstitial for the unit, as LoadRewarded does.
    void LoadInterstitial(std::string_view adUnitId);
    // True when the unit holds a loaded ad that can be shown now.
    bool IsRewardedReady(std::string_view adUnitId) const;
    bool IsInterstitialReady(std::string_view adUnitId) const;
    // Shows the unit's loaded ad at the placement. Returns false, with a warning in the log and no
    // event, when the unit has no ad ready or another full-screen ad is on screen.
    bool ShowRewarded(std::string_view adUnitId, std::string_view placement = {});
    bool ShowInterstitial(std::string_view adUnitId, std::string_view placement = {});

    // Creates (or re-creates) a banner and starts loading it; it stays hidden until ShowBanner.
    void CreateBanner(std::string_view adUnitId, BannerPosition position, std::uint32_t backgroundRgba);
    // Makes a created banner visible or hidden; false with a warning for an unknown unit.
    bool ShowBanner(std::string_view adUnitId);
    bool HideBanner(std::string_view adUnitId);
    // Removes a banner; nothing further is reported for it.
    void DestroyBanner(std::string_view adUnitId);
    // The banner of the unit, or null when none was created.
    const BannerView* BannerState(std::string_view adUnitId) const;

    // The full-screen ad on screen, or null; the pointer is good until the next call into the SDK.
    const ShowingAd* Showing() const { return showing_ ? &showing_->view : nullptr; }
    // The player closes the ad on screen: it is hidden without reward. False when nothing is shown.
    bool PlayerClose();
    // The player taps the ad on screen: a click is reported and the video plays on.
    bool PlayerClick();
    // The player taps a visible, loaded banner: clicked, expanded and collapsed are reported.
    bool PlayerClickBanner(std::string_view adUnitId);

    // Advances loads, the ad on screen and banner refreshes by real time, then delivers the events.
    void Update(double unscaledSeconds);

    // Simulation controls. Whether loads of every format find an ad (default on).
    void SetFill(bool fill) { fill_.fill(fill); }
    // Whether loads of one format find an ad; the other formats keep theirs.
    void SetFill(AdKind kind, bool fill) { fill_[Slot(kind)] = fill; }
    // True when every format fills.
    bool Fill() const { return fill_[0] && fill_[1] && fill_[2]; }
    bool Fill(AdKind kind) const { return fill_[Slot(kind)]; }
    // Seconds from a load request to its answer (default 1). Negative or non-finite is refused.
    bool SetLoadDelay(double seconds);
    double LoadDelay() const { return loadDelay_; }
    // Seconds a full-screen ad plays (default 5; 0 ends it in the frame it is displayed).
    bool SetVideoDuration(double seconds);
    double VideoDuration() const { return videoDuration_; }
    // Seconds between banner refreshes while a banner is visible (default 30; 0 never refreshes).
    bool SetBannerRefreshInterval(double seconds);
    double BannerRefreshInterval() const { return bannerRefreshInterval_; }
    // What the next full-screen ad does; applies to one show, then it falls back to Watch.
    void SetNextShowOutcome(ShowOutcome outcome) { nextOutcome_ = outcome; }
    ShowOutcome NextShowOutcome() const { return nextOutcome_; }
    // The reward that rewarded ads grant (default "reward" x 1).
    void SetReward(AdReward reward) { reward_ = std::move(reward); }
    const AdReward& Reward() const { return reward_; }

    // "watch", "click", "cancel", "fail" and back; nullopt for any other text.
    static std::optional<ShowOutcome> ParseShowOutcome(std::string_view text);
    static std::string_view ShowOutcomeName(ShowOutcome outcome);
    // "rewarded", "interstitial", "banner" and back; nullopt for any other text.
    static std::optional<AdKind> ParseAdKind(std::string_view text);
    static std::string_view AdKindName(AdKind kind);

  private:
    enum class EventType {
        Initialised,
        Loaded,
        LoadFailed,
        Displayed,
        DisplayFailed,
        Clicked,
        Hidden,
        Reward,
        RevenuePaid,
        Expanded,
        Collapsed
    };
    struct Event {
        EventType type;
        AdInfo info;
        AdError error;
    };
    enum class LoadState { Idle, Loading, Ready };
    struct Unit {
        std::string id;
        AdKind kind;
        LoadState state = LoadState::Idle;
        double loadLeft = 0;
    };
    struct Playing {
        ShowingAd view;
        ShowOutcome outcome = ShowOutcome::Watch;
        int clicksRequested = 0;
        bool closeRequested = false;
    };
    struct BannerSlot {
        BannerView view;
        bool loading = false;
        double loadLeft = 0;
        double refreshLeft = 0;
    };

    void Load(AdKind kind, std::string_view adUnitId);
    bool Show(AdKind kind, std::string_view adUnitId, std::string_view placement);
    Unit* FindUnit(AdKind kind, std::string_view adUnitId);
    const Unit* FindUnit(AdKind kind, std::string_view adUnitId) const;
    BannerSlot* FindBanner(std::string_view adUnitId);
    void StartBannerLoad(BannerSlot& banner);
    void AdvanceUnits(double dt);
    void AdvanceShowing(double dt);
    void AdvanceBanners(double dt);
    void Queue(EventType type, AdInfo info, AdError error = {});
    AdInfo InfoFor(AdKind kind, std::string_view adUnitId, std::string_view placement = {}) const;
    void Deliver(const Event& event);

    bool initialising_ = false;
    bool initialised_ = false;
    bool hasUserConsent_ = false;
    std::string userId_;
    std::vector<std::string> dataProcessingOptions_;

    static constexpr std::size_t Slot(AdKind kind) { return static_cast<std::size_t>(kind); }

    std::array<bool, 3> fill_{true, true, true};
    double loadDelay_ = 1.0;
    double videoDuration_ = 5.0;
    double bannerRefreshInterval_ = 30.0;
    ShowOutcome nextOutcome_ = ShowOutcome::Watch;
    AdReward reward_{"reward", 1};

    std::vector<Unit> units_;
    std::optional<Playing> showing_;
    std::vector<BannerSlot> banners_;
    // Creatives served to banners so far, so a recreated banner does not repeat a number.
    int creatives_ = 0;

    // Events wait in pending_ until the next Update; Update swaps them into delivering_ so that the
    // handlers may queue more without disturbing the loop, and both keep their capacity.
    std::vector<Event> pending_;
    std::vector<Event> delivering_;
    bool inUpdate_ = false;
};

}  // namespace mf
