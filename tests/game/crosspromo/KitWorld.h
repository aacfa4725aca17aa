#pragma once
// A scene with only the cross-promotion kit in it (its manager, templates and developer host, as
// the scene builder makes them), over a fake HTTP client that plays the kit's server: a campaign
// answer with a picture and a video interstitial and two native cards, their media, and the
// report addresses.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/Device.h"
#include "engine/FakeHttpClient.h"
#include "engine/Log.h"
#include "engine/MemoryStore.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Shell.h"
#include "engine/Sprites.h"
#include "engine/UI.h"
#include "game/crosspromo/OvixDevHost.h"
#include "game/crosspromo/OvixLogs.h"
#include "game/crosspromo/OvixManager.h"
#include "game/scene/KitScene.h"
#include "tests/support/KitAnswer.h"
#include "tests/support/MediaFiles.h"

namespace mf::testing {

// Plays the kit's server for a FakeHttpClient: answers by path, counts requests, and answers a
// path with a canned fault when told.
class FakeKitServer {
  public:
    nlohmann::json answer = KitAnswer();
    // Path (after the host) -> the response to give instead.
    std::map<std::string, HttpResponse> faults;
    std::map<std::string, int> hits;
    // What the report addresses answer.
    std::string reportBody = R"({"success":true})";

    static std::string PathOf(const std::string& url) {
        std::size_t scheme = url.find("://");
        std::size_t slash = url.find('/', scheme == std::string::npos ? 0 : scheme + 3);
        std::string path = slash == std::string::npos ? "/" : url.substr(slash);
        return path.substr(0, path.find('?'));
    }

    HttpResponse Answer(const HttpRequest& request) {
        std::string path = PathOf(request.url);
        ++hits[path];
        if (auto f = faults.find(path); f != faults.end()) return f->second;
        HttpResponse r;
        r.ok = true;
        r.status = 200;
        if (path == "/api/v2/campaigns/placements") {
            r.body = answer.dump();
        } else if (path.find("icon") != std::string::npos) {
            r.body = test::MakePng(32, 32);
        } else if (path.find("portrait") != std::string::npos) {
            r.body = test::MakePng(60, 100);
        } else if (path.find("landscape") != std::string::npos) {
            r.body = test::MakeJpeg(100, 60);
        } else if (path.find(".mp4") != std::string::npos) {
            r.body = test::MakeVideo();
        } else if (path == "/api/v2/click" || path == "/api/v2/impression") {
            r.body = reportBody;
        } else if (path.rfind("/api/v2/go/", 0) == 0 || path.rfind("/api/v2/seen/", 0) == 0) {
            r.body = "ok";
        } else {
            r.ok = false;
            r.status = 404;
            r.error = "HTTP 404";
        }
        return r;
    }
};

inline HttpResponse Fault(long status, std::string body = {}) {
    HttpResponse r;
    r.status = status;
    r.ok = status >= 200 && status < 300;
    r.body = std::move(body);
    if (!r.ok) r.error = status == 0 ? "timeout" : "HTTP " + std::to_string(status);
    return r;
}

class KitWorld {
  public:
    static constexpr float kFrame = 1.0f / 40.0f;

    // `dataDir` empty: media in memory only.
    explicit KitWorld(std::filesystem::path dataDir = {}, int appId = 42) : dataDir_(std::move(dataDir)) {
        Log::SetEcho(false);
        Log::Clear();
        OvixLogs::SetLevel(OvixLogs::LogLevel::ALL_EVENTS);
        http.SetHandler([this](const HttpRequest& r) { return server.Answer(r); });
        content.androidAppID = appId;
        content.productionBase = kKitBase;
        content.videoPrepareSeconds = 0.5f;
        content.videoDurationSeconds = 2;
        content.maxVideoPrepareSeconds = 3;
        Build();
    }
    ~KitWorld() {
        scene_.reset();
        OvixLogs::SetLevel(OvixLogs::LogLevel::SOME_EVENTS);
        Log::SetEcho(true);
    }

    // A new run on the same store and folder (a restart).
    void Build() {
        scene_.reset();
        Services s;
        s.store = &store;
        s.random = &random;
        s.http = &http;
        s.shell = &shell;
        s.device = &device;
        s.sprites = &sprites;
        s.dataDir = dataDir_.string();
        scene_ = std::make_unique<Scene>(s);
        GameObject* canvas = scene_->CreateObject("Canvas");
        canvas->rect.Stretch();
        BuildKitScene(*scene_, *canvas, content, true);
        scene_->Frame(kFrame);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            http.Poll();
            scene_->Frame(kFrame);
        }
    }
    void Seconds(double s) { Frames(static_cast<int>(s * 40 + 0.5)); }

    OvixManager& kit() { return *OvixManager::Instance; }
    OvixHost& host() { return *OvixDevHost::Instance->host; }
    Scene& scene() { return *scene_; }

    // Starts the kit and lets the answer and the downloads arrive.
    void Start(double seconds = 0.5) {
        ASSERT_TRUE(OvixDevHost::Instance->StartKit());
        Seconds(seconds);
    }
    OvixPlacementPtr Create(const std::string& name, bool native = false) {
        OvixPlacementPtr p =
            native ? kit().CreateNativePlacement(name) : kit().CreateFullscreenPlacement(name);
        if (p) host().placements.push_back(p);
        return p;
    }
    // The host's delegate calls, "Call" or "Call:id".
    std::vector<std::string> Calls() const {
        std::vector<std::string> out;
        for (const auto& c : OvixDevHost::Instance->host->calls)
            out.push_back(c.placement ? c.call + ":" + std::to_string(c.placement) : c.call);
        return out;
    }
    // Requests made to a path, counting from the start.
    int Hits(const std::string& path) const {
        auto it = server.hits.find(path);
        return it == server.hits.end() ? 0 : it->second;
    }
    // The requests made to a path, oldest first.
    std::vector<HttpRequest> RequestsTo(const std::string& path) const {
        std::vector<HttpRequest> out;
        for (const auto& r : http.Requests())
            if (FakeKitServer::PathOf(r.url) == path) out.push_back(r);
        return out;
    }
    bool Tap(const std::string& action) {
        for (Button* b : scene_->ButtonsBoundTo(action))
            if (b->IsClickable()) return b->Click();
        return false;
    }

    FakeHttpClient http;
    FakeKitServer server;
    MemoryStore store;
    Random random{7};
    RecordingShell shell;
    DeviceInfo device = DeviceInfo::Phone();
    SpriteRegistry sprites;
    KitContent content;

  private:
    std::filesystem::path dataDir_;
    std::unique_ptr<Scene> scene_;
};

}  // namespace mf::testing
