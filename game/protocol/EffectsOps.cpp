/*
 * Adds what the visual effects are doing to an existing state object. Panels and their multiplier
 * arrows are read from their managers, while particle bursts and clouds are found by searching the
 * object tree from its root. The root is reached by climbing from the UI manager, so without that
 * manager the bursts count as zero and the clouds are null. The knife arrow is merged into an
 * entry that must already have been written.
 */
#include "game/protocol/EffectsOps.h"

#include <vector>

#include "engine/GameObject.h"
#include "engine/UI.h"
#include "game/board/UIManager.h"
#include "game/minigames/ThrowingKnifesManager.h"
#include "game/progression/LevelsManager.h"
#include "game/progression/WelcomeBack.h"
#include "game/shell/ArrowCollect.h"
#include "game/shell/CloudsManager.h"
#include "game/shell/ParticleMoveToTarget.h"
#include "game/shell/RewardEffect.h"
#include "game/shell/ShiningManager.h"

namespace mf {
namespace {

using json = nlohmann::json;

bool Shown(const GameObject* o) {
    return o && o->activeInHierarchy();
}

// Adds to the two counters rather than setting them, so the caller must start them at zero. An
// inactive object's burst isn't counted, but the walk still goes through its children.
void CollectBursts(const GameObject& o, int& bursts, int& particles) {
    if (auto* p = o.GetComponent<ParticleMoveToTarget>(); p && o.activeInHierarchy()) {
        ++bursts;
        particles += p->ParticlesInFlight();
    }
    for (int i = 0; i < o.childCount(); ++i) CollectBursts(*o.child(i), bursts, particles);
}

// Climbs parent by parent from the UI manager to the topmost object; null when there is no UI
// manager.
const GameObject* SceneRoot() {
    const GameObject* o = UIManager::Instance ? &UIManager::Instance->gameObject() : nullptr;
    while (o && o->parent()) o = o->parent();
    return o;
}

}  // namespace

// The arrow is reported even while hidden, so "shown" has to be read along with the angle and
// multiplier.
json ArrowState(const ArrowCollect* arrow) {
    if (!arrow) return nullptr;
    return json{{"angle", arrow->Angle()},
                {"multiplier", arrow->multiplier},
                {"label", arrow->label ? json(arrow->label->text) : json(nullptr)},
                {"rotating", arrow->Rotating()},
                {"shown", arrow->gameObject().activeInHierarchy()}};
}

// A missing welcome-back or level manager leaves its key out of the state altogether, whereas
// "effects" is written on every call.
void AddEffectsState(json& state) {
    if (WelcomeBack* wb = WelcomeBack::Instance)
        state["welcomeBack"] = json{{"panelOpen", Shown(wb->Panel)},
                                    {"doubledPanelOpen", Shown(wb->DoubledPanel)},
                                    {"earnedCoins", wb->earnedCoins},
                                    {"coinsMultiplier", wb->coinsMultiplier},
                                    {"arrowEnabled", wb->arrowMultiplierEnabled},
                                    {"arrow", ArrowState(wb->arrowCollect)}};
    if (Levels::LevelsManager* lm = Levels::LevelsManager::Instance)
        state["levelUp"] = json{{"panelOpen", Shown(lm->levelUpPanel)},
                                {"rewardCoins", lm->rewardCoins},
                                {"arrowEnabled", lm->arrowMultiplierEnabled},
                                {"videoMultiplier", lm->videoMultiplier},
                                {"arrow", ArrowState(lm->arrowCollect)}};
    // The arrow is added only if "knives" is already an object, so this function has to run after
    // that entry is filled. Testing the type also keeps a null entry from being turned into an
    // object holding nothing but an arrow.
    if (ThrowingKnifesManager* k = ThrowingKnifesManager::Instance;
        k && state.contains("knives") && state["knives"].is_object())
        state["knives"]["arrow"] = ArrowState(k->arrowCollect);

    json effects;
    int bursts = 0, particles = 0;
    if (const GameObject* root = SceneRoot()) CollectBursts(*root, bursts, particles);
    effects["particles"] = json{{"bursts", bursts}, {"inFlight", particles}};
    CloudsManager* clouds = nullptr;
    if (const GameObject* root = SceneRoot()) clouds = root->GetComponentInChildren<CloudsManager>(true);
    effects["clouds"] = clouds ? json{{"onScreen", clouds->CloudsOnScreen()},
                                      {"max", static_cast<int>(clouds->clouds.size())}}
                               : json(nullptr);
    json shining = json::array();
    if (ShiningManager* s = ShiningManager::Instance) {
        // Names are matched to the Shine values by position: value 2 gives "DressingRoomBtn". A
        // new or reordered value needs the same change here, and the list must hold at least
        // kCount names, or the loop reads past its end.
        static constexpr const char* kNames[] = {"MinionBtn", "UpgradesBtn", "DressingRoomBtn",
                                                 "BoxIndicator"};
        for (std::size_t i = 0; i < ShiningManager::kCount; ++i)
            if (s->Shining(static_cast<Shine>(i))) shining.push_back(kNames[i]);
    }
    effects["shining"] = std::move(shining);
    state["effects"] = std::move(effects);
}

}  // namespace mf
