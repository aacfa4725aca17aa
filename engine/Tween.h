#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/Math.h"
#include "engine/Ref.h"

namespace mf {

class GameObject;
class Tweens;
class CanvasGroup;
class Image;
class Label;

// Easing curves of tweens.
enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InBack,
    OutBack,
    OutBounce,
    InOutSine,
    OutElastic
};

// The eased fraction for a linear fraction t in [0, 1]. The two commonest curves are inline: a
// frame eases every running tween.
float EaseCurve(Ease ease, float t);
inline float EaseValue(Ease ease, float t) {
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    if (ease == Ease::Linear) return t;
    if (ease == Ease::OutQuad) return t * (2 - t);
    return EaseCurve(ease, t);
}

// A handle to a running tween or sequence (its slot and the slot's generation, as `Ref` keeps them);
// reads as inactive once the tween ended or was killed, and never reaches a later tween that took
// the same slot.
class TweenHandle {
  public:
    TweenHandle() = default;
    TweenHandle(Tweens* owner, std::uint32_t index, std::uint32_t generation)
        : owner_(owner), index_(index), generation_(generation) {}

    TweenHandle& SetEase(Ease ease);
    TweenHandle& SetDelay(float seconds);
    // Runs on real time instead of game time.
    TweenHandle& SetRealtime(bool realtime = true);
    // Repeats; -1 loops for ever. Yoyo plays every other loop backwards.
    TweenHandle& SetLoops(int loops, bool yoyo = false);
    TweenHandle& OnComplete(std::function<void()> fn);
    // Stops the tween; with `complete`, jumps to its end and runs its completion first.
    void Kill(bool complete = false);
    bool IsActive() const;
    float Duration() const;

    // Sequences: Append places a tween after everything so far, Join alongside the last appended one,
    // Insert at a given time.
    TweenHandle& Append(TweenHandle tween);
    TweenHandle& Join(TweenHandle tween);
    TweenHandle& Insert(float at, TweenHandle tween);
    TweenHandle& AppendInterval(float seconds);
    TweenHandle& AppendCallback(std::function<void()> fn);

    std::uint32_t index() const { return index_; }

  private:
    Tweens* owner_ = nullptr;
    std::uint32_t index_ = 0;
    std::uint32_t generation_ = 0;
};

// The tween runner of a scene: moves, anchored X/Y, scale, rotation, fade, fill, punches, shakes,
// float values and sequences. A tween dies with its target object.
class Tweens {
  public:
    // Moves the object's pivot to a world position.
    TweenHandle Move(GameObject* target, Vec2 worldPosition, float duration);
    TweenHandle MoveAnchored(GameObject* target, Vec2 anchoredPosition, float duration);
    TweenHandle MoveAnchoredX(GameObject* target, float x, float duration);
    TweenHandle MoveAnchoredY(GameObject* target, float y, float duration);
    TweenHandle Scale(GameObject* target, Vec2 scale, float duration);
    TweenHandle Rotate(GameObject* target, float degrees, float duration);
    // Fades the object's Image, Label or CanvasGroup alpha.
    TweenHandle Fade(GameObject* target, float alpha, float duration);
    // Tweens the fill amount of the object's Image.
    TweenHandle Fill(GameObject* target, float amount, float duration);
    // Tweens a value from `from` to `to`, handing each step to `apply`; dies with `owner`.
    TweenHandle Value(GameObject* owner, float from, float to, float duration,
                      std::function<void(float)> apply);
    // Punches the scale by `punch` and springs back.
    TweenHandle PunchScale(GameObject* target, Vec2 punch, float duration, int vibrato = 10,
                           float elasticity = 1);
    TweenHandle PunchPosition(GameObject* target, Vec2 punch, float duration, int vibrato = 10,
                              float elasticity = 1);
    // Shakes the anchored position by up to `strength` units, ending where it started.
    TweenHandle ShakePosition(GameObject* target, float strength, float duration, int vibrato = 10);
    // An empty sequence (owned by `owner` when given) to Append / Join tweens into.
    TweenHandle Sequence(GameObject* owner = nullptr);

    // Kills every tween of a target; with `complete`, each jumps to its end first.
    void Kill(GameObject* target, bool complete = false);
    void KillAll();
    // Advances every tween by the frame's game and real time.
    void Update(float deltaTime, float unscaledDeltaTime);
    int ActiveCount() const;

  private:
    friend class TweenHandle;
    enum class Kind {
        Move,
        Anchored,
        AnchoredX,
        AnchoredY,
        Scale,
        Rotate,
        Fade,
        Fill,
        Value,
        PunchScale,
        PunchPosition,
        Shake,
        Sequence
    };
    struct Step {
        float start;
        std::uint32_t tween;       // slot of a child tween, or kNone for a callback
        std::uint32_t generation;  // the child's generation: a slot reused later is another tween
        std::function<void()> callback;
        bool fired;
    };
    // What a frame reads of every running tween comes first, in the slot's first two cache lines;
    // what only starts, sequences, fades and completions need follows.
    struct alignas(64) Data {
        Kind kind = Kind::Move;
        std::uint32_t generation = 1;
        bool alive = false;
        bool inSequence = false;
        bool started = false;
        bool completed = false;
        bool realtime = false;
        bool yoyo = false;
        bool hasTarget = false;
        Ease ease = Ease::OutQuad;
        Ref<GameObject> target;
        Vec2 from{}, to{};
        float duration = 0, delay = 0, elapsed = 0;
        int loops = 1, loopsDone = 0;
        std::function<void(float)> apply;
        int vibrato = 10;
        float elasticity = 1;
        // The target's parts a fade or a fill drives, looked up once when the tween starts.
        Ref<CanvasGroup> group;
        Ref<Image> image;
        Ref<Label> label;
        std::function<void()> onComplete;
        std::vector<Step> steps;
        float lastAppendStart = 0;
        float seqElapsed = 0;
    };
    static constexpr std::uint32_t kNone = 0xffffffffu;

    TweenHandle Create(Kind kind, GameObject* target, Vec2 to, float duration);
    Data* Resolve(std::uint32_t index, std::uint32_t generation);
    // `o` is the tween's live target (null for a tween without one): read once per step.
    void Start(Data& d, GameObject* o);
    void ApplyAt(Data& d, float fraction, GameObject* o);
    float AlphaOf(const Data& d) const;
    void SetAlpha(Data& d, float alpha);
    // Drives a tween to local time t (seconds since its start); true when it finished. Callbacks
    // may end the tween itself meanwhile: callers check its generation afterwards.
    bool Drive(std::uint32_t index, float t);
    // The same for a tween whose target is known to be live (or that has none).
    bool DriveLive(std::uint32_t index, float t, GameObject* o);
    // Ends the tween of that slot and generation (nothing when the slot holds another one now).
    void Finish(std::uint32_t index, std::uint32_t generation, bool runCompletion);
    // Frees a slot, and with a sequence every child it still holds.
    void Release(std::uint32_t index);
    float TotalDuration(const Data& d) const;

    // One bit per slot: `alive_` for the slots in use, `driven_` for those the frame drives itself
    // (in use and not a sequence's child). The frame walks these instead of every slot, in slot
    // order as before.
    static void SetBit(std::vector<std::uint64_t>& bits, std::uint32_t index, bool on);
    // The first set bit at or after `from` below `end`, or `end`.
    static std::size_t NextBit(const std::vector<std::uint64_t>& bits, std::size_t from, std::size_t end);

    std::vector<Data> pool_;
    std::vector<std::uint32_t> free_;
    std::vector<std::uint64_t> alive_;
    std::vector<std::uint64_t> driven_;
    // Tweens made during the frame's walk (by a callback), driven from the next frame on: their
    // first frame no longer depends on whether the free slot they took lies ahead of the walk.
    struct Fresh {
        std::uint32_t index;
        std::uint32_t generation;
    };
    std::vector<Fresh> fresh_;
    bool walking_ = false;
};

}  // namespace mf
