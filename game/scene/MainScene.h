#pragma once
#include <array>
#include <filesystem>
#include <string>

#include "engine/Math.h"
#include "game/scene/ConfigScene.h"

namespace mf {

class Scene;

// The numbers of the main scene that the game design leaves to the scene (content/board.json).
struct MainSceneContent {
    int columns = 4;
    int rows = 5;
    Vec2 cellSize{150, 150};
    Vec2 spacing{16, 16};
    float paddingLeft = 0;
    float paddingTop = 0;
    // The board's centre, from the canvas centre.
    Vec2 boardOffset{0, 0};
    // Size of a piece before its 0.28 resting scale.
    float pieceSize = 540;
    float topBarHeight = 120;
    Color background = Color::Hex(0x1d2b3a);
    Color cell = Color::Hex(0x34495e);
    Color cellBorder = Color::Hex(0x2a3b4c);
    Color highlight = Color::Hex(0xf1c40f);
    Color topBar = Color::Hex(0x142030);
    std::array<Color, 12> badges{};
    // The developer test panel is for developers: hidden unless asked for.
    bool showTestPanel = false;
    // The simple version is on unless the developer option asks for the full game.
    bool simpleVersion = true;
    // The remote configuration's settings and hooks.
    ConfigSceneSettings config;

    // The platform may ask real servers (the window); headless, the device options answer instead.
    bool networkRequests = false;
    // Where the other content files of the scene's parts are read from.
    std::filesystem::path contentDir = std::filesystem::path(MF_SOURCE_DIR) / "content";

    MainSceneContent();
};

// Reads content/board.json from the content folder; a missing or malformed file, or a malformed
// entry, is logged and the built-in value kept.
MainSceneContent LoadMainSceneContent(const std::filesystem::path& contentDir);

// Creates every object, widget and wiring of the main scene: the managers, the top bar, the board
// of cells, the piece template, the roster, the discovery panel and the sound cues.
void BuildMainScene(Scene& scene, const MainSceneContent& content);

}  // namespace mf
