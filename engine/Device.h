#pragma once
#include <functional>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace mf {

// The identifier a platform gives when it has no unique device id to offer.
inline constexpr std::string_view kUnsupportedIdentifier = "n/a";

// How the device reaches the network, as the platform reports it.
enum class Reachability { None, Wifi, Carrier };

// What the game may ask of the device it runs on. On the desktop and in the headless driver every
// field comes from a preset and the command line, so phone, tablet, regional and offline behaviour
// can be played and tested anywhere.
struct DeviceInfo {
    int screenWidth = 1080;
    int screenHeight = 1920;
    float dpi = 420;
    std::string model = "mergeforge phone";
    std::string uniqueId = std::string(kUnsupportedIdentifier);
    // Two-letter lower-case language code.
    std::string language = "en";
    // Upper-case region code; empty when the platform reports none.
    std::string region = "US";
    Reachability reachability = Reachability::Wifi;
    // Package ids of the apps installed next to the game.
    std::set<std::string, std::less<>> installedApps;

    // Physical length of the screen's diagonal: the pixel sizes over the dpi, combined by Pythagoras;
    // 0 when the dpi is unknown (0 or less), so an unknown screen counts as a small one.
    float DiagonalInches() const;
    // Whether an app with that package id is installed.
    bool IsInstalled(std::string_view packageId) const;
    // Whether any network is reachable.
    bool IsReachable() const { return reachability != Reachability::None; }

    // A 5.2-inch phone: 1080 x 1920 pixels at 420 dpi.
    static DeviceInfo Phone();
    // A 10.1-inch tablet: 1600 x 2560 pixels at 300 dpi.
    static DeviceInfo Tablet();
    // The preset of that name ("phone" or "tablet"), or none.
    static std::optional<DeviceInfo> Preset(std::string_view name);
};

// The outcome of reading device options from a command line.
struct DeviceOptions {
    DeviceInfo device;
    // One message per malformed option; the field it names keeps its earlier value.
    std::vector<std::string> errors;
    // Every argument that is not a device option, in order, for the app's own parser.
    std::vector<std::string> rest;

    // Whether every device option was well formed.
    bool Ok() const { return errors.empty(); }
};

// Reads device options from the arguments after the program name, over `base`:
//   --device phone|tablet  --screen WxH  --dpi N  --lang xx  --region XX  --model NAME  --udid ID
//   --offline  --network none|wifi|carrier  --installed a,b,...
// Each takes its value as the next argument or after "=". A --device preset applies first wherever
// it stands, so "--screen 800x1280 --device tablet" is a tablet with an 800 x 1280 screen.
DeviceOptions ParseDeviceOptions(std::span<const std::string> args, DeviceInfo base = DeviceInfo::Phone());

}  // namespace mf
