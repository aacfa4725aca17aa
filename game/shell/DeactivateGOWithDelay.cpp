#include "game/shell/DeactivateGOWithDelay.h"

#include <algorithm>
#include "engine/Time.h"

#include "engine/Animator.h"

namespace mf {

void DeactivateGOWithDelay::Cancel(const GameObject* object) {
    std::erase_if(pending_, [object](const Pending& p) { return p.object.Get() == object; });
}

void DeactivateGOWithDelay::OnClick_Activate(GameObject* object, float delay) {
    if (!object) return;
    // A hide still pending would take down the panel just asked for.
    Cancel(object);
    pending_.push_back({object, now_ + std::max(0.0f, delay), true});
}

void DeactivateGOWithDelay::OnClick_Deactivate(GameObject* object) {
    if (!object) return;
    for (Pending& p : pending_)
        if (!p.show && p.object.Get() != object)
            if (GameObject* other = p.object.Get()) other->SetActive(false);
    std::erase_if(pending_, [](const Pending& p) { return !p.show; });
    // A show still pending would bring back the panel just sent away.
    Cancel(object);
    pending_.push_back({object, now_ + kHideDelaySeconds, false});
}

bool DeactivateGOWithDelay::ShowPending(const GameObject* object) const {
    return std::any_of(pending_.begin(), pending_.end(),
                       [object](const Pending& p) { return p.show && p.object.Get() == object; });
}

bool DeactivateGOWithDelay::HidePending(const GameObject* object) const {
    return std::any_of(pending_.begin(), pending_.end(),
                       [object](const Pending& p) { return !p.show && p.object.Get() == object; });
}

void DeactivateGOWithDelay::Update() {
    now_ += time().deltaTime;
    if (pending_.empty()) return;
    // Steps due now, in the order they were asked; a step may ask for more (appended, run later).
    for (std::size_t i = 0; i < pending_.size();) {
        if (pending_[i].at > now_) {
            ++i;
            continue;
        }
        Pending p = pending_[i];
        pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(i));
        GameObject* o = p.object.Get();
        if (!o) continue;
        o->SetActive(p.show);
        if (p.show)
            if (auto* anim = o->GetComponent<Animator>()) anim->SetTrigger("Open");
    }
}

}  // namespace mf
