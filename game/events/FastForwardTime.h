#pragma once
#include "game/events/TicketsBoost.h"

namespace mf {

class Label;

// Fast forward: 5 tickets buy a lump of coins at once, the board's last production of every piece
// times 22200 (each piece pays every 2 s, so about 12 hours of the board's income). The lump is
// shown on a result panel; a board with nothing to give sells nothing.
class FastForwardTime : public SpendPanelBoost {
  public:
    // Production ticks one purchase pays.
    static constexpr double kTicksPaid = 22200;
    // Its coins in the record of rewards owed (paid into the wallet at once).
    static constexpr const char* kRewardSource = "FastForward";

    // Scene-set widgets; any of them may be missing.
    GameObject* resultPanel = nullptr;
    Label* resultAmountText = nullptr;
    // The spend panel's preview of the lump ("+1.23 M").
    Label* previewText = nullptr;

    FastForwardTime() { ticketsCost = 5; }

    // The spend panel's buy button: pays and adds the lump to the wallet.
    void OnClick_Activate();
    // The result panel's close button.
    void OnClick_CloseResult();
    // The coins a purchase gives now.
    static double Lump();
    bool CanBuy() const override { return CanAfford() && Lump() > 0; }

    void Update() override;
    const char* TypeName() const override { return "FastForwardTime"; }

  protected:
    void OnPanelOpened() override;

  private:
    void ShowPreview();

    // Seconds between two looks at the board for the preview.
    static constexpr float kPreviewEverySeconds = 0.25f;

    double shownPreview_ = -1;
    float sincePreview_ = kPreviewEverySeconds;
};

}  // namespace mf
