#pragma once
#include <filesystem>
#include <string>

namespace mf {

class GameObject;
class Scene;

// The app shell's outside values: addresses and ids left to the build (content/shell.json). Each
// is checked where it is used; a missing or bad one is logged and its link opens nothing.
struct ShellContent {
    std::string privacyPolicyUrl;
    std::string contactUrl;
    std::string storeAppId;
    std::string publisherName;
    std::string supportEmail;
    std::string version = "1.0";
};

ShellContent LoadShellContent(const std::filesystem::path& contentDir);

// Builds the app shell: the links, the settings button and panel (music, sound, notifications,
// feedback, more games, mail, what's new, the privacy page), the reminders, the consent panel
// (asked here, once the panel is built), the rate box and panel, and the quit prompt. Call it once
// the tutorial is built (the consent panel hides and gives back the tutorial's Next).
void BuildShellScene(Scene& scene, GameObject& canvas, const ShellContent& content);

}  // namespace mf
