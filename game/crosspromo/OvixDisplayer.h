#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/VideoPlayer.h"
#include "game/crosspromo/OvixPlacement.h"

namespace mf {

class OvixImageDownloader;
class Image;
class OvixPanelClicks;

// The kit's full-screen canvas over the game, and the picture and video panels shown on it.
class OvixDisplayer : public Component {
  public:
    static constexpr float CanvasResolutionW = 768.0f;
    static constexpr float CanvasResolutionH = 1024.0f;

    // Builds a panel under the canvas: the root carries an OvixPanelClicks; its first child is the
    // media image. Set by the scene builder ("PanelFullscreen", "PanelFullscreenVideo").
    using PanelTemplate = std::function<GameObject*(Scene& scene, GameObject& canvas)>;
    PanelTemplate fullscreenPanelTemplate;
    PanelTemplate fullscreenVideoTemplate;

    // Where the media come from (the manager's image downloader).
    OvixImageDownloader* imageDownloader = nullptr;
    // What the panels' areas do, with the placement shown.
    std::function<void(const OvixPlacementPtr&)> onAdClick;
    std::function<void(const OvixPlacementPtr&)> onCloseClick;
    // A video that could not be played was taken off the screen.
    std::function<void(const OvixPlacementPtr&)> onVideoFailed;
    // The simulated player's behaviour, and the longest wait for a video to prepare.
    SimulatedVideoPlayer::Settings videoSettings;
    float maxPrepareSeconds = 10;

    GameObject* OvixCanvas() const { return canvas_.Get(); }
    GameObject* currentPanel() const { return currentPanel_.Get(); }
    const OvixPlacementPtr& currentPlacement() const { return currentPlacement_; }
    // The video panel's player while it is up.
    const SimulatedVideoPlayer* player() const { return player_.get(); }
    // The picture shown now (its held path), for `state`.
    const std::string& shownMedia() const { return shownMedia_; }

    float canvasScalerRatio = 1;
    float RealCanvasWidth = 0;
    float RealCanvasHeight = 0;

    // Shows a full-screen placement (a video panel when it has a video, else a picture panel);
    // didShow runs once it is on screen. False without a placement or its medium.
    bool ShowPlacement(const OvixPlacementPtr& placement, std::function<void()> didShow);
    // Recomputes the usable size for media in the current orientation.
    void CheckWidthHeight(bool refresh);
    // The screen turned: a picture panel is rebuilt (without a second impression), a video re-fitted.
    void HandleRotation();
    // Takes the panel off the screen.
    void RemovePanel();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    const char* TypeName() const override { return "OvixDisplayer"; }

  private:
    void PrepareCanvas();
    bool ShowPicture(const OvixPlacementPtr& placement, std::function<void()> didShow);
    bool ShowVideo(const OvixPlacementPtr& placement, std::function<void()> didShow);
    void Fit(GameObject& media, float width, float height) const;
    void WireClicks(GameObject& panel, const OvixPlacementPtr& placement);
    void VideoPrepared();
    void VideoFailed(const char* why);

    Ref<GameObject> canvas_;
    Ref<GameObject> currentPanel_;
    OvixPlacementPtr currentPlacement_;
    std::unique_ptr<SimulatedVideoPlayer> player_;
    std::function<void()> videoDidShow_;
    float prepareWaited_ = 0;
    bool videoPlaying_ = false;
    std::string shownMedia_;
};

}  // namespace mf
