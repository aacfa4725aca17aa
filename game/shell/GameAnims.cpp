/*
 * Plans two UI animations as tween sequences: a copy of a template that flies to a target, and a
 * label that counts from one amount to another. Both queue their steps at once and return
 * immediately, and the caller's callback runs near or at the end of the sequence.
 */
#include "game/shell/GameAnims.h"

#include <algorithm>

#include "engine/Scene.h"
#include "engine/UI.h"
#include "game/core/Utilities.h"

namespace mf {
namespace {

// Longest count a label is planned for: a frame time far below the loop's keeps the plan bounded.
constexpr int kMaxCountSteps = 1000;

// The label may vanish during a count, so it is looked up at each step. The text is passed with
// its length, so it needs no terminator.
void ShowAmount(const Ref<Label>& label, double value) {
    Label* l = label.Get();
    if (!l) return;
    char text[Utilities::kNiceCurrencyCapacity];
    std::size_t n = Utilities::NiceCurrencyFormat(value, 2, text, sizeof text);
    l->SetText(std::string_view(text, n));
}

}  // namespace

GameObject* GameAnims::moveLabelAnimation(GameObject* templateGO, GameObject* parent, GameObject* bar,
                                          Vec2 start, Vec2 end, float time, std::function<void()> callback) {
    // Nothing flies without a template or a parent, and the callback is not run.
    if (!templateGO || !parent) return nullptr;
    Scene& scene = parent->scene();
    GameObject* copy = scene.CreateObject(templateGO->name + "(Clone)", parent);
    copy->rect = templateGO->rect;
    copy->rect.anchoredPosition = start;
    copy->rect.scale = {0, 0};
    if (auto* image = templateGO->GetComponent<Image>()) {
        auto* i = copy->AddComponent<Image>();
        i->sprite = image->sprite;
        i->color = image->color;
        i->preserveAspect = image->preserveAspect;
        i->raycastTarget = false;
    }
    if (auto* label = templateGO->GetComponent<Label>()) {
        auto* l = copy->AddComponent<Label>();
        l->text = label->text;
        l->color = label->color;
        l->fontSize = label->fontSize;
        l->bold = label->bold;
    }
    copy->SetActive(true);

    Tweens& tweens = scene.tweens();
    TweenHandle seq = tweens.Sequence(copy);
    seq.Append(tweens.Scale(copy, {1, 1}, 0.1f));
    seq.Append(tweens.MoveAnchored(copy, end, time));
    seq.Append(tweens.Scale(copy, {0, 0}, 0.1f));
    // The punch comes before the callback, so a bar delays it: with `time` 0.5 it runs after 0.1 +
    // 0.5 + 0.1 + 0.25 = 0.95 s.
    if (bar) seq.Append(tweens.PunchScale(bar, {0.2f, 0.2f}, 0.25f, 15, 1));
    // Held as a Ref because the callback runs first and might already have destroyed the copy.
    Ref<GameObject> flying = copy;
    seq.AppendCallback([flying, callback = std::move(callback)] {
        if (callback) callback();
        if (GameObject* c = flying.Get()) c->scene().Destroy(c);
    });
    return copy;
}

void GameAnims::lerpTextLabel(Label* label, double oldValue, double newValue, int /*round*/,
                              std::function<void()> callback, float lerpEndValue) {
    if (!label) {
        if (callback) callback();
        return;
    }
    GameObject& owner = label->gameObject();
    Scene& scene = owner.scene();
    float dt = scene.time().deltaTime;
    // A paused game has no frame time to plan with; counting by it would never end.
    if (!(dt > 0)) dt = kFallbackFrameTime;
    if (lerpEndValue > 0) dt = std::max(dt, lerpEndValue / kMaxCountSteps);

    Ref<Label> target = label;
    Tweens& tweens = scene.tweens();
    TweenHandle seq = tweens.Sequence(&owner);
    float s = 0;
    // All steps are planned now with one fixed dt. With lerpEndValue 1 and dt 0.25, s runs 0.25,
    // 0.5, 0.75, 1, 1.25: five steps, the last clamped to 1, and the closing interval makes 1.5 s.
    while (s <= lerpEndValue) {
        s += dt;
        // The last step may pass the end of the way; the label never shows more than it will hold.
        double shown = lerp(oldValue, newValue, std::min(s, 1.0f));
        seq.AppendInterval(dt);
        seq.AppendCallback([target, shown] { ShowAmount(target, shown); });
    }
    seq.AppendInterval(dt);
    // Writes newValue itself, so the label ends exact even when lerpEndValue is below 1.
    seq.AppendCallback([target, newValue, callback = std::move(callback)] {
        ShowAmount(target, newValue);
        if (callback) callback();
    });
}

}  // namespace mf
