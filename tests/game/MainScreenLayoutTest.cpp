#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "game/ads/AdsManager.h"
#include "game/scene/SceneWidgets.h"
#include "tests/game/GameAppWorld.h"
#include "tests/support/FinishedGame.h"

namespace mf {
namespace {

using testing::GameAppWorld;
namespace slots = widgets::slots;

struct Area {
    std::string name;
    Rect rect;
    bool rises = false;
    bool touch = false;
};

bool Overlap(const Rect& a, const Rect& b) {
    constexpr float kTouching = 0.01f;
    return a.x + kTouching < b.x + b.w && b.x + kTouching < a.x + a.w && a.y + kTouching < b.y + b.h &&
           b.y + kTouching < a.y + a.h;
}

Rect Union(const Rect& a, const Rect& b) {
    float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    float x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

// What the main screen shows (and may show) outside the panels: the top bar, the level bar with its
// badge and hint, the board, the developer button, every bottom control, and the free slots kept
// for controls to come.
std::vector<Area> MainScreen(Scene& scene) {
    std::vector<Area> out;
    auto add = [&](const char* name, const char* path, bool touch) {
        GameObject* o = scene.FindByPath(path);
        EXPECT_NE(o, nullptr) << path;
        if (!o) return;
        bool rises = std::string(path).starts_with("Canvas/bottomElementsRT/");
        out.push_back({name, o->WorldRect(), rises, touch});
    };
    // The top bar's parts: the coin counter and the gems (with the gear); the album button sits between.
    add("coin counter", "Canvas/TopBar/TotalCoinsGO", false);
    add("gems", "Canvas/TopBar/TotalGemsGO", false);
    add("level bar", "Canvas/levelsOnMainScreen", true);
    if (GameObject* badge = scene.FindByPath("Canvas/levelsOnMainScreen/badgeAnimObj"))
        out.back().rect = Union(out.back().rect, badge->WorldRect());
    add("level-up hint", "Canvas/levelsOnMainScreen/fingerHelper", false);
    add("board", "Canvas/Map", false);
    add("developer button", "Canvas/TestPanel", false);
    add("drop timer", "Canvas/bottomElementsRT/Clicker", false);
    add("boost button", "Canvas/bottomElementsRT/DoubleCoinsProductionButton", true);
    add("shop button", "Canvas/bottomElementsRT/ShopButton", true);
    add("upgrades button", "Canvas/bottomElementsRT/UpgradesButton", true);
    const char* shortcuts = "Canvas/bottomElementsRT/UpgradeShortcuts/";
    for (auto [group, details, button] :
         {std::array<const char*, 3>{"fasterWeapons", "fasterWeaponsDetailsRT", "fasterBoxesLevelButton"},
          {"weaponsUpgrade", "weaponsUpgradeDetailsRT", "upgradeWeaponLevelButton"},
          {"profit", "profitDetailsRT", "profitLevelButton"}}) {
        std::string base = std::string(shortcuts) + group + "/";
        // A shortcut the version does not offer (the full version's profit) is not on the screen.
        if (GameObject* g = scene.FindByPath(std::string(shortcuts) + group); g && !g->activeSelf()) continue;
        add(details, (base + details).c_str(), false);
        add(button, (base + button).c_str(), true);
    }
    // The free slots, for the controls to come; the rows of indicators need no touch size.
    for (const widgets::Slot* slot : slots::kAll) {
        if (slot->rises || slot->overlay || slot == &slots::DevButton) continue;
        bool indicator = slot == &slots::UnderLevelBarLeft;
        out.push_back(
            {std::string(slot->name), widgets::SlotRectOn(*slot, scene.canvasSize), false, !indicator});
    }
    return out;
}

// The layout of the main screen, before the bottom controls rise and once they have risen above
// the banner, on each device and in both versions (the banner shows in both): nothing covers anything else,
// everything stays on the canvas, the risen controls clear the banner, and every control meant for a finger
// is at least 70 units.
TEST(MainScreenLayout, NothingOverlapsBeforeOrAfterTheRiseOnPhoneAndTabletInBothVersions) {
    for (auto [device, full] : {std::pair{"phone", false}, std::pair{"tablet", false},
                                std::pair{"phone", true}, std::pair{"tablet", true}}) {
        AppOptions options = FinishedGame();
        options.deviceArgs = {"--device", device};
        options.devPanel = true;
        options.fullVersion = full;
        GameAppWorld w(options);
        Scene& scene = w.app().scene();
        GameObject* group = AdsManager::Instance ? AdsManager::Instance->bottomElementsRT : nullptr;
        ASSERT_NE(group, nullptr) << device;

        struct Moment {
            const char* name;
            double seconds;
            float rise;
        };
        for (Moment m : {Moment{"before the rise", 0, 0},
                         Moment{"risen, with the banner", 12, AdsManager::kBottomElementsUpY}}) {
            SCOPED_TRACE(std::string(device) + (full ? ", full version, " : ", simple version, ") + m.name);
            w.Seconds(m.seconds);
            if (m.seconds > 0) {
                ASSERT_TRUE(w.State()["banner"]["visible"].get<bool>());
                ASSERT_FLOAT_EQ(group->rect.anchoredPosition.y, m.rise);
            }
            // The first frame has started the rise; the layout down is the one it starts from.
            group->rect.anchoredPosition.y = m.rise;
            std::vector<Area> areas = MainScreen(scene);
            for (std::size_t i = 0; i < areas.size(); ++i) {
                const Area& a = areas[i];
                EXPECT_TRUE(a.rect.x >= 0 && a.rect.y >= 0 && a.rect.x + a.rect.w <= scene.canvasSize.x &&
                            a.rect.y + a.rect.h <= scene.canvasSize.y)
                    << a.name << " leaves the canvas";
                if (a.rises && m.rise > 0) {
                    EXPECT_GE(a.rect.y, widgets::kBannerHeight - 0.01f) << a.name << " is under the banner";
                }
                if (a.touch) {
                    EXPECT_TRUE(a.rect.w >= 70 && a.rect.h >= 70) << a.name << " is too small for a finger";
                }
                for (std::size_t j = i + 1; j < areas.size(); ++j)
                    EXPECT_FALSE(Overlap(a.rect, areas[j].rect)) << a.name << " overlaps " << areas[j].name;
            }
        }
    }
}

// The canvas takes the screen's shape, grown from the reference in one direction only; the app
// builds its scene on it and slots keep their distance to their anchors.
TEST(MainScreenLayout, TheCanvasFollowsTheScreensShape) {
    struct Case {
        int w, h;
        Vec2 canvas;
    };
    for (const Case& c :
         {Case{1080, 1920, {720, 1280}}, Case{1536, 2048, {960, 1280}}, Case{1600, 2560, {800, 1280}},
          Case{1080, 2400, {720, 1600}}, Case{2048, 1536, {1706.6666f, 1280}}, Case{0, 0, {720, 1280}}}) {
        Vec2 got = widgets::CanvasSizeFor(c.w, c.h);
        EXPECT_NEAR(got.x, c.canvas.x, 0.01) << c.w << " x " << c.h;
        EXPECT_NEAR(got.y, c.canvas.y, 0.01) << c.w << " x " << c.h;
    }
    AppOptions options = FinishedGame();
    options.deviceArgs = {"--device", "tablet", "--screen", "1536x2048"};
    GameAppWorld w(options);
    Scene& scene = w.app().scene();
    EXPECT_EQ(scene.canvasSize, (Vec2{960, 1280}));
    GameObject* board = scene.FindByPath("Canvas/Map");
    ASSERT_NE(board, nullptr);
    EXPECT_NEAR(board->WorldRect().x + board->WorldRect().w / 2, 480, 0.5) << "the board stays centred";
    // The controls keep the phone's arrangement around the board, centred with it.
    GameObject* shop = scene.FindByPath("Canvas/bottomElementsRT/ShopButton");
    ASSERT_NE(shop, nullptr);
    EXPECT_NEAR(shop->WorldRect().x, 572 + 120, 0.5);
    EXPECT_NEAR(widgets::SlotRectOn(slots::RightColumn1, scene.canvasSize).x, 644 + 120, 0.5);
}

bool SameRect(const Rect& a, const Rect& b) {
    constexpr float kNear = 0.01f;
    return std::abs(a.x - b.x) < kNear && std::abs(a.y - b.y) < kNear && std::abs(a.w - b.w) < kNear &&
           std::abs(a.h - b.h) < kNear;
}

// The objects that sit exactly in a slot (the outermost one where a child fills its parent).
void CollectInSlot(GameObject& o, const Rect& slot, std::vector<std::string>& out) {
    for (int i = 0; i < o.childCount(); ++i) {
        GameObject* c = o.child(i);
        if (SameRect(c->WorldRect(), slot) && !SameRect(o.WorldRect(), slot))
            out.push_back(c->name);
        else
            CollectInSlot(*c, slot, out);
    }
}

// Two features given the same slot draw over each other whenever both show: every slot holds one
// control at most. The full version's prestige button takes the simple version's place on purpose.
TEST(MainScreenLayout, EverySlotHoldsOneControlAtMost) {
    for (auto [device, fullVersion] : {std::pair{"phone", false}, std::pair{"phone", true},
                                       std::pair{"tablet", false}, std::pair{"tablet", true}}) {
        SCOPED_TRACE(std::string(device) + (fullVersion ? ", full version" : ", simple version"));
        AppOptions options = FinishedGame();
        options.deviceArgs = {"--device", device};
        options.devPanel = true;
        options.fullVersion = fullVersion;
        GameAppWorld w(options);
        w.Seconds(2);
        for (const widgets::Slot* slot : slots::kAll) {
            if (slot->overlay) continue;
            // The rising group moves its slots up with it; they are found where the group is now.
            Rect where = widgets::SlotRectOn(*slot, w.app().scene().canvasSize);
            if (slot->rises && AdsManager::Instance && AdsManager::Instance->bottomElementsRT)
                where.y += AdsManager::Instance->bottomElementsRT->rect.anchoredPosition.y;
            std::vector<std::string> held;
            CollectInSlot(w.app().scene().Root(), where, held);
            std::erase(held, std::string("GoldPrestigeButton"));
            EXPECT_LE(held.size(), 1u) << slot->name << " holds " << ::testing::PrintToString(held);
        }
    }
}

}  // namespace
}  // namespace mf
