/*
 * Plays the full-screen celebration of a prestige and closes it in two timed stages. Both public
 * entry points build their texts and end in Show, which starts the animators and locks closing.
 * One timer unlocks it, a tap then plays the animators back, and a second timer runs Hide.
 * canCloseEffect carries the state between these stages.
 */
#include "game/progression/PrestigeEffect.h"

#include <string>

#include "engine/Localization.h"
#include "game/ads/VideoButtonsState.h"
#include "game/board/SoundManager.h"
#include "game/core/Utilities.h"

namespace mf::Prestige {
namespace {

void Trigger(Animator* anim, std::string_view trigger) {
    if (anim) anim->SetTrigger(trigger);
}

std::string Translated(const Component& owner, std::string_view term) {
    // Without a localization service the term itself is shown, so the English terms double as
    // fallback texts.
    Localization* l10n = owner.services().localization;
    return l10n ? l10n->Localize(term) : std::string(term);
}

}  // namespace

void PrestigeEffect::ShowEffect(PrestigeType type, int gunsParts) {
    // A tank ignores gunsParts; StarsPrestige passes 0 for it.
    if (type == PrestigeType::Tanks) {
        Show(tankSpr, Translated(*this, "YOU BUILD A TANK!"), Translated(*this, "You got 1 new Tank!"));
        return;
    }
    Show(gunsSpr, Translated(*this, "WEAPON DESTROYED!!"),
         Localization::WithValue(Translated(*this, "You got {0} Gun Parts!"),
                                 Utilities::NiceCurrencyFormat(gunsParts, 2)));
}

void PrestigeEffect::ShowIncomeEffect(int incomeFactor) {
    // A factor of 3 gives "X3 INCOME!", with only the word INCOME translated.
    std::string description = "X";
    description += std::to_string(incomeFactor);
    description += ' ';
    description += Translated(*this, "INCOME");
    description += '!';
    Show(gunsSpr, Translated(*this, "WEAPON DESTROYED!!"), description);
}

void PrestigeEffect::Show(SpriteId picture, std::string_view name, std::string_view description) {
    // Timers of an effect still on screen are dropped first: a pending Hide would close the new
    // one early, and a pending AllowClose would unlock it too soon.
    CancelInvoke();
    if (effectPanel) effectPanel->SetActive(true);
    Trigger(titleAnim, "Start");
    Trigger(imageAnim, "Start");
    Trigger(nameAnim, "Start");
    Trigger(raysAnim, "Forward");
    Trigger(smallCircleAnim, "Forward");
    Trigger(mediumCircleAnim, "Medium");
    if (SoundManager::Instance) SoundManager::Instance->PlaySound(Sounds::GotNewMinion);
    if (prestigeTypeImage) prestigeTypeImage->sprite = picture;
    if (nameText) nameText->SetText(name);
    if (descriptionText) descriptionText->SetText(description);
    // A second effect while one shows keeps what the first one remembered.
    if (autoHideWeaponsElement && autoHideWeaponsElement->activeSelf()) {
        autoHideWeaponsElement->SetActive(false);
        autoHideWeaponsElementWasActive = true;
    }
    canCloseEffect = false;
    if (tapToCloseHint) tapToCloseHint->SetActive(false);
    Invoke("AllowClose", kCloseAfterSeconds, [this] {
        canCloseEffect = true;
        // The screen has no close button: the hint says a tap anywhere closes it.
        if (tapToCloseHint) tapToCloseHint->SetActive(true);
    });
    if (Ads::VideoButtonsState::Instance) Ads::VideoButtonsState::Instance->CheckVideoAvailability();
}

void PrestigeEffect::OnClick_Close() {
    if (!canCloseEffect) return;
    // Cleared at once, so a second tap during the play-out neither repeats the Back triggers nor
    // schedules another Hide.
    canCloseEffect = false;
    if (tapToCloseHint) tapToCloseHint->SetActive(false);
    for (Animator* a : Animators()) Trigger(a, "Back");
    Invoke("Hide", kBackSeconds, [this] { Hide(); });
}

void PrestigeEffect::Hide() {
    if (nameText) nameText->SetText(Translated(*this, "NEW WEAPON DISCOVERED"));
    if (autoHideWeaponsElementWasActive && autoHideWeaponsElement) autoHideWeaponsElement->SetActive(true);
    // Cleared after use, or the next effect's end would show the element even if it had been
    // hidden before that effect began.
    autoHideWeaponsElementWasActive = false;
    if (effectPanel) effectPanel->SetActive(false);
}

}  // namespace mf::Prestige
