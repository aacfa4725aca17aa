#pragma once
#include <filesystem>

namespace mf {

class Scene;
class GameObject;
class Achievements;

// Builds the achievements: the seven records from <contentDir>/achievements.json (a missing or
// malformed file, or a bad record, is logged and the built-in record is used), the main-screen
// button with its marker, the panel of rows and the pop-up of a new tier's title. The button is
// shown with the top groups once the tutorial hands over. Call it after the tutorial manager exists.
Achievements* BuildAchievementsScene(Scene& scene, GameObject& canvas,
                                     const std::filesystem::path& contentDir);

}  // namespace mf
