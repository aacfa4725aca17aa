#pragma once
#include <string>

#include "engine/GameObject.h"

namespace mf {

class Label;

// Tells the player once, on screen, that this session's progress will not be saved: the store
// could only be opened read-only (a read-only data folder, a full disk, a store that cannot be
// used), or a write failed during play (a disk that filled up). The save itself still loads, so
// the player sees the game they had. It also says once when the store was found damaged and set
// aside at start, so a player who finds a new game knows why.
class StoreNotice : public Component {
  public:
    static inline StoreNotice* Instance = nullptr;
    // The panel that says so; hidden until then.
    GameObject* panel = nullptr;
    // The panel's text, and what it says for each case (the scene sets them).
    Label* text = nullptr;
    std::string notSavedText;
    std::string setAsideText;
    // Seconds the panel stays up (real time, so a paused game does not keep it for ever).
    static constexpr float kShowSeconds = 8.0f;

    // The store of this session keeps nothing, or has failed to keep a write.
    bool StoreIsReadOnly() const;
    // The notice that progress is not saved has been shown in this session.
    bool Shown() const { return shown_; }
    // The store was found damaged and set aside at this session's start.
    bool StoreWasSetAside() const;
    // The player has been told so.
    bool SetAsideShown() const { return setAsideShown_; }

    void Awake() override { Instance = this; }
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    const char* TypeName() const override { return "StoreNotice"; }

  private:
    void Show(const std::string& message);

    bool shown_ = false;
    bool setAsideShown_ = false;
};

}  // namespace mf
