/*
 * Loads the cross-promotion settings from JSON and builds the scene objects that use them.
 * LoadKitContent starts from the defaults in KitContent and replaces a field only when the JSON
 * value passes its check, so one bad value costs only that one setting. BuildKitScene copies the
 * result into a holder object that carries both the manager and the developer host, gives the
 * manager two panel factories, and wires a button to the host. MakePanel does its work only when
 * one of those factories is called.
 */
#include "game/scene/KitScene.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/UI.h"
#include "game/crosspromo/OvixDevHost.h"
#include "game/crosspromo/OvixManager.h"
#include "game/crosspromo/OvixPanelClicks.h"
#include "game/crosspromo/OvixTools.h"
#include "game/scene/SceneWidgets.h"

namespace mf {
namespace {

using json = nlohmann::json;
using namespace widgets;

// A full-screen panel: a dimmed background and a close box (the close area), and over the
// background the media image (the ad area).
GameObject* MakePanel(Scene& scene, GameObject& canvas, const char* name, Color media) {
    GameObject* panel = MakeStretched(scene, name, &canvas);
    AddImage(panel, Color{0, 0, 0, 0.85f}, true);
    // The click component goes on first, because the three buttons below capture its raw pointer
    // in their handlers.
    auto* clicks = panel->AddComponent<OvixPanelClicks>();
    panel->AddComponent<Button>()->Bind("OvixPanelClicks.OnVoidClick", [clicks] { clicks->OnVoidClick(); });
    GameObject* image = Make(scene, "Media", panel, {0.5f, 0.5f}, {0, 0}, scene.canvasSize);
    AddImage(image, 0, media, true);
    image->AddComponent<Button>()->Bind("OvixPanelClicks.OnAdClick", [clicks] { clicks->OnAdClick(); });
    GameObject* close = Make(scene, "Close", panel, {1, 1}, {-52, -52}, {72, 72});
    AddImage(close, Color::Hex(0x2c3e50), true);
    AddLabel(MakeStretched(scene, "Text", close), "X", 40, Color{1, 1, 1, 1})->bold = true;
    close->AddComponent<Button>()->Bind("OvixPanelClicks.OnVoidClick", [clicks] { clicks->OnVoidClick(); });
    return panel;
}

}  // namespace

KitContent LoadKitContent(const std::filesystem::path& contentDir) {
    KitContent c;
    std::filesystem::path file = contentDir / "crosspromo.json";
    std::ifstream in(file);
    if (!in) {
        Log::Write("content: ", file.string(), " cannot be read; the kit's built-in settings are used");
        return c;
    }
    // With exceptions turned off, broken syntax yields a discarded value instead of a throw. The
    // object test is needed as well, since a valid array or bare number would fail at the key
    // lookups below.
    json j = json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        Log::Write("content: ", file.string(), " is not a JSON object; the kit's built-in settings are used");
        return c;
    }
    auto bad = [](const char* key) {
        Log::Write("content: crosspromo.json \"", key, "\" is malformed; the built-in value is kept");
    };
    // An absent key keeps the default silently; only a wrong value is logged. The type test comes
    // first because get throws on a string. 10.0 is refused, as it is stored as a floating-point
    // number. The upper limit, 1 << 30 or 1073741824, fits an int, so the final conversion cannot
    // overflow.
    auto readInt = [&](const char* key, int& out) {
        if (!j.contains(key)) return;
        if (j[key].is_number_integer() && j[key].get<long long>() >= 0 &&
            j[key].get<long long>() <= 1 << 30) {
            out = j[key].get<int>();
        } else {
            bad(key);
        }
    };
    // Whole and fractional numbers from 0 to 3600 pass, both ends included: 5 and 0.5 are taken,
    // while -1 and 3601 keep the default.
    auto readSeconds = [&](const char* key, float& out) {
        if (!j.contains(key)) return;
        if (j[key].is_number() && j[key].get<double>() >= 0 && j[key].get<double>() <= 3600) {
            out = j[key].get<float>();
        } else {
            bad(key);
        }
    };
    // An empty string is refused like a wrong type, so it cannot blank out a default.
    auto readText = [&](const char* key, std::string& out) {
        if (!j.contains(key)) return;
        if (j[key].is_string() && !j[key].get<std::string>().empty()) {
            out = j[key].get<std::string>();
        } else {
            bad(key);
        }
    };
    // The address waits in a local until IsAllowedAddress accepts it. When the key is missing or
    // malformed, base still holds the built-in address, and that is what gets checked.
    std::string base = c.productionBase;
    readText("productionBase", base);
    if (OvixTools::IsAllowedAddress(base)) {
        c.productionBase = base;
    } else {
        bad("productionBase");
    }
    readInt("androidAppID", c.androidAppID);
    readInt("appleAppID", c.appleAppID);
    readText("devPlacement", c.devPlacement);
    readSeconds("maxVideoPrepareSeconds", c.maxVideoPrepareSeconds);
    readSeconds("videoPrepareSeconds", c.videoPrepareSeconds);
    readSeconds("videoDurationSeconds", c.videoDurationSeconds);
    return c;
}

void BuildKitScene(Scene& scene, GameObject& canvas, const KitContent& content, bool showDevButton) {
    GameObject* holder = scene.CreateObject("OvixManager");
    auto* kit = holder->AddComponent<OvixManager>();
    kit->androidAppID = content.androidAppID;
    kit->appleAppID = content.appleAppID;
    kit->baseURL = content.productionBase;
    kit->maxVideoPrepareSeconds = content.maxVideoPrepareSeconds;
    kit->videoSettings.prepareSeconds = content.videoPrepareSeconds;
    kit->videoSettings.durationSeconds = content.videoDurationSeconds;
    // The factories capture nothing and receive the scene and canvas as arguments, so they stay
    // callable after this function returns; each call builds a new panel.
    kit->fullscreenPanelTemplate = [](Scene& s, GameObject& c) {
        return MakePanel(s, c, "PanelFullscreen", Color{1, 1, 1, 1});
    };
    kit->fullscreenVideoTemplate = [](Scene& s, GameObject& c) {
        return MakePanel(s, c, "PanelFullscreenVideo", Color::Hex(0x101010));
    };
    auto* host = holder->AddComponent<OvixDevHost>();
    host->placementName = content.devPlacement;

    // In the settings panel's bottom-left corner, where a developer finds it and a player never
    // meets it (shown with --dev-panel only).
    GameObject* settings = scene.FindByPath("Canvas/SettingsPanel/Box");
    // The offset is chosen together with the parent, because (-235, -360) is measured from the
    // middle of the settings box. Without that box the button lands in the middle of the canvas,
    // so the settings panel has to be built first.
    GameObject* button = Make(scene, "KitButton", settings ? settings : &canvas, {0.5f, 0.5f},
                              settings ? Vec2{-235, -360} : Vec2{0, 0}, {80, 80});
    AddImage(button, Color::Hex(0x8e44ad), true);
    button->AddComponent<Button>()->Bind("OvixDevHost.OnClick_Kit", [host] { host->OnClick_Kit(); });
    AddLabel(MakeStretched(scene, "Text", button), "Kit", 18, Color{1, 1, 1, 1})->bold = true;
    button->SetActive(showDevButton);
}

}  // namespace mf
