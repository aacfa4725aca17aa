#pragma once
#include "engine/GameObject.h"

namespace mf {

// Tells the player once, on screen, that this session's progress will not be saved (the store
// could only be opened read-only: a read-only data folder, a full disk, a store that cannot be
// used). The save itself still loads, so the player sees the game they had.
class StoreNotice : public Component {
  public:
    static inline StoreNotice* Instance = nullptr;
    // The panel that says so; hidden until then.
    GameObject* panel = nullptr;
    // Seconds the panel stays up (real time, so a paused game does not keep it for ever).
    static constexpr float kShowSeconds = 8.0f;

    // The store of this session keeps nothing.
    bool StoreIsReadOnly() const;
    // The notice has been shown in this session.
    bool Shown() const { return shown_; }

    void Awake() override { Instance = this; }
    void Start() override;
    void OnDestroy() override;
    const char* TypeName() const override { return "StoreNotice"; }

  private:
    bool shown_ = false;
};

}  // namespace mf
