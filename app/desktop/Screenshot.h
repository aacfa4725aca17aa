#pragma once
#include <string>

namespace mf {

class GameApp;
class Driver;

// Draws the app's scene with the software renderer into an off-screen surface and writes it as a
// PNG of `width` x `height` pixels. No window or display is needed. False (with a log line) when
// it cannot be written.
bool SaveSceneScreenshot(GameApp& app, const std::string& path, int width, int height);

// Adds the `screenshot` op ({"path": FILE, "width": 540, "height": 960}) to a headless driver.
void AddScreenshotOp(Driver& driver, GameApp& app);

}  // namespace mf
