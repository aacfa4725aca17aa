#include "game/scene/GameApp.h"

#include "engine/Log.h"
#include "game/scene/DemoScene.h"

namespace mf {

GameApp::GameApp(AppOptions options) : options_(std::move(options)), random_(options_.seed) {}

GameApp::~GameApp() { TearDownScene(); }

void GameApp::Start() {
    services_.random = &random_;
    services_.sprites = &sprites_;
    if (configurePlatform) configurePlatform(services_);
    BuildScene();
}

void GameApp::BuildScene() {
    scene_ = std::make_unique<Scene>(services_);
    BuildDemoScene(*scene_);
}

void GameApp::TearDownScene() { scene_.reset(); }

void GameApp::Frame(float seconds) {
    if (!scene_) return;
    scene_->Frame(seconds);
}

void GameApp::Background() {
    if (scene_) scene_->ApplicationPause(true);
}

void GameApp::Foreground() {
    if (scene_) scene_->ApplicationPause(false);
}

void GameApp::Quit() {
    if (!scene_) return;
    scene_->ApplicationQuit();
    TearDownScene();
}

void GameApp::Restart() {
    // The system kills a backgrounded app: it hears the pause, never the quit.
    if (scene_) scene_->ApplicationPause(true);
    TearDownScene();
    BuildScene();
}

void GameApp::MoveClock(double /*seconds*/) {}

}  // namespace mf
