#pragma once
#include <filesystem>

namespace mf {

class Scene;
class GameObject;

// The scene values of the event boxes (content/event_boxes.json).
struct EventBoxesContent {
    float destroyBoxTimer = 30;
    float weaponsFirstDropTime = 60;
    float weaponsFrequency = 180;
    float discoFrequency = 240;
    bool twoInOneEnabled = false;
    // The booster boxes' pauses and the round boosters' rhythm and length.
    float spawnBoxMinSec = 60;
    float spawnBoxMaxSec = 90;
    float roundBoostersFrequency = 40;
    float roundBoosterDuration = 45;
};

// Reads content/event_boxes.json; a missing or malformed file or entry is logged and the built-in
// value kept.
EventBoxesContent LoadEventBoxesContent(const std::filesystem::path& contentDir);

// Makes the event boxes' managers (the weapons delivery among them) before the tickets are built,
// so the tickets panel offers the delivery.
void CreateEventBoxManagers(Scene& scene);

// Builds the rest of the event boxes and round boosters: the box templates, the event and golden
// panels, the disco rays, the coins pay-out, the round-booster badge and the booster timers, and
// wires the video payers and the references of the board and the tickets.
void BuildEventBoxesScene(Scene& scene, GameObject& canvas, const EventBoxesContent& content);

}  // namespace mf
