/*
 * Puts one full-screen picture or video at a time on a canvas of its own and reports clicks and
 * failures through callbacks. Awake builds the canvas and its scale; ShowPlacement then picks the
 * picture or the video path, and both fill currentPanel_, currentPlacement_ and shownMedia_, which
 * RemovePanel empties again. A picture is on screen when ShowPlacement returns, while a video goes
 * on in Update, which waits for the player to prepare, starts it and closes the panel at its end.
 * The click and failure callbacks run after the panel is gone, so they get the placement as an
 * argument.
 */
#include "game/crosspromo/OvixDisplayer.h"

#include <algorithm>
#include <cmath>

#include "engine/Device.h"
#include "engine/Scene.h"
#include "engine/UI.h"
#include "game/crosspromo/OvixImageDownloader.h"
#include "game/crosspromo/OvixLogs.h"
#include "game/crosspromo/OvixOrientation.h"
#include "game/crosspromo/OvixPanelClicks.h"
#include "game/crosspromo/OvixTools.h"

namespace mf {
namespace {

using Level = OvixLogs::LogLevel;

bool Landscape(const Services& services) {
    return services.device && OvixTools::IsLandscape(*services.device);
}

}  // namespace

void OvixDisplayer::Awake() {
    PrepareCanvas();
    // The screen's size, short side first.
    float w = 720, h = 1280;
    if (const DeviceInfo* device = services().device) {
        w = static_cast<float>(std::min(device->screenWidth, device->screenHeight));
        h = static_cast<float>(std::max(device->screenWidth, device->screenHeight));
    }
    // Geometric mean of the width and height ratios, so the scaled screen has the area of the
    // reference canvas. For 720x1280: 768/720 is 1.067, 1024/1280 is 0.8, and the root of their
    // product is about 0.924. The max with 1 keeps a screen size of zero from dividing by zero.
    canvasScalerRatio =
        std::sqrt((CanvasResolutionW / std::max(w, 1.0f)) * (CanvasResolutionH / std::max(h, 1.0f)));
    OvixLogs::Log("Canvas scaler ratio is " + std::to_string(canvasScalerRatio), Level::ALL_EVENTS);
    CheckWidthHeight(false);
    OvixLogs::Log(std::string("Ovixdisplayer is ready ") + (fullscreenPanelTemplate ? "true" : "false"),
                  Level::ALL_EVENTS);
}

void OvixDisplayer::PrepareCanvas() {
    if (canvas_) return;
    GameObject* canvas = scene().CreateObject("OvixCanvas");
    canvas->rect.Stretch();
    // Over everything the game draws.
    canvas->SetAsLastSibling();
    canvas_ = canvas;
    auto* orientation = canvas->AddComponent<OvixOrientation>();
    orientation->Init([this] { HandleRotation(); });
}

void OvixDisplayer::CheckWidthHeight(bool refresh) {
    const DeviceInfo* device = services().device;
    float shortSide = device ? static_cast<float>(std::min(device->screenWidth, device->screenHeight)) : 720;
    float longSide = device ? static_cast<float>(std::max(device->screenWidth, device->screenHeight)) : 1280;
    bool landscape = Landscape(services());
    // The ratio was taken with the short side first, so one value serves both orientations and
    // just the sides swap. With 0.924 a 720x1280 screen gives about 665x1182 upright and 1182x665
    // on its side.
    RealCanvasWidth = canvasScalerRatio * (landscape ? longSide : shortSide);
    RealCanvasHeight = canvasScalerRatio * (landscape ? shortSide : longSide);
    OvixLogs::Log(std::string("Real canvas size (landscape ") + (landscape ? "true" : "false") + ") is " +
                      std::to_string(RealCanvasWidth) + "x" + std::to_string(RealCanvasHeight),
                  Level::ALL_EVENTS);
    (void)refresh;
}

void OvixDisplayer::Fit(GameObject& media, float width, float height) const {
    // The game's canvas keeps its reference size whichever way the screen is held, so media are
    // fitted, whole and centred, into the canvas as it is on screen.
    Vec2 canvas = scene().canvasSize;
    // A medium of unknown size takes the whole canvas size; this also keeps the divisions below
    // from a zero divisor.
    if (width <= 0 || height <= 0) {
        media.rect.sizeDelta = canvas;
        return;
    }
    // The smaller ratio lets the whole medium fit. On a 768x1024 canvas a 1080x1920 picture has
    // ratios 0.711 and 0.533, so it is drawn at 576x1024 with bars left and right.
    float scale = std::min(canvas.x / width, canvas.y / height);
    media.rect.SetAnchor({0.5f, 0.5f});
    media.rect.pivot = {0.5f, 0.5f};
    media.rect.anchoredPosition = {};
    media.rect.sizeDelta = {width * scale, height * scale};
}

void OvixDisplayer::WireClicks(GameObject& panel, const OvixPlacementPtr& placement) {
    auto* clicks = panel.GetComponent<OvixPanelClicks>();
    if (!clicks) clicks = panel.AddComponent<OvixPanelClicks>();
    std::weak_ptr<OvixPlacement> weak = placement;
    clicks->SetOnAdClickListener([this, weak] {
        OvixLogs::Log("Click on Ad", Level::SOME_EVENTS);
        // Locked before RemovePanel, which resets currentPlacement_ and could otherwise release
        // the last owner. The callback comes after the removal, so it finds no current panel and
        // may show another placement.
        OvixPlacementPtr p = weak.lock();
        RemovePanel();
        if (p && onAdClick) onAdClick(p);
    });
    clicks->SetOnVoidClickListener([this, weak] {
        OvixLogs::Log("Click on Close/Overlay", Level::SOME_EVENTS);
        OvixPlacementPtr p = weak.lock();
        RemovePanel();
        if (p && onCloseClick) onCloseClick(p);
    });
}

bool OvixDisplayer::ShowPlacement(const OvixPlacementPtr& placement, std::function<void()> didShow) {
    if (!placement) return false;
    switch (placement->type) {
        // App pages and embeds get no panel here: they are marked seen and reported as shown, even
        // while a full-screen panel is up, and didShow is not run.
        case OvixPlacement::OvixPlacementType::APP_PAGE:
            OvixLogs::Log("Show app_page " + placement->name, Level::FEW_EVENTS);
            placement->seen = true;
            return true;
        case OvixPlacement::OvixPlacementType::EMBED:
            OvixLogs::Log("Show embed " + placement->name, Level::FEW_EVENTS);
            placement->seen = true;
            return true;
        default:
            break;
    }
    // A second panel would overwrite currentPanel_ and currentPlacement_, leaving the first on
    // screen with nothing to remove it.
    if (currentPanel_) {
        OvixLogs::LogError("Cannot show " + placement->name + " : a placement is already on screen");
        return false;
    }
    if (!placement->videoPath.empty()) return ShowVideo(placement, std::move(didShow));
    return ShowPicture(placement, std::move(didShow));
}

bool OvixDisplayer::ShowPicture(const OvixPlacementPtr& placement, std::function<void()> didShow) {
    // The picture of the screen's orientation, or the other one (letterboxed) when only it exists.
    bool landscape = Landscape(services());
    const std::string& wanted = landscape ? placement->landscapePath : placement->portraitPath;
    const std::string& other = landscape ? placement->portraitPath : placement->landscapePath;
    const std::string& path = !wanted.empty() ? wanted : other;
    // Sprite 0 stands for no picture, whether the path is empty, the downloader is missing or the
    // lookup gives none. A non-zero sprite also proves that imageDownloader is set, which the
    // PictureSize call below relies on.
    SpriteId sprite = path.empty() || !imageDownloader ? 0 : imageDownloader->SpriteFor(path);
    if (!sprite || !fullscreenPanelTemplate || !canvas_) {
        // No medium, no show: nothing is drawn and nothing reported.
        OvixLogs::LogError("Cannot show placement " + placement->name + " : its picture is missing");
        return false;
    }
    OvixLogs::Log("Show fullscreen interstitial " + placement->name + ", ID " + std::to_string(placement->ID),
                  Level::FEW_EVENTS);
    GameObject* panel = fullscreenPanelTemplate(scene(), *canvas_);
    canvas_->SetAsLastSibling();
    GameObject* media = panel->childCount() > 0 ? panel->child(0) : nullptr;
    WireClicks(*panel, placement);
    currentPanel_ = panel;
    currentPlacement_ = placement;
    shownMedia_ = path;
    if (media) {
        if (auto* image = media->GetComponent<Image>()) {
            image->sprite = sprite;
            image->color = Color{1, 1, 1, 1};
        }
        auto [w, h] = imageDownloader->PictureSize(path);
        Fit(*media, static_cast<float>(w), static_cast<float>(h));
    }
    placement->seen = true;
    if (didShow) didShow();
    return true;
}

bool OvixDisplayer::ShowVideo(const OvixPlacementPtr& placement, std::function<void()> didShow) {
    std::optional<std::string> head =
        imageDownloader ? imageDownloader->ReadHead(placement->videoPath, 64) : std::nullopt;
    if (!head || !fullscreenVideoTemplate || !canvas_) {
        OvixLogs::LogError("Cannot show placement " + placement->name + " : its video is missing");
        return false;
    }
    OvixLogs::Log("Show fullscreen video " + placement->name + ", ID " + std::to_string(placement->ID),
                  Level::FEW_EVENTS);
    GameObject* panel = fullscreenVideoTemplate(scene(), *canvas_);
    canvas_->SetAsLastSibling();
    WireClicks(*panel, placement);
    // The close area works from the first frame; the ad area once the video plays.
    if (auto* clicks = panel->GetComponent<OvixPanelClicks>()) clicks->adAreaOpen = false;
    currentPanel_ = panel;
    currentPlacement_ = placement;
    shownMedia_ = placement->videoPath;
    player_ = std::make_unique<SimulatedVideoPlayer>(videoSettings);
    player_->Prepare(placement->videoPath, *head);
    // Kept until the video plays: ShowVideo answers true while the player is still preparing, and
    // a video that fails later drops didShow unrun.
    videoDidShow_ = std::move(didShow);
    // RemovePanel does not reset the wait, so it starts from zero here; a leftover value would cut
    // the next video's preparing time short.
    prepareWaited_ = 0;
    videoPlaying_ = false;
    return true;
}

void OvixDisplayer::VideoPrepared() {
    GameObject* panel = currentPanel_.Get();
    if (!panel || !player_) return;
    if (GameObject* media = panel->childCount() > 0 ? panel->child(0) : nullptr) {
        Fit(*media, static_cast<float>(player_->width()), static_cast<float>(player_->height()));
        // The simulated player decodes no frames: its picture is the promoted app's icon, whole,
        // on the video's dark frame.
        if (auto* image = media->GetComponent<Image>()) {
            SpriteId icon = imageDownloader && currentPlacement_
                                ? imageDownloader->SpriteFor(currentPlacement_->iconPath)
                                : 0;
            image->sprite = icon;
            image->preserveAspect = icon != 0;
            image->color = icon ? Color{1, 1, 1, 1} : Color::Hex(0x1b2631);
        }
    }
    if (auto* clicks = panel->GetComponent<OvixPanelClicks>()) clicks->adAreaOpen = true;
    player_->Play();
    videoPlaying_ = true;
    if (currentPlacement_) currentPlacement_->seen = true;
    // Moved into a local first: a callback that removes the panel also clears videoDidShow_, which
    // would otherwise destroy the function while it runs.
    if (auto didShow = std::move(videoDidShow_)) didShow();
    videoDidShow_ = nullptr;
}

void OvixDisplayer::VideoFailed(const char* why) {
    OvixLogs::LogError(std::string("The video could not be played (") + why + "); the panel is closed");
    // Copied first because RemovePanel clears currentPlacement_; the callback then runs with the
    // screen free.
    OvixPlacementPtr placement = currentPlacement_;
    RemovePanel();
    if (placement && onVideoFailed) onVideoFailed(placement);
}

void OvixDisplayer::Update() {
    if (!player_) return;
    if (!currentPanel_) {
        player_.reset();
        return;
    }
    float dt = time().unscaledDeltaTime;
    player_->Update(dt);
    if (!videoPlaying_) {
        prepareWaited_ += dt;
        // Prepared is tested before the time limit, so a video that becomes ready in the very
        // frame the wait runs out still plays.
        if (player_->isPrepared()) {
            VideoPrepared();
        } else if (player_->unreadable()) {
            VideoFailed("the file is not a video");
        } else if (prepareWaited_ >= maxPrepareSeconds) {
            VideoFailed("it did not prepare in time");
        }
        return;
    }
    // Being stopped is not enough: the player must also know its length and have reached it, so a
    // pause halfway leaves the panel up.
    if (!player_->isPlaying() && player_->frameCount() > 0 && player_->frame() >= player_->frameCount()) {
        // The end of a video closes its panel without a close notification.
        RemovePanel();
        OvixLogs::Log("Video ended", Level::ALL_EVENTS);
    }
}

// The shared teardown for clicks, video end, failure, rotation and destruction. It can run with
// nothing shown. Callers that need the placement afterwards copy it first.
void OvixDisplayer::RemovePanel() {
    if (GameObject* panel = currentPanel_.Get()) scene().Destroy(panel);
    currentPanel_ = nullptr;
    currentPlacement_.reset();
    player_.reset();
    videoDidShow_ = nullptr;
    videoPlaying_ = false;
    shownMedia_.clear();
}

void OvixDisplayer::HandleRotation() {
    CheckWidthHeight(true);
    GameObject* panel = currentPanel_.Get();
    OvixPlacementPtr placement = currentPlacement_;
    if (!panel || !placement) return;
    if (player_) {
        // A video still preparing is left alone, as VideoPrepared fits it to the canvas of that
        // moment.
        if (videoPlaying_ && panel->childCount() > 0)
            Fit(*panel->child(0), static_cast<float>(player_->width()),
                static_cast<float>(player_->height()));
        return;
    }
    // Rebuilt for the new orientation; the placement was already reported once.
    RemovePanel();
    ShowPicture(placement, nullptr);
}

void OvixDisplayer::OnDestroy() {
    RemovePanel();
    // The canvas is a separate scene object whose OvixOrientation calls back into this displayer,
    // so it must not outlive it.
    if (GameObject* canvas = canvas_.Get()) scene().Destroy(canvas);
}

}  // namespace mf
