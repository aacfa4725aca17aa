#pragma once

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
};

}  // namespace mf
