#include "game/events/FasterWeaponDrop.h"

#include "engine/MusicSource.h"
#include "engine/Scene.h"
#include "game/board/Clicker.h"
#include "game/events/DiscoBombManager.h"
#include "game/events/RoundBoosterHandler.h"
#include "game/minigames/Pinata.h"

namespace mf {

void FasterWeaponDrop::StartEffect(float t) {
    isActivated = true;
    if (Clicker::Instance) Clicker::Instance->OnFasterWeaponDropTicketActivate();
    SetMusicPitch(kMusicPitch);
    timer = t;
    if (eventIcon) eventIcon->SetActive(true);
}

void FasterWeaponDrop::EndEffect() {
    isActivated = false;
    if (Clicker::Instance) Clicker::Instance->OnFasterWeaponDropTicketEffectEnds();
    ShowStopped();
    // The icon of a boost that is over leaves the bar rather than showing 00:00 for ever.
    if (eventIcon) eventIcon->SetActive(false);
    // The disco bomb and the round-booster frenzy play the music fast too; it stays so while they run.
    bool disco = DiscoBombManager::Instance && DiscoBombManager::Instance->EffectEnabled;
    bool frenzy = RoundBoosterHandler::Instance && RoundBoosterHandler::Instance->FrenzyActivated;
    bool pinata = Pinata::Instance && Pinata::Instance->isActivated;
    if (!disco && !frenzy && !pinata) SetMusicPitch(1);
}

void FasterWeaponDrop::SetMusicPitch(float pitch) {
    GameObject* music = scene().FindByName(kMusicObject);
    if (auto* source = music ? music->GetComponent<MusicSource>() : nullptr) source->SetPitch(pitch);
}

}  // namespace mf
