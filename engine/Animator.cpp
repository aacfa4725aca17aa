/*
 * Maps trigger names to clips and remembers recent triggers in a ring. historyCount_ counts every
 * trigger set, and its remainder by kHistory picks the slot.
 */
#include "engine/Animator.h"

#include "engine/Scene.h"

namespace mf {

void Animator::AddClip(std::string trigger, float length, std::function<void(GameObject&)> play) {
    for (auto& c : clips_)
        if (c.trigger == trigger) {
            c.length = length;
            c.play = std::move(play);
            return;
        }
    clips_.push_back({std::move(trigger), length, std::move(play)});
}

void Animator::SetTrigger(std::string_view trigger) {
    // With historyCount_ at 8, the ninth trigger overwrites slot 0.
    history_[historyCount_ % kHistory].assign(trigger.data(), trigger.size());
    ++historyCount_;
    for (auto& c : clips_)
        if (c.trigger == trigger) {
            // The end time is set even when an inactive object skips its look, so code that waits
            // for it still gets one.
            clipEndsAt_ = time().time + c.length;
            if (c.play && gameObject().activeInHierarchy()) c.play(gameObject());
            return;
        }
}

float Animator::ClipLength(std::string_view trigger) const {
    for (auto& c : clips_)
        if (c.trigger == trigger) return c.length;
    return 0;
}

const std::string& Animator::LastTrigger() const {
    static const std::string none;
    return historyCount_ == 0 ? none : history_[(historyCount_ - 1) % kHistory];
}

std::vector<std::string> Animator::History() const {
    std::vector<std::string> out;
    std::size_t n = std::min(historyCount_, kHistory);
    // After 10 triggers n is 8 and i runs from 2 to 9, reading slots 2 to 7, then 0 and 1.
    for (std::size_t i = historyCount_ - n; i < historyCount_; ++i) out.push_back(history_[i % kHistory]);
    return out;
}

}  // namespace mf
