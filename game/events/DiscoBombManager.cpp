/*
 * Runs a timed boost that speeds up game time, raises the music pitch and plays coloured rays. A
 * watched video leads to a reward confirmation, whose delivery starts the boost; a delayed call
 * ends it and restarts the spawner's timer. The time left goes into each save, and Resume starts
 * the boost again with it. Speed and pitch are shared with other events, so the end of the boost
 * puts them back only when no such event needs them.
 */
#include "game/events/DiscoBombManager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Animator.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/MusicSource.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/UI.h"
#include "game/events/DiscoBombSpawner.h"
#include "game/events/EventBoxHelpers.h"
#include "game/events/FasterWeaponDrop.h"
#include "game/events/RoundBoosterHandler.h"
#include "game/minigames/Pinata.h"

namespace mf {
namespace {

// Does nothing for a null object or one without an Animator, so callers need no checks.
void Trigger(GameObject* o, const char* trigger) {
    if (auto* anim = o ? o->GetComponent<Animator>() : nullptr) anim->SetTrigger(trigger);
}

std::string Whole(float v) {
    // The cast cuts the fraction off and does not round: 2.9 reads "2".
    return std::to_string(static_cast<long long>(v));
}

// "2" for 2, "2.5" for 2.5.
std::string Factor(float v) {
    if (v == std::floor(v)) return Whole(v);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(v));
    return buffer;
}

}  // namespace

// --- the rays --------------------------------------------------------------------------------------

void DiscoRaysEffect::StartEffect(float duration) {
    running_ = true;
    for (GameObject* ray : {ray1, ray2}) {
        if (!ray) continue;
        ray->SetActive(true);
        Trigger(ray, "Start");
    }
    // A stop less than a second ago may still have its hiding call pending, which would switch the
    // restarted rays off.
    CancelInvoke("HideRays");
    Recolour();
    InvokeRepeating("Recolour", kRecolourSeconds, kRecolourSeconds, [this] { Recolour(); });
    // A duration of 0 sets no end: the rays then run until StopEffect is called.
    if (duration != 0) Invoke("StopEffect", duration, [this] { StopEffect(); });
}

// Both rays get the same colour, and each keeps its own alpha.
void DiscoRaysEffect::Recolour() {
    if (colors.empty()) return;
    Random* rng = services().random;
    int i = rng ? rng->Range(0, static_cast<int>(colors.size())) : 0;
    Color c = colors[static_cast<std::size_t>(i)];
    for (Image* img : {ray1Image, ray2Image})
        if (img) img->color = {c.r, c.g, c.b, img->color.a};
}

// The rays are hidden one second after the Stop trigger, which leaves its animation time to play.
// A second stop returns at once and triggers nothing.
void DiscoRaysEffect::StopEffect() {
    if (!running_) return;
    running_ = false;
    CancelInvoke("Recolour");
    CancelInvoke("StopEffect");
    Trigger(ray1, "Stop");
    Trigger(ray2, "Stop");
    Invoke("HideRays", 1, [this] {
        for (Image* img : {ray1Image, ray2Image})
            if (img) img->color = {1, 1, 1, img->color.a};
        for (GameObject* ray : {ray1, ray2})
            if (ray) ray->SetActive(false);
    });
}

// --- the disco bomb ------------------------------------------------------------------------------

void DiscoBombManager::OnVideoWatched() {
    Scene& s = scene();
    std::string text = EventBoxes::Join(
        {"x", Factor(MultiplySpeedFactor), " ", EventBoxes::Tr(s, "TIME BOOST"), " \nx",
         Factor(MulpliplyProfitFactor), " ", EventBoxes::Tr(s, "PROFIT BOOST"), " \n",
         EventBoxes::Tr(s, "for"), " ", Whole(Duration), " ", EventBoxes::Tr(s, "seconds"), "!"});
    EventBoxes::Track("boogiebomb_shown");
    Ref<DiscoBombManager> self = this;
    // The amount is in game seconds: at a time scale of 2, twice Duration passes in Duration real
    // seconds, the figure the text gives.
    EventBoxes::ConfirmReward(
        kRewardSource, {RewardKind::Boost, 2.0 * Duration, 0, "Disco"}, text, rewardSprite,
        [self](const Reward& r) {
            if (DiscoBombManager* m = self.Get()) m->Deliver(r);
        },
        [self] {
            if (DiscoBombManager* m = self.Get())
                for (auto& callback : m->onVideoEffectClose)
                    if (callback) callback();
        });
}

void DiscoBombManager::Deliver(const Reward& reward) {
    StartEffect(reward.amount);
}

void DiscoBombManager::StartEffect() {
    StartEffect(2.0 * Duration);
}

// Writes 0 when no boost runs; Resume reads that as nothing to restart.
void DiscoBombManager::StoreLeft(KeyValueStore& store) const {
    store.SetFloat(kLeftKey, static_cast<float>(SecondsLeft()));
}

void DiscoBombManager::Resume() {
    Ref<DiscoBombManager> self = this;
    // Registered before the early return below, so the time left is saved even in a run that began
    // with nothing stored.
    RewardsOwed::KeepWithSave([self](KeyValueStore& store) {
        if (DiscoBombManager* m = self.Get()) m->StoreLeft(store);
    });
    KeyValueStore* store = services().store;
    if (!store || !store->HasKey(kLeftKey)) return;
    double left = store->GetFloat(kLeftKey);
    // Never more than one bomb gives: more is a damaged store.
    const double most = std::max(2.0 * Duration, 0.0);
    if (!std::isfinite(left) || left < 0 || left > most) {
        // With a Duration of 30 the most is 60: a stored 75 reads 60, while -5, infinity or a
        // value that is no number reads 0.
        double read = std::isfinite(left) && left > most ? most : 0.0;
        Log::Write("DiscoBombManager: stored \"", kLeftKey, "\" ", left, " is no time left; read as ", read);
        left = read;
    }
    if (left > 0) StartEffect(left);
}

void DiscoBombManager::StartEffect(double seconds) {
    // Written as a negated test so that a value that is no number is refused too.
    if (!(seconds > 0)) return;
    // A second bomb while one runs makes it last the longer of the two.
    const auto gameSeconds = static_cast<float>(std::max(seconds, SecondsLeft()));
    CancelInvoke("StopEffect");
    Invoke("StopEffect", gameSeconds, [this] { StopEffect(); });
    endsAt_ = time().time + gameSeconds;
    scene().time().timeScale = MultiplySpeedFactor;
    if (discoRaysEffect) discoRaysEffect->StartEffect(gameSeconds);
    SetMusicPitch(1.5f);
    EffectEnabled = true;
}

double DiscoBombManager::SecondsLeft() const {
    return EffectEnabled ? std::max(0.0, endsAt_ - time().time) : 0.0;
}

// A running pinata or frenzy keeps both speed and pitch as they are, and an active faster weapon
// drop keeps the pitch alone. The flag is cleared even so, which makes SecondsLeft return 0 from
// then on.
void DiscoBombManager::StopEffect() {
    CancelInvoke("StopEffect");
    Pinata* p = pinata ? pinata : Pinata::Instance;
    const bool pinataOn = p && p->isActivated;
    const bool frenzy = RoundBoosterHandler::Instance && RoundBoosterHandler::Instance->FrenzyActivated;
    if (!pinataOn && !frenzy) scene().time().timeScale = 1;
    FasterWeaponDrop* faster = fasterWeaponDrop;
    if (!pinataOn && !frenzy && !(faster && faster->isActivated)) SetMusicPitch(1);
    if (DiscoBombSpawner::Instance) DiscoBombSpawner::Instance->StartTimer();
    if (discoRaysEffect) discoRaysEffect->StopEffect();
    EffectEnabled = false;
}

// The music object is looked up by name at each call; if it or its source is absent, the pitch
// stays unchanged.
void DiscoBombManager::SetMusicPitch(float pitch) {
    GameObject* music = scene().FindByName(FasterWeaponDrop::kMusicObject);
    if (auto* source = music ? music->GetComponent<MusicSource>() : nullptr) source->SetPitch(pitch);
}

}  // namespace mf
