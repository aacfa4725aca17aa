/*
 * Builds the achievements part of the scene: the list of records, the main-screen button, the
 * panel with a row per record, and the pop-up for a new tier. ReadContent starts from built-in
 * records and lets the valid ones in achievements.json replace them. BuildAchievementsScene then
 * creates the widgets and stores pointers to them in the Achievements component and in its
 * records, which is how the component reaches them later. The buttons only call back into that
 * component. TutorialManager and UIManager have to exist beforehand for the button and the panel
 * to be registered with them.
 */
#include <cmath>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Sprites.h"
#include "engine/UI.h"
#include "game/board/UIManager.h"
#include "game/progression/Achievements.h"
#include "game/scene/AlbumScene.h"
#include "game/scene/SceneWidgets.h"
#include "game/scene/ShopWidgets.h"
#include "game/scene/WeaponArt.h"
#include "game/shell/TutorialManager.h"

namespace mf {
namespace {

using namespace widgets;
using json = nlohmann::json;

const Color kWhite{1, 1, 1, 1};

// The built-in records, used where content is missing or wrong: the same as content/achievements.json.
Achievement BuiltIn(AchievementsEnum type) {
    // Plain pointers and arrays let the table below be constexpr; they are copied into the strings
    // of an Achievement at the end.
    struct Row {
        const char* names[3];
        int points[3];
        double rewards[3];
        const char* start;
        const char* end;
    };
    // The rows stand in the order of AchievementsEnum, because the type's number is the index. A
    // value added to or moved in the enum needs the same change here.
    static constexpr Row kRows[kAchievementsCount] = {{{"Merge Explorer", "Weapon Seeker", "Arsenal Master"},
                                                       {5, 15, 40},
                                                       {2000, 250000, 50000000},
                                                       "Discover",
                                                       "weapons"},
                                                      {{"Novice Merger", "Skilled Merger", "Merge Expert"},
                                                       {25, 250, 2500},
                                                       {1000, 100000, 10000000},
                                                       "Merge",
                                                       "times"},
                                                      {{"Tiny Spender", "Big Spender", "Shopaholic"},
                                                       {5, 25, 100},
                                                       {500, 50000, 5000000},
                                                       "Buy",
                                                       "weapons in the shop"},
                                                      {{"Little Farmer", "Crate Farmer", "Crate Tycoon"},
                                                       {20, 200, 2000},
                                                       {1000, 100000, 10000000},
                                                       "Open",
                                                       "crates"},
                                                      {{"Gotta Tap Fast", "Fast Fingers", "Tap Legend"},
                                                       {50, 500, 5000},
                                                       {500, 50000, 5000000},
                                                       "Tap the drop timer",
                                                       "times"},
                                                      {{"Unpacker", "Box Opener", "Box Hunter"},
                                                       {3, 15, 60},
                                                       {2000, 200000, 20000000},
                                                       "Open",
                                                       "boxes on the board"},
                                                      {{"Mystery Hero", "Lucky Picker", "Fortune Hero"},
                                                       {3, 10, 30},
                                                       {5000, 500000, 50000000},
                                                       "Play pick-a-box",
                                                       "times"}};
    const Row& r = kRows[static_cast<int>(type)];
    Achievement a;
    a.Type = type;
    for (std::size_t i = 0; i < 3; ++i) {
        a.LevelNames[i] = r.names[i];
        a.Points[i] = r.points[i];
        a.Rewards[i] = r.rewards[i];
    }
    a.DescriptionStart = r.start;
    a.DescriptionEnd = r.end;
    return a;
}

// Reads one record; false (logged) when any of its values is wrong: an unknown name, a target that
// is not a whole number above the one before it, a reward that is not a finite amount >= 0.
bool ReadRecord(const json& j, Achievement& out) {
    if (!j.is_object()) return false;
    auto name = j.find("name");
    std::optional<AchievementsEnum> type =
        name != j.end() && name->is_string() ? AchievementFromName(name->get<std::string>()) : std::nullopt;
    if (!type) {
        Log::Line("achievements content: a record has no known \"name\"; it is left out");
        return false;
    }
    const char* label = AchievementName(*type);
    // Starting from the built-in record keeps its description texts when the file has none, as
    // those two are optional.
    Achievement a = BuiltIn(*type);
    auto points = j.find("points"), rewards = j.find("rewards"), names = j.find("levelNames");
    // Each of the three arrays must have exactly one value per tier; a missing, shorter or longer
    // one fails the record as a whole.
    auto three = [&](json::const_iterator it) { return it != j.end() && it->is_array() && it->size() == 3; };
    if (!three(points) || !three(rewards) || !three(names)) {
        Log::Write("achievements content: ", label,
                   " needs three points, rewards and levelNames; built-in used");
        return false;
    }
    for (std::size_t i = 0; i < 3; ++i) {
        const json& p = (*points)[i];
        const json& r = (*rewards)[i];
        const json& n = (*names)[i];
        // The target before this one is already the file's own, since the loop stores as it goes.
        // Targets 5, 15, 15 fail at tier 2 because 15 is not above 15, and a first target of 0
        // fails against 0. The upper limit keeps the value within int for the cast below.
        bool whole = p.is_number_integer() && p.get<long long>() > (i ? a.Points[i - 1] : 0) &&
                     p.get<long long>() <= 1000000000;
        bool amount = r.is_number() && std::isfinite(r.get<double>()) && r.get<double>() >= 0;
        if (!whole || !amount || !n.is_string()) {
            Log::Write("achievements content: tier ", i, " of ", label,
                       " has a target that is not above the one before, or a bad reward; built-in used");
            return false;
        }
        a.Points[i] = static_cast<int>(p.get<long long>());
        a.Rewards[i] = r.get<double>();
        a.LevelNames[i] = n.get<std::string>();
    }
    if (auto s = j.find("descriptionStart"); s != j.end() && s->is_string())
        a.DescriptionStart = s->get<std::string>();
    if (auto e = j.find("descriptionEnd"); e != j.end() && e->is_string())
        a.DescriptionEnd = e->get<std::string>();
    // `out` is written only here, so a record that fails halfway leaves nothing of itself behind.
    out = std::move(a);
    return true;
}

// Returns one record per achievement type, at the index of its type, whatever the file holds. An
// empty path gives the built-in records without a log line.
std::vector<Achievement> ReadContent(const std::filesystem::path& contentDir) {
    std::vector<Achievement> list;
    for (int i = 0; i < kAchievementsCount; ++i) list.push_back(BuiltIn(static_cast<AchievementsEnum>(i)));
    if (contentDir.empty()) return list;
    std::ifstream in(contentDir / "achievements.json");
    // With exceptions off, broken JSON gives a discarded value and an unopened file a null one.
    // Neither is an object, so both end in the same fallback below.
    json j = in ? json::parse(in, nullptr, false) : json();
    auto records = j.is_object() ? j.find("achievements") : j.end();
    if (!j.is_object() || records == j.end() || !records->is_array()) {
        Log::Line("achievements content: achievements.json cannot be read; the built-in records are used");
        return list;
    }
    for (const json& r : *records) {
        Achievement a;
        // The slot comes from the record's type and not from its place in the file, so records may
        // come in any order or be left out. Two valid records of one type leave the later one in
        // force.
        if (ReadRecord(r, a)) list[static_cast<std::size_t>(a.Type)] = std::move(a);
    }
    return list;
}

}  // namespace

Achievements* BuildAchievementsScene(Scene& scene, GameObject& canvas,
                                     const std::filesystem::path& contentDir) {
    SpriteRegistry& reg = widgets::SpritesOf(scene);
    auto* achievements = scene.CreateObject("Achievements")->AddComponent<Achievements>();
    // The records come before any widget, because the row loop writes its pointers into them.
    // Adding to the list after that loop would leave records without a row.
    achievements->AchievementsLst = ReadContent(contentDir);
    // The drawing function holds its colours by value, so it does not depend on these arguments
    // still existing when the registry calls it.
    auto cup = [&reg](const char* name, std::uint32_t fill, std::uint32_t rim) {
        return reg.Add(name, [fill, rim] { return WeaponArt::Disc(Color::Hex(fill), Color::Hex(rim)); });
    };
    achievements->BronzeCupSpr = cup("BronzeCup", 0xcd7f32, 0x8c5a24);
    achievements->SilverCupSpr = cup("SilverCup", 0xd0d6dc, 0x8a9299);
    achievements->GoldCupSpr = cup("GoldCup", 0xf6c343, 0xb8860b);
    achievements->GreenButtonSpr = shopui::ButtonSprite(scene, "AchievementGreenButton", 0x27ae60, 150, 64);
    achievements->GrayButtonSpr = shopui::ButtonSprite(scene, "AchievementGrayButton", 0x95a5a6, 150, 64);
    SpriteId star = reg.Add("AchievementStar",
                            [] { return WeaponArt::Disc(Color::Hex(0xffd23c), Color::Hex(0xb8860b)); });
    SpriteId plate = reg.Add("AchievementPlate", [] {
        return WeaponArt::RoundedRect(660, 124, Color::Hex(0x34495e), Color::Hex(0x1a252f), 18, 4, false);
    });
    SpriteId barBack = reg.Add("AchievementBarBack", [] {
        return WeaponArt::RoundedRect(220, 26, Color::Hex(0x1a252f), Color::Hex(0x10171e), 10, 2, false);
    });
    SpriteId bar = reg.Add("AchievementBar", [] {
        return WeaponArt::RoundedRect(220, 26, Color::Hex(0x36e05a), Color::Hex(0x1e8449), 10, 2, false);
    });

    // The main-screen button with its marker.
    GameObject* button = MakeInSlot(scene, canvas, "AchievementsButton", slots::AchievementsButton);
    AddImage(button, achievements->GoldCupSpr, kWhite, true);
    button->AddComponent<Button>()->Bind("Achievements.OnClick_Open",
                                         [achievements] { achievements->OnClick_Open(); });
    AddLabel(Make(scene, "Caption", button, {0.5f, 0}, {0, 10}, {78, 22}), Localized(scene, "Achievements"),
             9, kWhite)
        ->bold = true;
    // Anchored to the button's top right corner and drawn without taking taps, so a tap on the
    // marker reaches the button.
    GameObject* marker = Make(scene, "ExclamationGO", button, {1, 1}, {-12, -12}, {26, 26});
    AddImage(marker, Color::Hex(0xe74c3c), false);
    AddLabel(MakeStretched(scene, "Text", marker), "!", 20, kWhite)->bold = true;
    marker->SetActive(false);
    achievements->AchievementsButton = button;
    achievements->ExclamationGO = marker;
    // Hidden from the start and listed with the tutorial, whose list holds what stays hidden until
    // the hand-over.
    button->SetActive(false);
    if (TutorialManager* tutorial = TutorialManager::Instance)
        tutorial->HiddenUntilHandOver.push_back(button);

    // The panel: a row per achievement.
    GameObject* panel = MakeStretched(scene, "AchievementsPanel", &canvas);
    AddImage(panel, Color::Hex(0x000000, 0.8f), true);
    AddLabel(Make(scene, "Title", panel, {0.5f, 1}, {0, -70}, {600, 70}), Localized(scene, "ACHIEVEMENTS"),
             44, kWhite)
        ->bold = true;
    GameObject* close = Make(scene, "CloseButton", panel, {1, 1}, {-56, -70}, {80, 80});
    AddImage(close, Color::Hex(0xc0392b), true);
    close->AddComponent<Button>()->Bind("Achievements.OnClick_Close",
                                        [achievements] { achievements->OnClick_Close(); });
    AddLabel(MakeStretched(scene, "Text", close), "X", 40, kWhite)->bold = true;
    // Rows are 124 high, so a step of 132 leaves a gap of 8. Row 0 is at -180 and row 2 at -180 -
    // 264 = -444.
    constexpr float kRowHeight = 132;
    for (std::size_t i = 0; i < achievements->AchievementsLst.size(); ++i) {
        // A reference, not a copy: the translated texts and the widget pointers below have to land
        // in the component's own list.
        Achievement& a = achievements->AchievementsLst[i];
        // From here on the records hold the translated texts in place of the content's wording;
        // the translation is made once, at build time.
        for (std::string& n : a.LevelNames) n = Localized(scene, n);
        a.DescriptionStart = Localized(scene, a.DescriptionStart);
        a.DescriptionEnd = Localized(scene, a.DescriptionEnd);
        GameObject* row = Make(scene, "Achievement_" + std::to_string(i), panel, {0.5f, 1},
                               {0, -180 - kRowHeight * static_cast<float>(i)}, {680, 124});
        AddImage(row, plate, kWhite, false);
        GameObject* cupGO = Make(scene, "CupImage", row, {0, 0.5f}, {62, 8}, {84, 84});
        a.CupImage = AddImage(cupGO, achievements->BronzeCupSpr, kWhite, false);
        for (std::size_t s = 0; s < 3; ++s) {
            // The stars sit at x 34, 62 and 90, so the middle one is right under the cup, which is
            // at 62.
            GameObject* st = Make(scene, "GoldStar_" + std::to_string(s), row, {0, 0.5f},
                                  {34 + 28 * static_cast<float>(s), -46}, {24, 24});
            AddImage(st, star, kWhite, false);
            a.GoldStars[s] = st;
        }
        a.NameText = AddLabel(Make(scene, "NameText", row, {0, 1}, {270, -24}, {300, 36}), "", 26, kWhite);
        a.NameText->bold = true;
        a.NameText->align = Label::Align::Left;
        a.DescriptionText = AddLabel(Make(scene, "DescriptionText", row, {0, 1}, {270, -58}, {300, 30}), "",
                                     18, Color::Hex(0xd6eaf8));
        a.DescriptionText->align = Label::Align::Left;
        GameObject* back = Make(scene, "ProgressBack", row, {0, 0}, {230, 26}, {220, 26});
        AddImage(back, barBack, kWhite, false);
        // Stretched over the whole track; the horizontal fill then shows a part of it, so the
        // width never has to change.
        GameObject* fill = MakeStretched(scene, "ProgressSliderImage", back);
        a.ProgressSliderImage = AddImage(fill, bar, kWhite, false);
        a.ProgressSliderImage->fillMethod = Image::FillMethod::Horizontal;
        a.ProgressText = AddLabel(MakeStretched(scene, "ProgressText", back), "", 17, kWhite);
        a.ProgressText->bold = true;
        GameObject* collect = Make(scene, "ButtonImage", row, {1, 0.5f}, {-90, 0}, {150, 90});
        // The gray picture, the bronze cup and the empty texts are starting values, in place until
        // the component updates the row.
        a.ButtonImage = AddImage(collect, achievements->GrayButtonSpr, kWhite, true);
        // The click handler keeps its own copy of the index, as the loop variable is gone by the
        // time of a tap.
        const int index = static_cast<int>(i);
        collect->AddComponent<Button>()->Bind("Achievements.OnClick_GetReward", [achievements, index] {
            achievements->OnClick_GetReward(index);
        });
        AddLabel(Make(scene, "Caption", collect, {0.5f, 1}, {0, -20}, {140, 28}), Localized(scene, "COLLECT"),
                 18, kWhite)
            ->bold = true;
        AddImage(Make(scene, "Coin", collect, {0, 0}, {24, 30}, {30, 30}), shopui::CoinSprite(scene), kWhite,
                 false);
        a.RewardText =
            AddLabel(Make(scene, "RewardText", collect, {0, 0}, {86, 30}, {100, 30}), "", 20, kWhite);
        a.RewardText->bold = true;
    }
    panel->SetActive(false);
    achievements->panel = panel;
    // The handler given here makes the same call as the close button, so both ways of closing run
    // the same code.
    if (UIManager* ui = UIManager::Instance)
        ui->AddPanel(panel, [achievements] { achievements->OnClick_Close(); });

    // The title of a new tier, for a moment over the board.
    GameObject* popUp = MakeInSlot(scene, canvas, "AchievementPopUp", slots::Notice);
    // The pop-up takes no taps, so the board under it stays reachable.
    AddImage(popUp, Color::Hex(0x1a252f, 0.9f), false);
    achievements->PopUpText =
        AddLabel(MakeStretched(scene, "PopUpText", popUp), "", 30, Color::Hex(0xf6c343));
    achievements->PopUpText->bold = true;
    popUp->SetActive(false);
    achievements->popUp = popUp;
    // Last, because the pop-up, the panel and every row have to be in place before the component
    // works on them. Called earlier, it would meet pointers that are not set yet.
    achievements->UpdateAllAchievements();
    return achievements;
}

}  // namespace mf
