#pragma once
#include <functional>
#include <string>

namespace mf {

class KeyValueStore;
class Clock;
class Random;
class AudioOutput;
class HttpClient;
class AdNetwork;
class AnalyticsSdk;
class LocalNotifications;
class Shell;
struct DeviceInfo;
class Localization;
class SpriteRegistry;

// The platform seams a scene's components reach: set by the composition root, each one a real
// backend or its null stand-in. Nothing here is owned by the scene.
struct Services {
    KeyValueStore* store = nullptr;
    Clock* clock = nullptr;
    Random* random = nullptr;
    AudioOutput* audio = nullptr;
    HttpClient* http = nullptr;
    AdNetwork* ads = nullptr;
    AnalyticsSdk* adAnalytics = nullptr;
    AnalyticsSdk* appEvents = nullptr;
    LocalNotifications* notifications = nullptr;
    Shell* shell = nullptr;
    DeviceInfo* device = nullptr;
    Localization* localization = nullptr;
    SpriteRegistry* sprites = nullptr;
    // The app's data folder, where the store and the old save file live; empty when there is none.
    std::string dataDir;
    // Asks the app to quit once the current frame is over (a reset button); unset: nothing quits.
    std::function<void()> requestQuit;
};

}  // namespace mf
