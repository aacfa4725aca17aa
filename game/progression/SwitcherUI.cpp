/*
 * Switches the upgrade panel between its tabs, setting each picture and view by comparison with
 * the chosen tab, so nothing of the previous tab has to be undone.
 */
#include "game/progression/SwitcherUI.h"

#include "game/board/SoundManager.h"

namespace mf {

std::string_view TabName(SwitcherUI::UpgradeSwithState s) {
    switch (s) {
        case SwitcherUI::UpgradeSwithState::Coins:
            return "Coins";
        case SwitcherUI::UpgradeSwithState::Gems:
            return "Gems";
        case SwitcherUI::UpgradeSwithState::ComingSoon:
            return "ComingSoon";
    }
    // Reached only by a value outside the enum, such as one cast from an integer; it reads as the
    // default tab.
    return "Coins";
}

void SwitcherUI::OnClick_Switch(UpgradeSwithState s) {
    state = s;
    if (gunsImg) gunsImg->sprite = s == UpgradeSwithState::Coins ? gunsActiveSpr : gunsUnactiveSpr;
    if (starsImg) starsImg->sprite = s == UpgradeSwithState::Gems ? starActiveSpr : starUnactiveSpr;
    if (comingSoonImg)
        comingSoonImg->sprite =
            s == UpgradeSwithState::ComingSoon ? comingSoonActiveSpr : comingSoonUnactiveSpr;
    // At most one view is on afterwards, because each is compared with the same s.
    if (coinsUpgradesView) coinsUpgradesView->SetActive(s == UpgradeSwithState::Coins);
    if (gemsUpgradesView) gemsUpgradesView->SetActive(s == UpgradeSwithState::Gems);
    if (comingSoonView) comingSoonView->SetActive(s == UpgradeSwithState::ComingSoon);
    if (SoundManager::Instance) SoundManager::Instance->PlaySound(Sounds::ButtonClick);
}

}  // namespace mf
