#include "game/protocol/AlbumOps.h"

#include <limits>

#include "game/progression/Achievements.h"
#include "game/protocol/ProtocolInput.h"

namespace mf {
namespace {

using json = nlohmann::json;

bool Shown(const GameObject* o) {
    return o && o->activeInHierarchy();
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
    return json{{"buttonShown", Shown(a->AchievementsButton)},
                {"markerShown", a->MarkerShown()},
                {"panelOpen", a->PanelOpen()},
                {"popUp", a->PopUpShown() && a->PopUpText ? json(a->PopUpText->text) : json(nullptr)},
                {"list", std::move(list)}};
}

void AddAlbumState(json& state) {
    state["achievements"] = AchievementsState();
}

std::string CheckAlbumCheat(const json& command) {
    auto it = command.find("achievement");
    if (it == command.end()) return {};
    if (!it->is_object()) return "\"achievement\" needs {\"name\":N,\"level\":L,\"points\":P}";
    if (!Achievements::Instance) return "the scene has no achievements";
    auto name = it->find("name");
    if (name == it->end() || !name->is_string() || !AchievementFromName(name->get<std::string>()))
        return "achievement: \"name\" is not an achievement's name";
    long long value = 0;
    std::string error;
    if (!ReadWhole(*it, "level", 0, Achievement::kTiers - 1, value, error)) return "achievement: " + error;
    if (!ReadWhole(*it, "points", 0, std::numeric_limits<int>::max(), value, error))
        return "achievement: " + error;
    return {};
}

void ApplyAlbumCheat(const json& command) {
    auto it = command.find("achievement");
    if (it == command.end() || !Achievements::Instance) return;
    Achievements::Instance->SetFromCheat(*AchievementFromName((*it)["name"].get<std::string>()),
                                         (*it)["level"].get<int>(), (*it)["points"].get<int>());
}

}  // namespace mf
