/*
 * Turns the achievements, pick-a-box and the card album into JSON for the state reply, and checks
 * and applies the two cheats that act on them. The cheats work in two passes: CheckAlbumCheat
 * tests the command and returns an error text, then ApplyAlbumCheat reads the same keys without
 * testing them again, so it must get a command that has passed the check. The achievements and the
 * album are reached through their singletons, while the pick-a-box objects are looked up by scene
 * name on every call.
 */
#include "game/protocol/AlbumOps.h"

#include <limits>

#include "engine/Scene.h"
#include "game/board/Minion.h"
#include "game/minigames/PickABoxMinigame.h"
#include "game/progression/Achievements.h"
#include "game/progression/MinionsCollection.h"
#include "game/protocol/ProtocolInput.h"

namespace mf {
namespace {

using json = nlohmann::json;

// A null object counts as hidden, so callers can pass optional scene references directly.
bool Shown(const GameObject* o) {
    return o && o->activeInHierarchy();
}

// The Achievements singleton serves here only as the way to the scene. Without it each lookup
// gives null, so pick-a-box is reported as absent even if its panel exists.
template <class T>
T* Find(const char* object) {
    Achievements* any = Achievements::Instance;
    if (!any) return nullptr;
    GameObject* o = any->scene().FindByName(object);
    return o ? o->GetComponent<T>() : nullptr;
}

}  // namespace

json AchievementsState() {
    Achievements* a = Achievements::Instance;
    if (!a) return nullptr;
    json list = json::array();
    for (const Achievement& row : a->AchievementsLst)
        list.push_back(json{{"name", AchievementName(row.Type)},
                            {"level", row.currLevel},
                            {"points", row.currPoints},
                            {"target", row.Target()},
                            {"rewardAvailable", row.rewardAvailable},
                            {"reward", a->RewardWaiting(row)},
                            {"rewardText", row.RewardText ? json(row.RewardText->text) : json(nullptr)},
                            {"progressText", row.ProgressText ? json(row.ProgressText->text) : json(nullptr)},
                            {"fill", row.Fill()}});
    // The pop-up text needs both a visible pop-up and a label; text left in a hidden pop-up is not
    // reported.
    return json{{"buttonShown", Shown(a->AchievementsButton)},
                {"markerShown", a->MarkerShown()},
                {"panelOpen", a->PanelOpen()},
                {"popUp", a->PopUpShown() && a->PopUpText ? json(a->PopUpText->text) : json(nullptr)},
                {"list", std::move(list)}};
}

json PickABoxState() {
    auto* reward = Find<PickABoxMinigame::CoinsReward>("PickABoxPanel");
    auto* opener = Find<PickABoxMinigame::Opener>("PickABoxOpener");
    // Only the panel's component is required. Without the opener the state is still built, with
    // iconShown false.
    if (!reward) return nullptr;
    json boxes = json::array();
    for (PickABoxMinigame::IBox* box : reward->boxesLst) boxes.push_back(box->GetRewardValue());
    // The label is tested before its game object is taken, and a hidden label gives null instead
    // of the text it still holds.
    return json{{"panelOpen", Shown(reward->panel)},
                {"iconShown", opener && opener->IconShown()},
                {"boxes", std::move(boxes)},
                {"picked", reward->PickedIndex()},
                {"currReward", reward->currReward},
                {"tripled", reward->Tripled()},
                {"text", Shown(reward->_watchAdText ? &reward->_watchAdText->gameObject() : nullptr)
                             ? json(reward->_watchAdText->text)
                             : json(nullptr)},
                {"watchShown", Shown(reward->_watchBtnGo)},
                {"closeShown", Shown(reward->_closeBtnGo)}};
}

json CollectionState() {
    namespace album = MinionsCollection;
    album::ItemsCollection* items = album::ItemsCollection::Instance;
    if (!items) return nullptr;
    album::MinionsCollection* button = album::MinionsCollection::Instance;
    album::DetailsView* d = items->details;
    json details = nullptr;
    if (d) {
        // The card counts only while the details view is open. When it is closed, the index, the
        // productions and the texts are null, but the open flag and the two arrows are still
        // reported.
        album::Item* card = d->Open() ? d->Shown() : nullptr;
        auto text = [](const Label* l) { return l ? json(l->text) : json(nullptr); };
        // The base production comes from the card and the current one from Minion by the card's
        // index, while the text entries are copied from the labels, so a reply shows both the
        // values and what the player reads.
        details = json{{"open", d->Open()},
                       {"index", card ? json(card->GetIndex()) : json(nullptr)},
                       {"base", card ? json(card->GetBaseProduction()) : json(nullptr)},
                       {"current", card ? json(Minion::ProductionOf(card->GetIndex())) : json(nullptr)},
                       {"baseText", card ? text(d->baseProductionText) : json(nullptr)},
                       {"currentText", card ? text(d->currentProductionText) : json(nullptr)},
                       {"name", card ? text(d->weaponNameText) : json(nullptr)},
                       {"nextShown", Shown(d->buttonNext)},
                       {"previousShown", Shown(d->buttonPrevious)}};
    }
    return json{{"buttonShown", button && Shown(&button->gameObject())},
                {"markerShown", button && button->MarkerShown()},
                {"panelOpen", items->PanelOpen()},
                {"collectedText", items->collectedText ? json(items->collectedText->text) : json(nullptr)},
                {"filled", items->Filled()},
                {"scrollY", items->content ? items->content->rect.anchoredPosition.y : 0.0f},
                {"details", std::move(details)}};
}

void AddAlbumState(json& state) {
    state["collection"] = CollectionState();
    state["achievements"] = AchievementsState();
    state["pickABox"] = PickABoxState();
}

std::string CheckAlbumCheat(const json& command) {
    if (auto p = command.find("pickABox"); p != command.end()) {
        // A false value passes the check as well; ApplyAlbumCheat then opens nothing.
        if (!p->is_boolean()) return "\"pickABox\" needs true";
        if (!Find<PickABoxMinigame::Opener>("PickABoxOpener")) return "the scene has no pick-a-box";
    }
    auto it = command.find("achievement");
    if (it == command.end()) return {};
    if (!it->is_object()) return "\"achievement\" needs {\"name\":N,\"level\":L,\"points\":P}";
    if (!Achievements::Instance) return "the scene has no achievements";
    auto name = it->find("name");
    // An unknown name must be refused here, because ApplyAlbumCheat dereferences the result of
    // AchievementFromName without a test.
    if (name == it->end() || !name->is_string() || !AchievementFromName(name->get<std::string>()))
        return "achievement: \"name\" is not an achievement's name";
    long long value = 0;
    std::string error;
    // The number read is dropped, as only the error matters here. The highest level is one below
    // the tier count: with three tiers, 2 passes and 3 is refused.
    if (!ReadWhole(*it, "level", 0, Achievement::kTiers - 1, value, error)) return "achievement: " + error;
    // The limit is the largest int because ApplyAlbumCheat reads the points as an int: 2147483647
    // still fits, 2147483648 would not.
    if (!ReadWhole(*it, "points", 0, std::numeric_limits<int>::max(), value, error))
        return "achievement: " + error;
    return {};
}

void ApplyAlbumCheat(const json& command) {
    if (auto p = command.find("pickABox"); p != command.end() && p->get<bool>())
        if (auto* opener = Find<PickABoxMinigame::Opener>("PickABoxOpener")) opener->Open();
    auto it = command.find("achievement");
    if (it == command.end() || !Achievements::Instance) return;
    // The command is const, so operator[] cannot add a missing key: name, level and points must
    // all be present by now.
    Achievements::Instance->SetFromCheat(*AchievementFromName((*it)["name"].get<std::string>()),
                                         (*it)["level"].get<int>(), (*it)["points"].get<int>());
}

}  // namespace mf
