#pragma once
#include <string>

#include "engine/GameObject.h"

namespace mf::Features::WhatsNew {

// The what's-new button of the settings panel: 2 s after start a new player has the current
// version noted as seen; a returning player who once opened the panel gets the button.
class WhatsNew : public Component {
  public:
    static inline WhatsNew* Instance = nullptr;
    static constexpr const char* kLastVersionKey = "WhatsNewLastVersion";
    static constexpr const char* kAllowKey = "AllowDisplayWhatsNewInSettings";
    static constexpr float kCheckSeconds = 2;

    GameObject* button = nullptr;
    GameObject* panel = nullptr;
    std::string version;

    void OnClick_OpenPanel();
    void OnClick_ClosePanel();
    bool ButtonShown() const { return button && button->activeSelf(); }
    bool PanelOpen() const { return panel && panel->activeInHierarchy(); }

    void Awake() override { Instance = this; }
    void Start() override;
    void OnDestroy() override {
        if (Instance == this) Instance = nullptr;
    }
    const char* TypeName() const override { return "Features.WhatsNew.WhatsNew"; }

  private:
    void Check();
};

}  // namespace mf::Features::WhatsNew
