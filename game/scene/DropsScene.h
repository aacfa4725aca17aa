#pragma once
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace mf {

class Scene;
class GameObject;
struct DeviceSettings;
class MapSettings;

// Builds the drops and the board geometry into the main scene: the drop timer with its bar and x2
// marker, the crate manager with the crate, flash and shadow templates, the board's device settings (from
// content/map_settings.json) and the start of a finished tutorial. Call it after the board is built: it lays
// out the board's grid and places the bar under it.
void BuildDropsScene(Scene& scene, GameObject& canvas, std::string_view contentDir);

// Reads one device's grid settings ({"CellSize": [[w, h], ...], "Spacing": [[x, y], ...],
// "PaddingLeft": [...], "PaddingTop": [...], "ConstraightCount": [...]}). On a malformed entry
// `error` says what is wrong and `out` is left as it was.
bool ReadDeviceSettings(const nlohmann::json& json, DeviceSettings& out, std::string& error);

// Loads the four settings sets from a map settings file; a missing or malformed file or set is
// logged and leaves that set empty, so the board keeps the layout it was built with.
void LoadMapSettings(const std::string& path, MapSettings& settings);

}  // namespace mf
