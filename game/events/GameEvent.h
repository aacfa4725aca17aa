#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Sprites.h"

namespace mf {

class Cell;
class Image;

// The kinds of event box; stored nowhere, so the values only name the boxes.
enum class EventType : std::int32_t {
    TicketsBox = 0,
    WeaponBox = 1,
    MagnetBox = 2,
    CoinsBox = 3,
    LevelUpBox = 4,
    SpeedBoostBox = 5,
    BoogieBomb = 6,
};

// "MagnetBox", "WeaponBox", ...
const char* EventTypeName(EventType type);

// The data of an event box: what it is, and what the event panel shows for it.
class GameEvent : public Component {
  public:
    EventType eventType = EventType::MagnetBox;
    // Translation terms of the panel's title and description, and its icon.
    std::string Title;
    std::string Description;
    SpriteId Icon = 0;
    std::string WatchButtonText = "WATCH";
    std::string DestroyButtonText = "CLOSE";

    const char* TypeName() const override { return "GameEvent"; }
    bool UsesFrameHooks() const override { return false; }
};

// A box template: makes a box of its type under a cell (the box carries a GameEvent, a
// GameEventObject and a DestroyBoxSlider).
struct EventBoxTemplate {
    EventType type = EventType::MagnetBox;
    std::function<GameObject*(GameObject* parent)> make;
};

// The behaviour of a box on the board: the tap and the removal.
class GameEventObject : public Component {
  public:
    // The box's tap: asks for its video (see GameEvents), or opens the first weapons box's panel.
    void OnClick_Unbox();
    // The box leaves: its spawner counts again, the cell is given back, the box shrinks away.
    void RemoveObject();
    // The cell takes drops again.
    void MakeCellEmpty();
    // The box is on its way out.
    bool Removing() const { return removing_; }
    // The cell the box was dropped on.
    Cell* GetCell() const { return cell_.Get(); }
    EventType Type() const;

    // Remembers the cell (the spawners call it when they place the box).
    void SetCell(Cell* cell);
    void OnDestroy() override;
    const char* TypeName() const override { return "GameEventObject"; }
    bool UsesFrameHooks() const override { return false; }

  private:
    void RestartSpawner();
    Ref<Cell> cell_;
    bool removing_ = false;
};

// The box's lifetime bar: it drains over the box's lifetime (60 s for a golden box), and the box
// is removed when it runs out. After 0.5 s the cell glows.
class DestroyBoxSlider : public Component {
  public:
    // Lifetime of a golden box.
    static constexpr float kGoldenSeconds = 60;

    Image* progressbar = nullptr;
    float timer = 0;
    bool isGoldenWeapons = false;

    // Starts the bar: golden when the box shows the golden picture.
    void StartTimer();
    // The lifetime the bar drains over.
    float Lifetime() const;

    void Update() override;
    const char* TypeName() const override { return "DestroyBoxSlider"; }

  private:
    bool running_ = false;
};

}  // namespace mf
