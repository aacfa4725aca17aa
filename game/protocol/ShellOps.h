#pragma once
#include <nlohmann/json.hpp>

namespace mf {

class Scene;

// Adds the app shell's parts of `state`: `consent` {shown, set, language}, `settings` {panelOpen,
// music, sound, notifications}, `audio` {musicVolume, soundVolume}, `notifications` {scheduled:
// [{id, seconds, title, text, channel, layout}]}, `rate` {box, dropPending, panelOpen, part,
// pressed}, `shell` {urls: [{url, opened}]}, `quitPrompt` and `whatsNew` {buttonShown, panelOpen}.
void AddShellState(Scene& scene, nlohmann::json& state);

// `cheat` {"rateBox": true}: the rate box's wait ends now (a drop must be pending). The check
// answers the error, or empty when the key is absent or good; the apply acts on a checked command.
std::string CheckShellCheat(const nlohmann::json& command);
void ApplyShellCheat(const nlohmann::json& command);

}  // namespace mf
