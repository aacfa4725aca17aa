#pragma once
#include <array>
#include <string>
#include <string_view>

#include "game/board/SingletonBehaviour.h"

namespace mf {

class Label;

// One language's texts of the consent panel.
struct GDPRLanguage {
    std::string_view code;
    std::string_view Title;
    std::string_view Description;
    std::string_view LinkDescription;
    std::string_view Confirm;
};

// The privacy-consent panel for players in the regions that need it: shown once at the first
// start there, with the game stopped until the player presses OK; never shown elsewhere.
class GDPRManager : public SingletonBehaviour<GDPRManager> {
  public:
    static constexpr const char* kAgreedKey = "UserAgreedWithGDPR";
    static constexpr const char* kPreAgreedKey = "agreed_gdpr";
    static const std::array<std::string_view, 30> gdpr_zones;

    GameObject* panel = nullptr;
    Label* titleText = nullptr;
    Label* descriptionText = nullptr;
    Label* linkText = nullptr;
    Label* confirmText = nullptr;
    // The privacy-policy page (checked before use).
    std::string privacyPolicyUrl;

    // Not agreed yet, not agreed beforehand, and the device's region is one of the zones.
    bool ShouldAskConsent() const;
    void ShowPanel();
    void OnClick_OK();
    void OnClick_LinkToRules();
    bool Shown() const;
    // The text set the panel shows: "EN", "DE", "FR", "IT" or "ES".
    std::string_view LanguageCode() const { return code_; }

    // The text set for a language and region, as the panel picks it.
    static const GDPRLanguage& TextsFor(std::string_view language, std::string_view region);

    // The decision at the scene's creation, once the panel is wired: shown when consent is to be
    // asked, removed otherwise.
    void Init();

    const char* TypeName() const override { return "GDPRManager"; }

  private:
    // The tutorial's Next this panel hid, to show again at OK (and only that one).
    GameObject* hiddenNext_ = nullptr;
    std::string_view code_ = "EN";
};

}  // namespace mf
