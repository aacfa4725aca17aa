#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "game/crosspromo/OvixCache.h"
#include "game/crosspromo/OvixDisplayer.h"
#include "game/crosspromo/OvixDownloader.h"
#include "game/crosspromo/OvixPlacement.h"

namespace mf {

class OvixImageDownloader;
class OvixTracker;

// The cross-promotion kit's one entry point. A host starts it with Init and a delegate; it then
// loads its campaigns (from the cache at once, from its server soon after), turns them into
// placements, and shows and reports them when the host asks. The game itself never starts it.
class OvixManager : public Component {
  public:
    enum class SDK_STATE { NONE = 0, LOADING = 1, READY_CACHE = 2, READY = 3 };

    // What the host hears from the kit.
    class OvixDelegate {
      public:
        virtual ~OvixDelegate() = default;
        virtual void SdkReady() = 0;
        virtual void PlacementReady(OvixPlacement& placement) = 0;
        virtual void WillShowAd(OvixPlacement& placement) = 0;
        virtual void DidShowAd(OvixPlacement& placement) = 0;
        virtual void DidClickOnAd(OvixPlacement* placement) = 0;
        virtual void DidCloseAd(OvixPlacement& placement) = 0;
    };

    // Hears the native cards a GetNativeInfos delivers (the asked placement, the app cards).
    using HandleNativesInfos = std::function<void(OvixPlacement&, std::vector<OvixPlacement::AppInfos>)>;

    static inline OvixManager* Instance = nullptr;

    // The host app's id on the kit's server (set by the scene; --kit-app-id).
    int androidAppID = 0;
    int appleAppID = 0;
    // The server base: an https origin and path (--kit-url; plain http only for a loopback host).
    std::string baseURL;
    // Panel templates and the video player's behaviour, handed to the displayer at Init.
    OvixDisplayer::PanelTemplate fullscreenPanelTemplate;
    OvixDisplayer::PanelTemplate fullscreenVideoTemplate;
    SimulatedVideoPlayer::Settings videoSettings;
    float maxVideoPrepareSeconds = 10;

    OvixDownloader* downloader = nullptr;
    OvixImageDownloader* imageDownloader = nullptr;
    OvixTracker* tracker = nullptr;
    OvixDisplayer* displayer = nullptr;
    std::unique_ptr<OvixCache> cache;
    std::shared_ptr<OvixDelegate> ovixdelegate;
    std::vector<OvixPlacementPtr> nativePlacements, fullscreenPlacements, squarePlacements;
    SDK_STATE state = SDK_STATE::NONE;
    bool readySent = false;

    // Starts the kit (once).
    void Init(std::shared_ptr<OvixDelegate> userDelegate);
    bool IsReady() const { return state == SDK_STATE::READY_CACHE || state == SDK_STATE::READY; }
    OvixPlacementPtr CreateFullscreenPlacement(const std::string& name);
    OvixPlacementPtr CreateNativePlacement(const std::string& name);
    OvixPlacementPtr CreateSquareVideoPlacement(const std::string& name);
    // Shows one full-screen placement of the same name.
    bool ShowInterstitial(const OvixPlacementPtr& placement);
    // Delivers up to appCount native cards of the placement's name, now or once enough are ready.
    void GetNativeInfos(const OvixPlacementPtr& placement, int appCount, HandleNativesInfos callback);
    std::optional<OvixPlacement::SquareInfos> GetSquareVideoInfos(const OvixPlacementPtr& placement);
    void HandleNativeClick(const OvixPlacement::AppInfos& infos);
    void HandleVideoClick(const OvixPlacement::SquareInfos& infos);

    // Inside the kit.
    void HandleLoadingEnd();
    void HandleLoadingFailed();
    void WriteConfigToCache(const OvixDownloader::MyConfig& config);
    void SetLoadedPlacements(std::vector<OvixPlacementPtr> list, bool fromServer);
    void AddTrackingURLs(const std::string& impression, const std::string& click);
    void HandleClickedAd(const OvixPlacementPtr& placement);
    void HandleClosedAd(const OvixPlacementPtr& placement);
    bool GoToStore(OvixPlacement* placement);
    // Turns a checked configuration into placements (and hands its report addresses on).
    std::vector<OvixPlacementPtr> ParseConfig(const OvixDownloader::MyConfig& config, bool fromCache);
    // Every placement in use, in kind order (full-screen, native, square).
    std::vector<OvixPlacementPtr> AllPlacements() const;
    // The outstanding native request, if any: {asked, ready} counts.
    std::optional<std::pair<int, int>> PendingNativeRequest() const;
    // The media folder under the data folder ("/.OvixTemp/"), or empty without one.
    std::string MediaFolder() const;

    void Awake() override;
    void OnDestroy() override;
    const char* TypeName() const override { return "OvixManager"; }

  private:
    // Placements can be made once the kit is ready; logs why not otherwise.
    bool ReadyForPlacements() const;
    bool LoadPlacementsFromCache();
    void OnConfig(std::optional<OvixDownloader::MyConfig> config);
    void ChooseNativePlacements(const std::string& name, int appCount, OvixPlacement& asked,
                                const HandleNativesInfos& callback);
    void HandleNativeReady(std::uint64_t requestSerial);
    void PruneMedia();
    // The placements of that kind and name, in order.
    static std::vector<OvixPlacementPtr> Named(const std::vector<OvixPlacementPtr>& list,
                                               const std::string& name);
    // Full-screen or square selection: unseen ready ones, or after a refresh of `seen`, the ready ones.
    std::vector<OvixPlacementPtr> Candidates(const std::vector<OvixPlacementPtr>& list,
                                             const std::string& name);
    int Draw(int count);

    HandleNativesInfos pendingNativeCallback_;
    OvixPlacementPtr pendingNativePlacement_;
    int pendingNativeAskedCount_ = 0;
    int pendingNativeCount_ = 0;
    std::uint64_t pendingSerial_ = 0;
    bool pending_ = false;
    std::optional<OvixDownloader::MyConfig> lastServerConfig_;
};

}  // namespace mf
