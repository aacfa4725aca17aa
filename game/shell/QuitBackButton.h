#pragma once
#include "engine/GameObject.h"

namespace mf::Features {

// The quit prompt: the back key with no panel open shows it (playing its "Open"); Quit ends the
// app as the app's own quit does (everything saved), Keep playing and the back key close it.
class QuitBackButton : public Component {
  public:
    static inline QuitBackButton* Instance = nullptr;
    GameObject* quitPanel = nullptr;

    // The back key on the main screen: shows the prompt; true when it did.
    bool OnBackKey();
    void OnClick_Quit();
    void OnClick_KeepPlaying();
    bool Shown() const;

    void Awake() override { Instance = this; }
    void OnDestroy() override {
        if (Instance == this) Instance = nullptr;
    }
    const char* TypeName() const override { return "Features.QuitBackButton"; }
};

}  // namespace mf::Features
