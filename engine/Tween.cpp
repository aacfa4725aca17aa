/*
 * Animates properties of game objects over time: position, scale, rotation, alpha, fill, or a
 * caller's own function. Each tween lives in a pool slot, and handles name it by slot index plus
 * generation, so a handle to a tween that has ended does nothing. Update walks the slots marked in
 * driven_, advances their clocks and passes them to DriveLive, which captures the start value on
 * first use and applies the progress. A sequence is itself a tween whose steps hold callbacks or
 * child tweens, and it drives those children in place of Update. Ends go through Finish, which may
 * complete the tween, and then Release, which frees the slot.
 */
#include "engine/Tween.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/UI.h"

namespace mf {

// Maps progress 0..1 to eased progress, with input outside that range clamped first. OutQuad, for
// example, turns 0.5 into 0.5 * 1.5 = 0.75. The result itself is not bounded: InBack dips below 0
// and OutBack rises above 1 on the way, so a caller must accept values past both ends.
float EaseCurve(Ease ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    constexpr float kBack = 1.70158f;
    constexpr float kPi = 3.14159265358979f;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return t * (2 - t);
        case Ease::InOutQuad:
            return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic: {
            float u = t - 1;
            return u * u * u + 1;
        }
        case Ease::InOutCubic:
            return t < 0.5f ? 4 * t * t * t : (t - 1) * (2 * t - 2) * (2 * t - 2) + 1;
        case Ease::InBack:
            return t * t * ((kBack + 1) * t - kBack);
        case Ease::OutBack: {
            float u = t - 1;
            return u * u * ((kBack + 1) * u + kBack) + 1;
        }
        case Ease::OutBounce: {
            // Four parabolas that meet at 1, each shifted to its own low point. At t = 2 / 2.75
            // the second gives 7.5625 * (0.5 / 2.75)^2 + 0.75 = 0.25 + 0.75 = 1, where the third
            // takes over.
            if (t < 1 / 2.75f) return 7.5625f * t * t;
            if (t < 2 / 2.75f) {
                t -= 1.5f / 2.75f;
                return 7.5625f * t * t + 0.75f;
            }
            if (t < 2.5f / 2.75f) {
                t -= 2.25f / 2.75f;
                return 7.5625f * t * t + 0.9375f;
            }
            t -= 2.625f / 2.75f;
            return 7.5625f * t * t + 0.984375f;
        }
        case Ease::InOutSine:
            return -(std::cos(kPi * t) - 1) / 2;
        case Ease::OutElastic: {
            // The formula misses 1 slightly at t = 1 (by about 0.0005), so the ends are returned
            // exactly.
            if (t <= 0 || t >= 1) return t;
            return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * (2 * kPi / 3)) + 1;
        }
    }
    return t;
}

TweenHandle& TweenHandle::SetEase(Ease ease) {
    if (auto* d = owner_ ? owner_->Resolve(index_, generation_) : nullptr) d->ease = ease;
    return *this;
}
TweenHandle& TweenHandle::SetDelay(float seconds) {
    if (auto* d = owner_ ? owner_->Resolve(index_, generation_) : nullptr) d->delay = std::max(0.0f, seconds);
    return *this;
}
TweenHandle& TweenHandle::SetRealtime(bool realtime) {
    if (auto* d = owner_ ? owner_->Resolve(index_, generation_) : nullptr) d->realtime = realtime;
    return *this;
}
// Counts passes in total: 1 plays once, 0 is taken as 1, and a negative number repeats until the
// tween is killed. With yoyo every second pass runs backwards.
TweenHandle& TweenHandle::SetLoops(int loops, bool yoyo) {
    if (auto* d = owner_ ? owner_->Resolve(index_, generation_) : nullptr) {
        d->loops = loops == 0 ? 1 : loops;
        d->yoyo = yoyo;
    }
    return *this;
}
TweenHandle& TweenHandle::OnComplete(std::function<void()> fn) {
    if (auto* d = owner_ ? owner_->Resolve(index_, generation_) : nullptr) d->onComplete = std::move(fn);
    return *this;
}
// With complete, the tween jumps to its end value and runs its completion; without, it stops where
// it is and the completion is dropped.
void TweenHandle::Kill(bool complete) {
    if (owner_) owner_->Finish(index_, generation_, complete);
}
bool TweenHandle::IsActive() const {
    return owner_ && owner_->Resolve(index_, generation_) != nullptr;
}
// Delay plus one pass, in seconds; loops are not counted. A handle whose tween has ended gives 0.
float TweenHandle::Duration() const {
    auto* d = owner_ ? owner_->Resolve(index_, generation_) : nullptr;
    return d ? owner_->TotalDuration(*d) : 0;
}

// Places a child at a time measured from the sequence's start, after its delay. Refused without
// effect when either handle is stale, the two belong to different owners, this is no sequence, or
// the child is the sequence itself. The child's length is measured once, here, so its delay has to
// be set before.
TweenHandle& TweenHandle::Insert(float at, TweenHandle tween) {
    auto* seq = owner_ ? owner_->Resolve(index_, generation_) : nullptr;
    auto* child =
        tween.owner_ == owner_ && owner_ ? owner_->Resolve(tween.index_, tween.generation_) : nullptr;
    if (!seq || !child || seq->kind != Tweens::Kind::Sequence || child == seq) return *this;
    // From here on the sequence supplies the child's time. Left in driven_, the child would be
    // advanced by Update as well; the flag also keeps Update from adding a child that was created
    // during its walk.
    child->inSequence = true;
    Tweens::SetBit(owner_->driven_, tween.index_, false);
    seq->steps.push_back({at, tween.index_, tween.generation_, {}, false});
    seq->duration = std::max(seq->duration, at + owner_->TotalDuration(*child));
    return *this;
}
// Starts the child at the current end of the sequence and remembers that time for Join. In a
// sequence 0.5 s long, appending a 0.3 s tween starts it at 0.5 and makes the length 0.8; a Join
// after that also starts at 0.5.
TweenHandle& TweenHandle::Append(TweenHandle tween) {
    auto* seq = owner_ ? owner_->Resolve(index_, generation_) : nullptr;
    if (!seq) return *this;
    float at = seq->duration;
    seq->lastAppendStart = at;
    return Insert(at, tween);
}
TweenHandle& TweenHandle::Join(TweenHandle tween) {
    auto* seq = owner_ ? owner_->Resolve(index_, generation_) : nullptr;
    if (!seq) return *this;
    return Insert(seq->lastAppendStart, tween);
}
// Lengthens the sequence without moving the start that Join uses, so a Join after an interval
// still runs beside the last appended tween.
TweenHandle& TweenHandle::AppendInterval(float seconds) {
    if (auto* seq = owner_ ? owner_->Resolve(index_, generation_) : nullptr)
        seq->duration += std::max(0.0f, seconds);
    return *this;
}
// Fires at the sequence's present end and adds no length. A tween appended next shares that start
// time but comes later in the step list, so the callback is reached first.
TweenHandle& TweenHandle::AppendCallback(std::function<void()> fn) {
    if (auto* seq = owner_ ? owner_->Resolve(index_, generation_) : nullptr)
        seq->steps.push_back({seq->duration, Tweens::kNone, 0, std::move(fn), false});
    return *this;
}

// The one test of whether an index and generation still name a living tween. The pointer is for
// immediate use: after anything that may create or end tweens, resolve again.
Tweens::Data* Tweens::Resolve(std::uint32_t index, std::uint32_t generation) {
    if (index >= pool_.size()) return nullptr;
    Data& d = pool_[index];
    return d.alive && d.generation == generation ? &d : nullptr;
}

TweenHandle Tweens::Create(Kind kind, GameObject* target, Vec2 to, float duration) {
    std::uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(pool_.size());
        pool_.emplace_back();
        // One bit per slot, rounded up to whole 64-bit words: 64 slots need one word, 65 need two.
        // Both bit sets grow together, so an index valid in one is valid in the other.
        const std::size_t words = (pool_.size() + 63) / 64;
        if (alive_.size() < words) {
            alive_.resize(words, 0);
            driven_.resize(words, 0);
        }
    }
    SetBit(alive_, index, true);
    // A tween created by a callback during Update waits in fresh_ until the walk is over.
    // Otherwise it would get a first step in the same frame or not, depending on whether its slot
    // lies ahead of the walk.
    if (walking_) {
        fresh_.push_back({index, pool_[index].generation});
    } else {
        SetBit(driven_, index, true);
    }
    Data& d = pool_[index];
    std::uint32_t generation = d.generation;
    // The step list is carried over the reset to reuse its memory, and the generation is carried
    // over because resetting it could make old handles match the new tween.
    std::vector<Step> steps = std::move(d.steps);
    steps.clear();
    d = Data{};
    d.steps = std::move(steps);
    d.generation = generation;
    d.alive = true;
    d.kind = kind;
    d.target = target;
    // Kept apart from the target so that a tween made without one can be told from a tween whose
    // object has since gone; only the latter is dropped.
    d.hasTarget = target != nullptr;
    d.to = to;
    d.duration = std::max(0.0f, duration);
    return TweenHandle(this, index, generation);
}

TweenHandle Tweens::Move(GameObject* t, Vec2 p, float s) {
    return Create(Kind::Move, t, p, s);
}
TweenHandle Tweens::MoveAnchored(GameObject* t, Vec2 p, float s) {
    return Create(Kind::Anchored, t, p, s);
}
TweenHandle Tweens::MoveAnchoredX(GameObject* t, float x, float s) {
    return Create(Kind::AnchoredX, t, {x, 0}, s);
}
TweenHandle Tweens::MoveAnchoredY(GameObject* t, float y, float s) {
    return Create(Kind::AnchoredY, t, {0, y}, s);
}
TweenHandle Tweens::Scale(GameObject* t, Vec2 v, float s) {
    return Create(Kind::Scale, t, v, s);
}
TweenHandle Tweens::Rotate(GameObject* t, float deg, float s) {
    return Create(Kind::Rotate, t, {deg, 0}, s);
}
TweenHandle Tweens::Fade(GameObject* t, float a, float s) {
    return Create(Kind::Fade, t, {a, 0}, s);
}
TweenHandle Tweens::Fill(GameObject* t, float a, float s) {
    return Create(Kind::Fill, t, {a, 0}, s);
}

TweenHandle Tweens::Value(GameObject* owner, float from, float to, float duration,
                          std::function<void(float)> apply) {
    TweenHandle h = Create(Kind::Value, owner, {to, 0}, duration);
    Data& d = pool_[h.index()];
    // Set here because Start reads no start value for this kind.
    d.from = {from, 0};
    d.apply = std::move(apply);
    d.ease = Ease::Linear;
    return h;
}

TweenHandle Tweens::PunchScale(GameObject* t, Vec2 punch, float s, int vibrato, float elasticity) {
    TweenHandle h = Create(Kind::PunchScale, t, punch, s);
    pool_[h.index()].vibrato = std::max(1, vibrato);
    pool_[h.index()].elasticity = elasticity;
    return h;
}

TweenHandle Tweens::PunchPosition(GameObject* t, Vec2 punch, float s, int vibrato, float elasticity) {
    TweenHandle h = Create(Kind::PunchPosition, t, punch, s);
    pool_[h.index()].vibrato = std::max(1, vibrato);
    pool_[h.index()].elasticity = elasticity;
    return h;
}

// The strength travels in the tween's `to` field, of which the shake reads only x.
TweenHandle Tweens::ShakePosition(GameObject* t, float strength, float s, int vibrato) {
    TweenHandle h = Create(Kind::Shake, t, {strength, strength}, s);
    pool_[h.index()].vibrato = std::max(1, vibrato);
    return h;
}

TweenHandle Tweens::Sequence(GameObject* owner) {
    TweenHandle h = Create(Kind::Sequence, owner, {}, 0);
    pool_[h.index()].ease = Ease::Linear;
    return h;
}

float Tweens::TotalDuration(const Data& d) const {
    return d.delay + d.duration;
}

// Where there is no group, the picture's alpha is the start value even if a label is present too;
// SetAlpha then gives both the same alpha.
float Tweens::AlphaOf(const Data& d) const {
    if (CanvasGroup* g = d.group.Get()) return g->alpha;
    if (Image* i = d.image.Get()) return i->color.a;
    if (Label* l = d.label.Get()) return l->color.a;
    return 1;
}

void Tweens::SetAlpha(Data& d, float a) {
    if (CanvasGroup* g = d.group.Get()) {
        g->alpha = a;
        return;
    }
    if (Image* i = d.image.Get()) i->color.a = a;
    if (Label* l = d.label.Get()) l->color.a = a;
}

// Runs when the tween is first driven past its delay, not when it is created, so a tween waiting
// in a sequence begins from wherever earlier ones left the object. Later passes keep this start
// value.
void Tweens::Start(Data& d, GameObject* o) {
    d.started = true;
    if (!o) return;
    switch (d.kind) {
        case Kind::Move:
            d.from = o->WorldPosition();
            break;
        case Kind::Anchored:
        case Kind::AnchoredX:
        case Kind::AnchoredY:
        case Kind::PunchPosition:
        case Kind::Shake:
            d.from = o->rect.anchoredPosition;
            break;
        case Kind::Scale:
        case Kind::PunchScale:
            d.from = o->rect.scale;
            break;
        case Kind::Rotate:
            d.from = {o->rect.rotation, 0};
            break;
        case Kind::Fade:
            // A group fades the whole subtree and wins over the object's own picture and text.
            d.group = o->GetComponent<CanvasGroup>();
            if (!d.group) {
                d.image = o->GetComponent<Image>();
                d.label = o->GetComponent<Label>();
            }
            d.from = {AlphaOf(d), 0};
            break;
        case Kind::Fill:
            d.image = o->GetComponent<Image>();
            if (Image* i = d.image.Get()) d.from = {i->fillAmount, 0};
            break;
        case Kind::Value:
        case Kind::Sequence:
            break;
    }
}

// Writes the state at progress f of one pass, before easing. Ownerless value tweens are handled
// first, as the check for a missing object would skip them. Punches and shakes use f directly, so
// their ease has no effect.
void Tweens::ApplyAt(Data& d, float f, GameObject* o) {
    if (d.kind == Kind::Value) {
        if (d.apply) d.apply(Lerp(d.from.x, d.to.x, EaseValue(d.ease, f)));
        return;
    }
    if (!o) return;
    float e = EaseValue(d.ease, f);
    switch (d.kind) {
        case Kind::Move:
            o->SetWorldPosition(Lerp(d.from, d.to, e));
            break;
        case Kind::Anchored:
            o->rect.anchoredPosition = Lerp(d.from, d.to, e);
            break;
        case Kind::AnchoredX:
            // Only one axis is written, so separate X and Y tweens can run on the same object
            // together.
            o->rect.anchoredPosition.x = Lerp(d.from.x, d.to.x, e);
            break;
        case Kind::AnchoredY:
            o->rect.anchoredPosition.y = Lerp(d.from.y, d.to.y, e);
            break;
        case Kind::Scale:
            o->rect.scale = Lerp(d.from, d.to, e);
            break;
        case Kind::Rotate:
            o->rect.rotation = Lerp(d.from.x, d.to.x, e);
            break;
        case Kind::Fade:
            SetAlpha(d, Lerp(d.from.x, d.to.x, e));
            break;
        case Kind::Fill:
            if (Image* i = d.image.Get()) i->fillAmount = Lerp(d.from.x, d.to.x, e);
            break;
        case Kind::PunchScale:
        case Kind::PunchPosition: {
            // A damped spring: full punch early, oscillating back to rest by the end.
            constexpr float kPi = 3.14159265358979f;
            // With vibrato 10 and elasticity 1, f = 0.1 gives sin(pi / 2) * 0.9 = 0.9 of the
            // punch, and f = 0.3 gives -0.7, a swing to the other side. Elasticity of 0.5 or more
            // gives the full size; 0 halves it.
            float wave = std::sin(f * kPi * static_cast<float>(d.vibrato) * 0.5f) * (1 - f) *
                         std::min(1.0f, d.elasticity + 0.5f);
            Vec2 v = d.from + d.to * (f >= 1 ? 0 : wave);
            if (d.kind == Kind::PunchScale) {
                o->rect.scale = v;
            } else {
                o->rect.anchoredPosition = v;
            }
            break;
        }
        case Kind::Shake: {
            // A fixed path, with no randomness: strength 10 at f = 0 gives the offset (0, 10). The
            // factor 1.3 puts y out of step with x, and the amplitude shrinks evenly until the
            // object is back at its start.
            float amp = (1 - f) * d.to.x;
            float phase = f * static_cast<float>(d.vibrato) * 6.2831853f;
            o->rect.anchoredPosition =
                f >= 1 ? d.from : d.from + Vec2{std::sin(phase) * amp, std::cos(phase * 1.3f) * amp};
            break;
        }
        case Kind::Value:
        case Kind::Sequence:
            break;
    }
}

// Drives a sequence's child. A vanished target counts as done, so the sequence finishes the child
// instead of waiting for it.
bool Tweens::Drive(std::uint32_t index, float t) {
    Data& d = pool_[index];
    GameObject* o = d.hasTarget ? d.target.Get() : nullptr;
    if (d.hasTarget && !o) return true;
    return DriveLive(index, t, o);
}

// Takes t with the delay still included and returns true when the pass is over. It also returns
// true when a sequence was ended by one of its own callbacks, so the caller must resolve the tween
// again before touching it.
bool Tweens::DriveLive(std::uint32_t index, float t, GameObject* o) {
    Data& d = pool_[index];
    float local = t - d.delay;
    if (local < 0) return false;
    if (!d.started) Start(d, o);
    const std::uint32_t generation = d.generation;
    if (d.kind == Kind::Sequence) {
        // Steps are read through the pool at each turn: a callback may add tweens (the pool grows)
        // or end this very sequence.
        for (std::size_t s = 0; s < pool_[index].steps.size(); ++s) {
            Step& step = pool_[index].steps[s];
            if (step.fired) continue;
            if (step.tween == kNone) {
                // The small tolerance lets a callback placed at the very end fire despite rounding
                // in the summed frame times.
                if (local + 1e-6f >= step.start) {
                    // Marked and copied before the call: the callback may append to this sequence,
                    // which can move the step list and leave `step` dangling.
                    step.fired = true;
                    auto fn = step.callback;
                    if (fn) fn();
                    if (!Resolve(index, generation)) return true;
                }
            } else if (local >= step.start) {
                const std::uint32_t child = step.tween;
                const std::uint32_t childGeneration = step.generation;
                // The child was ended elsewhere, for instance killed through its own handle; the
                // step counts as played.
                if (!Resolve(child, childGeneration)) {
                    step.fired = true;
                    continue;
                }
                // The child receives time from its own start: at 0.7 s into the sequence, a child
                // placed at 0.5 gets 0.2, and its delay is taken off that.
                bool done = Drive(child, local - step.start);
                if (!Resolve(index, generation)) return true;
                if (!done) continue;
                pool_[index].steps[s].fired = true;
                Finish(child, childGeneration, true);
                if (!Resolve(index, generation)) return true;
            }
        }
        return local >= pool_[index].duration;
    }
    float dur = d.duration;
    // A zero duration is complete at once, which also avoids dividing by zero.
    float f = dur <= 0 ? 1 : std::min(1.0f, local / dur);
    bool backwards = d.yoyo && (d.loopsDone % 2 == 1);
    ApplyAt(d, backwards ? 1 - f : f, o);
    return f >= 1;
}

// Ends a tween if the generation still matches. With runCompletion it first applies the end value,
// or plays out a sequence's remaining steps in list order, and then runs the completion; without,
// it only releases the slot.
void Tweens::Finish(std::uint32_t index, std::uint32_t generation, bool runCompletion) {
    Data* d = Resolve(index, generation);
    if (!d) return;
    if (runCompletion && !d->completed) {
        // A tween completed before its first drive still needs its start state: a fade or fill
        // finds the component it writes to only in Start.
        if (!d->started) Start(*d, d->target.Get());
        if (d->kind == Kind::Sequence) {
            for (std::size_t s = 0; s < pool_[index].steps.size(); ++s) {
                Step step = pool_[index].steps[s];
                if (step.fired) continue;
                pool_[index].steps[s].fired = true;
                if (step.tween == kNone) {
                    if (step.callback) step.callback();
                } else {
                    Finish(step.tween, step.generation, true);
                }
                if (!Resolve(index, generation)) return;
            }
        } else {
            ApplyAt(*d, 1, d->target.Get());
        }
        Data& done = pool_[index];
        // Set before the callback, so that a callback killing this same tween with completion goes
        // straight to the release instead of completing it twice.
        done.completed = true;
        auto fn = std::move(done.onComplete);
        // Skipped when the target has gone, since the completion may rely on it.
        if (fn && (!done.hasTarget || done.target)) fn();
        // The completion may have ended this tween already, and a new one may hold the slot now.
        if (!Resolve(index, generation)) return;
    }
    Release(index);
}

// Frees the slot without running callbacks. The alive check matters: a slot put on the free list
// twice would be handed to two tweens.
void Tweens::Release(std::uint32_t index) {
    Data& d = pool_[index];
    if (!d.alive) return;
    d.alive = false;
    SetBit(alive_, index, false);
    SetBit(driven_, index, false);
    // This is what makes existing handles and sequence steps stale.
    ++d.generation;
    // Dropped now rather than at reuse, so whatever the functions captured is not held by an idle
    // slot.
    d.onComplete = nullptr;
    d.apply = nullptr;
    for (auto& s : d.steps) s.callback = nullptr;
    free_.push_back(index);
    // Children of a sequence go with it; those that ended before are released already, and their
    // slots may hold other tweens by now, which the generation tells apart.
    for (std::size_t s = 0; s < pool_[index].steps.size(); ++s) {
        const Step& step = pool_[index].steps[s];
        if (step.tween != kNone && Resolve(step.tween, step.generation)) Release(step.tween);
    }
}

// Slot 70 is bit 6 of word 1. The index must lie within the words already allocated.
void Tweens::SetBit(std::vector<std::uint64_t>& bits, std::uint32_t index, bool on) {
    const std::uint64_t mask = std::uint64_t{1} << (index % 64);
    if (on) {
        bits[index / 64] |= mask;
    } else {
        bits[index / 64] &= ~mask;
    }
}

// Finds the first set bit at or after `from`, or returns `end`. From 70 with bit 75 set, word 1
// shifted by 6 has 5 trailing zeros, giving 75; were that word empty, the search would go on at
// 128. The result is capped because the last word may hold bits past `end`.
std::size_t Tweens::NextBit(const std::vector<std::uint64_t>& bits, std::size_t from, std::size_t end) {
    while (from < end) {
        std::uint64_t word = bits[from / 64] >> (from % 64);
        if (word != 0) return std::min(end, from + static_cast<std::size_t>(std::countr_zero(word)));
        from = (from / 64 + 1) * 64;
    }
    return end;
}

void Tweens::Update(float deltaTime, float unscaledDeltaTime) {
    // Fixed for the whole walk, so slots added by callbacks are not visited this frame. The bits
    // themselves are read anew at each turn, so a tween ended by an earlier callback is passed
    // over.
    const std::size_t n = pool_.size();
    walking_ = true;
    for (std::size_t i = NextBit(driven_, 0, n); i < n; i = NextBit(driven_, i + 1, n)) {
        const auto index = static_cast<std::uint32_t>(i);
        Data& d = pool_[i];
        GameObject* o = d.hasTarget ? d.target.Get() : nullptr;
        if (d.hasTarget && !o) {
            Release(index);
            continue;
        }
        const std::uint32_t generation = d.generation;
        d.elapsed += d.realtime ? unscaledDeltaTime : deltaTime;
        bool done = DriveLive(index, pool_[i].elapsed, o);
        // A callback of this frame may have ended the tween; its slot is then another tween's.
        if (!done || !Resolve(index, generation)) continue;
        Data& ended = pool_[i];
        ++ended.loopsDone;
        if (ended.loops < 0 || ended.loopsDone < ended.loops) {
            // Back to the end of the delay, which is therefore waited out only once. Time past the
            // end is not carried over: with delay 0.5 and duration 1, an elapsed 1.53 becomes 0.5.
            ended.elapsed = ended.delay;
            // Shows the start value in this frame already. A yoyo is left alone, as its next pass
            // begins where this one ended.
            if (!ended.yoyo && ended.kind != Kind::Sequence) ApplyAt(ended, 0, ended.target.Get());
            for (auto& s : ended.steps) s.fired = false;
            continue;
        }
        Finish(index, generation, true);
    }
    walking_ = false;
    // Tweens created during the walk join it from the next frame, unless they have ended since,
    // their slot has changed hands, or a sequence has taken them over.
    for (const Fresh& f : fresh_) {
        const Data& d = pool_[f.index];
        if (d.alive && d.generation == f.generation && !d.inSequence) SetBit(driven_, f.index, true);
    }
    fresh_.clear();
}

// Walks the living tweens, not just the driven ones, so children inside sequences are ended too.
// The pool size is read again at each turn because completions may add tweens. Tweens made without
// a target never match.
void Tweens::Kill(GameObject* target, bool complete) {
    for (std::size_t i = NextBit(alive_, 0, pool_.size()); i < pool_.size();
         i = NextBit(alive_, i + 1, pool_.size()))
        if (pool_[i].alive && pool_[i].hasTarget && pool_[i].target == target)
            Finish(static_cast<std::uint32_t>(i), pool_[i].generation, complete);
}

// Ends everything without end values or completions.
void Tweens::KillAll() {
    for (std::size_t i = NextBit(alive_, 0, pool_.size()); i < pool_.size();
         i = NextBit(alive_, i + 1, pool_.size()))
        if (pool_[i].alive) Release(static_cast<std::uint32_t>(i));
}

// Includes tweens still in their delay and the children of sequences, each counted separately from
// its sequence.
int Tweens::ActiveCount() const {
    int n = 0;
    for (std::uint64_t word : alive_) n += std::popcount(word);
    return n;
}

}  // namespace mf
