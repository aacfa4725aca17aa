#include "game/shell/QuitBackButton.h"

#include "engine/Animator.h"
#include "engine/Services.h"
#include "game/board/SoundManager.h"

namespace mf::Features {

bool QuitBackButton::OnBackKey() {
    if (!quitPanel || Shown()) return false;
    quitPanel->SetActive(true);
    if (auto* anim = quitPanel->GetComponent<Animator>()) anim->SetTrigger("Open");
    return true;
}

void QuitBackButton::OnClick_Quit() {
    if (SoundManager::Instance) SoundManager::Instance->PlaySound(Sounds::ButtonClick);
    // The app quits after this frame, through the same path as the system's quit: saved whole.
    if (services().requestQuit) services().requestQuit();
}

void QuitBackButton::OnClick_KeepPlaying() {
    if (quitPanel) quitPanel->SetActive(false);
    if (SoundManager::Instance) SoundManager::Instance->PlaySound(Sounds::ButtonClick);
}

bool QuitBackButton::Shown() const {
    return quitPanel && quitPanel->activeInHierarchy();
}

}  // namespace mf::Features
