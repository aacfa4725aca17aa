#include "game/board/UIManager.h"

#include <cmath>
#include <cstring>

#include "engine/Scene.h"
#include "game/board/GameManager.h"
#include "game/core/Utilities.h"
#include "game/shell/GameAnims.h"

namespace mf {

void UIManager::DisplayTotalCoins(double totalCoins) {
    char text[Utilities::kNiceCurrencyCapacity];
    std::size_t n = Utilities::NiceCurrencyFormat(totalCoins, 2, text, sizeof text);
    if (TotalCoinsText) TotalCoinsText->SetText(std::string_view(text, n));
    GameManager* gm = GameManager::Instance;
    if (gm && std::string_view(text, n) == "0" && std::isnan(gm->TotalCoins)) {
        Log::Line("Fixing NAN!");
        gm->TotalCoins = 1000000;
    }
}

void UIManager::DisplayTotalCoinsWithLerp(double oldAmount, double newAmount) {
    if (!TotalCoinsText) return;
    GameAnims::lerpTextLabel(TotalCoinsText, oldAmount, newAmount, 2, {}, 1.0f);
}

bool UIManager::AllPanelsClosed() const {
    for (GameObject* panel : allPanels)
        if (panel && panel->activeInHierarchy()) return false;
    return true;
}

}  // namespace mf
