#pragma once
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"

namespace mf {

// Base of the managers that exist once per scene: the first one created becomes `Instance`; a
// second one is broken scene data, reported and destroyed at once. `Instance` is cleared when its
// object goes, so a fresh scene starts clean.
template <class T>
class SingletonBehaviour : public Component {
  public:
    // The live instance, or null.
    static inline T* Instance = nullptr;

    void Awake() final {
        if (Instance && Instance != this) {
            Log::Line("An instance of this singleton already exists.");
            duplicate_ = true;
            scene().Destroy(&gameObject());
            return;
        }
        Instance = static_cast<T*>(this);
        AwakeSingleton();
    }
    void OnDestroy() final {
        if (duplicate_) return;
        if (Instance == this) Instance = nullptr;
        OnDestroySingleton();
    }

  protected:
    // The manager's own creation step, after it became the instance.
    virtual void AwakeSingleton() {}
    // The manager's own step when it goes.
    virtual void OnDestroySingleton() {}
    // True for a duplicate that is on its way out.
    bool IsDuplicate() const { return duplicate_; }

  private:
    bool duplicate_ = false;
};

}  // namespace mf
