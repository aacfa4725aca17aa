/*
 * Builds the ad part of the scene: the managers outside the canvas, and on it the watched-video
 * confirmation, the no-video badge, the ad counter, the banner and the simulated full-screen
 * advert. LoadAdsContent reads ads.json, ReadAdsSettings turns it into settings, and
 * BuildAdsObjects hands these to the builders that need them and gathers the results in one
 * AdsObjects. Missing or mistyped content does not stop the build; the settings then keep their
 * defaults. PlaceAdViewsOnTop works on the finished objects.
 */
#include "game/scene/AdsScene.h"

#include "game/scene/SceneWidgets.h"

#include <cctype>
#include <fstream>

#include "engine/Localization.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/UI.h"
#include "game/ads/AdBannerView.h"
#include "game/ads/AdOverlay.h"
#include "game/ads/AdsCounter.h"
#include "game/ads/AdsManager.h"
#include "game/ads/InterstitialsManager.h"
#include "game/ads/MediationManager.h"
#include "game/ads/VideoButtonsState.h"
#include "game/ads/VideoNotAvailableBadge.h"
#include "game/ads/VideoWatchedEffect.h"
#include "game/board/UIManager.h"

namespace mf {
namespace {

using namespace widgets;

// Used for checks alone: a key or id of another length is logged but kept as it is.
constexpr std::size_t kSdkKeyLength = 86;
constexpr std::size_t kAdUnitIdLength = 16;

// Leaves `out` untouched when the key is missing or its value is not a text, so the caller's
// default stands.
void ReadText(const nlohmann::json& content, const char* key, std::string& out) {
    auto it = content.find(key);
    if (it == content.end() || !it->is_string()) {
        Log::Write("ads content: \"", key, "\" is missing or not a text; left empty");
        return;
    }
    out = it->get<std::string>();
}

// Both upper and lower case digits pass; one other character, or a 17th, makes it false.
bool IsAdUnitId(const std::string& id) {
    if (id.size() != kAdUnitIdLength) return false;
    // The cast matters for characters beyond ASCII: isxdigit is undefined for the negative values
    // a plain char can have.
    for (char c : id)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

// The ad service and the mediation wrapper: objects of their own, outside the canvas.
void BuildManagers(Scene& scene, const AdsSettings& settings, AdsObjects& out) {
    // The ad service and the interstitials share one object; mediation gets its own because it
    // must be switched off while it is filled.
    GameObject* service = scene.CreateObject("AdsManager");
    out.adsManager = service->AddComponent<AdsManager>();
    out.interstitialsManager = service->AddComponent<InterstitialsManager>();

    // Built inactive so the settings are in place when the wrapper is first enabled and starts the SDK.
    GameObject* mediation = scene.CreateObject("MediationManager");
    mediation->SetActive(false);
    out.mediationManager = mediation->AddComponent<MediationManager>();
    out.mediationManager->sdkKey = settings.sdkKey;
    out.mediationManager->rewardedAdUnitId = settings.rewardedAdUnitId;
    out.mediationManager->interstitialAdUnitId = settings.interstitialAdUnitId;
    out.mediationManager->bannerAdUnitId = settings.bannerAdUnitId;
    mediation->SetActive(true);

    out.videoButtonsState = scene.CreateObject("VideoButtonsState")->AddComponent<Ads::VideoButtonsState>();
}

void BuildVideoWatchedEffect(Scene& scene, GameObject* canvas, AdsObjects& out) {
    // The component sits on the root and only `panel` below it is switched off, so hiding the
    // panel leaves the component's own object active. The other canvas builders below follow the
    // same split.
    GameObject* root = scene.CreateObject("VideoWatchedEffect", canvas);
    root->rect.Stretch();
    auto* effect = root->AddComponent<Features::VideoWatchedEffect>();

    GameObject* panel = scene.CreateObject("panel", root);
    panel->rect.Stretch();
    // The backdrop takes every tap while the panel is up.
    AddImage(panel, Color::Hex(0x000000, 0.7f), true);
    GameObject* box = Make(scene, "Box", panel, {0.5f, 0.5f}, {0, 0}, {600, 560});
    AddImage(box, Color::Hex(0x2c3e50), true);
    GameObject* icon = Make(scene, "icon", box, {0.5f, 1}, {0, -150}, {200, 200});
    effect->icon = AddImage(icon, Color{}, false);
    GameObject* text = Make(scene, "descriptionText", box, {0.5f, 0.5f}, {0, -40}, {540, 140});
    effect->descriptionText = AddLabel(text, "", 34, Color::Hex(0xffffff));
    GameObject* close = Make(scene, "CloseButton", box, {0.5f, 0}, {0, 80}, {260, 90});
    AddImage(close, Color::Hex(0x27ae60), true);
    // The tap goes through the effect instead of hiding the panel directly, because the effect
    // refuses to close during its first moments.
    close->AddComponent<Button>()->Bind("Features.VideoWatchedEffect.OnClick_Close",
                                        [effect] { effect->OnClick_Close(); });
    GameObject* closeText = scene.CreateObject("Text", close);
    closeText->rect.Stretch();
    AddLabel(closeText, Localized(scene, "OK"), 36, Color::Hex(0xffffff));

    effect->panel = panel;
    panel->SetActive(false);
    out.videoWatchedEffect = effect;
}

void BuildVideoNotAvailableBadge(Scene& scene, GameObject* canvas, AdsObjects& out) {
    GameObject* root = MakeInSlot(scene, *canvas, "VideoNotAvailableBadge", slots::Notice);
    auto* badge = root->AddComponent<Features::VideoNotAvailableBadge>();
    GameObject* shown = scene.CreateObject("badge", root);
    shown->rect.Stretch();
    // The badge takes no taps, so what lies under it can still be pressed.
    AddImage(shown, Color::Hex(0xc0392b, 0.9f), false);
    GameObject* text = scene.CreateObject("Text", shown);
    text->rect.Stretch();
    AddLabel(text, Localized(scene, "No video available now"), 28, Color::Hex(0xffffff));
    shown->SetActive(false);
    badge->badge = shown;
    out.videoNotAvailableBadge = badge;
}

void BuildAdsCounter(Scene& scene, GameObject* canvas, const AdsSettings& settings, AdsObjects& out) {
    GameObject* root = scene.CreateObject("AdsCounter", canvas);
    root->rect.Stretch();
    auto* counter = root->AddComponent<AdsCounter>();
    // The settings have been checked by ReadAdsSettings, so the maximum is at least 1 whenever it
    // came from the content.
    counter->isEnabled = settings.adsCounterEnabled;
    counter->maxAdsCount = settings.maxAdsCount;

    // Top-anchored with its pivot on its bottom edge: at the hidden height it sits above the screen.
    GameObject* popup = Make(scene, "parentRect", root, {0.5f, 1}, {0, AdsCounter::kHiddenY}, {560, 140});
    popup->rect.pivot = {0.5f, 0};
    AddImage(popup, Color::Hex(0x2c3e50), false);
    GameObject* rays = Make(scene, "raysRect", popup, {0, 0.5f}, {70, 0}, {110, 110});
    AddImage(rays, Color::Hex(0xf1c40f, 0.6f), false);
    GameObject* track = Make(scene, "SliderBack", popup, {0.5f, 0.5f}, {50, -25}, {360, 34});
    AddImage(track, Color::Hex(0x1a252f), false);
    GameObject* fill = scene.CreateObject("slider", track);
    fill->rect.Stretch();
    counter->slider = AddImage(fill, Color::Hex(0x27ae60), false);
    // The bar's visible part is its fill amount, not its width: 0 shows nothing of it and 0.5 half
    // of the track.
    counter->slider->fillMethod = Image::FillMethod::Horizontal;
    counter->slider->fillAmount = 0;
    GameObject* text = Make(scene, "countText", popup, {0.5f, 0.5f}, {50, 25}, {300, 50});
    counter->countText = AddLabel(text, "", 34, Color::Hex(0xffffff));
    // Room for 24 characters from the start, so a count text written in place up to that length
    // needs no allocation.
    counter->countText->text.reserve(24);
    counter->parentRect = popup;
    counter->raysRect = rays;

    GameObject* success = Make(scene, "successPanel", root, {0.5f, 0.5f}, {0, 0}, {600, 320});
    AddImage(success, Color::Hex(0x2c3e50), true);
    GameObject* successText = Make(scene, "Text", success, {0.5f, 0.5f}, {0, 40}, {560, 160});
    AddLabel(successText, Localized(scene, "You watched them all! No more ads between rounds."), 32,
             Color::Hex(0xffffff));
    GameObject* ok = Make(scene, "CloseButton", success, {0.5f, 0}, {0, 70}, {220, 80});
    AddImage(ok, Color::Hex(0x27ae60), true);
    // Closing needs nothing from the counter, so the handler holds just the panel; SetBackActions
    // gives the back key the same effect.
    ok->AddComponent<Button>()->Bind("AdsCounter.OnClick_CloseSuccessPanel",
                                     [success] { success->SetActive(false); });
    GameObject* okText = scene.CreateObject("Text", ok);
    okText->rect.Stretch();
    AddLabel(okText, Localized(scene, "OK"), 32, Color::Hex(0xffffff));
    success->SetActive(false);
    counter->successPanel = success;
    out.adsCounter = counter;
}

// The banner strip at the bottom edge: the network's white banner with its creative, one tap area.
void BuildAdBanner(Scene& scene, GameObject* canvas, AdsObjects& out) {
    GameObject* root = scene.CreateObject("AdBanner", canvas);
    root->rect.Stretch();
    auto* view = root->AddComponent<AdBannerView>();
    // The offset is half the height, which puts the strip's lower edge on the bottom of the
    // screen: a height of 100 would centre it at 50 and let it cover 0 to 100.
    GameObject* strip =
        Make(scene, "AdBannerStrip", root, {0.5f, 0}, {0, kBannerHeight / 2}, {720, kBannerHeight});
    AddImage(strip, Color::Hex(0xffffff), true);
    strip->AddComponent<Button>()->Bind("AdBannerView.OnClick_Banner", [view] { view->OnClick_Banner(); });
    GameObject* tag = Make(scene, "AdBannerTag", strip, {0, 1}, {28, -18}, {44, 28});
    // The tag's image is not a tap target, so a tap on it still reaches the strip's button.
    AddImage(tag, Color::Hex(0xf1c40f), false);
    AddLabel(MakeStretched(scene, "Text", tag), "Ad", 20, Color::Hex(0x2c3e50))->bold = true;
    view->creativeText = AddLabel(Make(scene, "AdBannerCreative", strip, {0.5f, 0.5f}, {0, 12}, {600, 40}),
                                  "", 30, Color::Hex(0x2c3e50));
    view->creativeText->bold = true;
    view->creativeText->text.reserve(48);
    AddLabel(Make(scene, "AdBannerHint", strip, {0.5f, 0.5f}, {0, -22}, {600, 30}),
             Localized(scene, "Tap to visit the advertiser"), 22, Color::Hex(0x7f8c8d));
    strip->SetActive(false);
    view->banner = strip;
    out.adBannerView = view;
}

// The advert area and the close button are separate tap targets on one panel: the first reports a
// click on the ad, the second asks to close. A tap elsewhere is swallowed by the panel.
void BuildAdOverlay(Scene& scene, GameObject* canvas, AdsObjects& out) {
    GameObject* root = scene.CreateObject("AdOverlay", canvas);
    root->rect.Stretch();
    auto* overlay = root->AddComponent<AdOverlay>();

    GameObject* panel = scene.CreateObject("AdOverlayPanel", root);
    panel->rect.Stretch();
    // Opaque to taps: nothing under a playing video can be touched.
    AddImage(panel, Color::Hex(0x000000), true);
    // The simulated advert itself: a tap on it counts as a click on the ad.
    GameObject* clickArea = Make(scene, "AdOverlayClickArea", panel, {0.5f, 0.5f}, {0, -40}, {640, 900});
    AddImage(clickArea, Color::Hex(0x2c3e50), true);
    clickArea->AddComponent<Button>()->Bind("AdOverlay.OnClick_Ad", [overlay] { overlay->OnClick_Ad(); });
    AddLabel(Make(scene, "AdOverlayAdvert", clickArea, {0.5f, 0.5f}, {0, 60}, {600, 200}),
             Localized(scene, "Your advert here"), 56, Color::Hex(0xf1c40f))
        ->bold = true;
    AddLabel(Make(scene, "AdOverlayHint", clickArea, {0.5f, 0.5f}, {0, -60}, {600, 80}),
             Localized(scene, "Tap to visit the advertiser"), 32, Color::Hex(0xbdc3c7));
    GameObject* title = Make(scene, "AdOverlayTitle", panel, {0.5f, 1}, {0, -90}, {600, 70});
    overlay->titleText = AddLabel(title, "Rewarded video", 44, Color::Hex(0xffffff));
    overlay->titleText->text.reserve(24);
    GameObject* countdown = Make(scene, "AdOverlayCountdown", panel, {0.5f, 1}, {0, -160}, {300, 60});
    overlay->countdownText = AddLabel(countdown, "", 36, Color::Hex(0xbdc3c7));
    overlay->countdownText->text.reserve(24);
    GameObject* close = Make(scene, "AdOverlayCloseButton", panel, {1, 1}, {-70, -70}, {90, 90});
    AddImage(close, Color::Hex(0x7f8c8d), true);
    close->AddComponent<Button>()->Bind("AdOverlay.OnClick_Close", [overlay] { overlay->OnClick_Close(); });
    GameObject* closeText = scene.CreateObject("Text", close);
    closeText->rect.Stretch();
    AddLabel(closeText, "X", 44, Color::Hex(0xffffff));

    panel->SetActive(false);
    overlay->panel = panel;
    out.adOverlay = overlay;
}

// What the back key does on the ad panels: a playing video keeps the key (it ends or is closed by
// its own button), the confirmation and the counter's panel close as their buttons close them.
void SetBackActions(AdsObjects& out) {
    // The overlay, the effect and the counter are used below without a test for null, so the
    // builders of all three must have run. Without a UIManager the panels get no back action here.
    UIManager* ui = UIManager::Instance;
    if (!ui) return;
    ui->SetBackAction(out.adOverlay->panel, [] {});
    Features::VideoWatchedEffect* effect = out.videoWatchedEffect;
    // The confirmation covers the screen, so it is one of the full-screen panels.
    // In its first 0.5 s it takes no close, so the back key is refused then too.
    ui->allPanels.push_back(effect->panel);
    // `canClose` is read through the pointer each time the check runs; a copy taken now would keep
    // the starting value.
    ui->SetBackAction(
        effect->panel, [effect] { effect->OnClick_Close(); }, [effect] { return effect->canClose; });
    GameObject* success = out.adsCounter->successPanel;
    ui->SetBackAction(success, [success] { success->SetActive(false); });
}

}  // namespace

// Reads value by value, so one bad entry costs only itself: a wrong maxAdsCount leaves the ids and
// isEnabled as read.
AdsSettings ReadAdsSettings(const nlohmann::json& content) {
    AdsSettings settings;
    if (!content.is_object()) {
        Log::Line("ads content: not a JSON object; the ad service runs without keys");
        return settings;
    }
    ReadText(content, "sdkKey", settings.sdkKey);
    ReadText(content, "rewardedAdUnitId", settings.rewardedAdUnitId);
    ReadText(content, "interstitialAdUnitId", settings.interstitialAdUnitId);
    ReadText(content, "bannerAdUnitId", settings.bannerAdUnitId);
    // An empty key is not measured, as ReadText has already logged a missing one. The message
    // gives the length and not the key itself.
    if (!settings.sdkKey.empty() && settings.sdkKey.size() != kSdkKeyLength)
        Log::Write("ads content: \"sdkKey\" has ", static_cast<unsigned long>(settings.sdkKey.size()),
                   " characters, not ", static_cast<unsigned long>(kSdkKeyLength));
    // The loop takes pointers to avoid copying the strings, and an id that fails the test stays in
    // the settings.
    for (const std::string* id :
         {&settings.rewardedAdUnitId, &settings.interstitialAdUnitId, &settings.bannerAdUnitId})
        if (!id->empty() && !IsAdUnitId(*id))
            Log::Write("ads content: ad-unit id '", *id, "' is not 16 hexadecimal digits");

    auto counter = content.find("adsCounter");
    // The whole "adsCounter" part is optional, so its absence is not logged.
    if (counter == content.end()) return settings;
    if (!counter->is_object()) {
        Log::Line("ads content: \"adsCounter\" is not an object; the counter keeps its defaults");
        return settings;
    }
    if (auto it = counter->find("isEnabled"); it != counter->end()) {
        if (it->is_boolean()) {
            settings.adsCounterEnabled = it->get<bool>();
        } else {
            Log::Line("ads content: \"adsCounter.isEnabled\" is not true or false; the counter is off");
        }
    }
    if (auto it = counter->find("maxAdsCount"); it != counter->end()) {
        // The number is compared as a long long before it is read as an int, so 5000000000 is
        // refused as too large instead of being cut down to an int. Also refused are 0, -3 and
        // 2.5, while 1 and 1000000 pass.
        if (it->is_number_integer() && it->get<long long>() > 0 && it->get<long long>() <= 1000000) {
            settings.maxAdsCount = it->get<int>();
        } else {
            Log::Write("ads content: \"adsCounter.maxAdsCount\" is not a positive count; using ",
                       settings.maxAdsCount);
        }
    }
    return settings;
}

// An unreadable or invalid file gives an empty object, which ReadAdsSettings accepts and answers
// with a log line for each missing text. Valid JSON of another kind, such as a list, is passed on
// as it is and refused there.
nlohmann::json LoadAdsContent(const std::filesystem::path& contentDir) {
    std::filesystem::path file = contentDir / "ads.json";
    std::ifstream in(file);
    if (!in) {
        Log::Write("ads content: cannot read ", file.string());
        return nlohmann::json::object();
    }
    nlohmann::json content = nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
    if (content.is_discarded()) {
        Log::Write("ads content: ", file.string(), " is not valid JSON");
        return nlohmann::json::object();
    }
    return content;
}

// A null canvas puts the views directly under the scene's root. The settings are read before
// anything is created, and the back actions come last because they need the finished panels.
AdsObjects BuildAdsObjects(Scene& scene, GameObject* canvas, const nlohmann::json& adsContent) {
    if (!canvas) canvas = &scene.Root();
    AdsSettings settings = ReadAdsSettings(adsContent);
    AdsObjects out;
    BuildManagers(scene, settings, out);
    BuildVideoWatchedEffect(scene, canvas, out);
    BuildVideoNotAvailableBadge(scene, canvas, out);
    BuildAdsCounter(scene, canvas, settings, out);
    BuildAdBanner(scene, canvas, out);
    BuildAdOverlay(scene, canvas, out);
    SetBackActions(out);
    return out;
}

// The order decides: the overlay moves last and so ends above the banner. Children A, banner,
// overlay, B become A, overlay, B, banner and then A, B, banner, overlay. Objects added to the
// canvas afterwards land after these two, so this belongs behind the other builders.
void PlaceAdViewsOnTop(const AdsObjects& ads) {
    if (ads.adBannerView) ads.adBannerView->gameObject().SetAsLastSibling();
    if (ads.adOverlay) ads.adOverlay->gameObject().SetAsLastSibling();
}

}  // namespace mf
