#include "game/progression/BuyingFactor.h"

#include "game/progression/UpgradesManager.h"

namespace mf {

std::string_view BuyFactorName(BuyFactor f) {
    return f == BuyFactor::Max ? "Max" : "x1";
}

void BuyingFactor::OnClick_Switch(int i) {
    SetBuyFactor(i == 0 ? BuyFactor::x1 : BuyFactor::Max);
    UpdateUI();
    // Every price label shows what a tap charges, which the factor decides.
    if (UpgradesManager::Instance) UpgradesManager::Instance->UpdateUpgradesUI();
}

void BuyingFactor::UpdateUI() {
    if (x1Image) x1Image->sprite = buyFactor == BuyFactor::x1 ? x1PressedSpr : x1NormalSpr;
    if (maxImage) maxImage->sprite = buyFactor == BuyFactor::Max ? maxPressedSpr : maxNormalSpr;
}

}  // namespace mf
