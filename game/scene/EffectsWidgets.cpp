/*
 * Reads the tunable numbers of the visual effects from effects.json, paints their pictures in code
 * and builds the objects that show them. The loaded content is passed by reference to the
 * builders, which copy its values into the components they create. One half makes the multiplier
 * arrow, a dial with a needle that turns over it; the other makes the shine bands, the drifting
 * clouds and the spark bursts. The sparks are attached by walking the finished scene, so the
 * pay-out effects have to exist by then. Pictures are registered as generator functions, and
 * without a sprite registry the objects are still built with picture id 0.
 */
#include "game/scene/EffectsWidgets.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Sprites.h"
#include "engine/UI.h"
#include "game/scene/Paint.h"
#include "game/scene/SceneWidgets.h"
#include "game/shell/Arrow.h"
#include "game/shell/ArrowCollect.h"
#include "game/shell/Rotator.h"

namespace mf {
namespace {

using json = nlohmann::json;
using namespace widgets;

constexpr double kPi = 3.14159265358979323846;

// A missing key, or a j that is no object, leaves the value untouched without a log line; only a
// present but wrong entry is logged. Both limits are allowed values, and the comparison is done in
// double before the number is narrowed to float.
void ReadFloat(const json& j, const char* key, float& out, float lo, float hi) {
    if (!j.is_object() || !j.contains(key)) return;
    const json& v = j[key];
    if (v.is_number() && v.get<double>() >= lo && v.get<double>() <= hi)
        out = v.get<float>();
    else
        Log::Write("effects content: \"", key, "\" is malformed; the built-in value is kept");
}

// Follows ReadFloat: absence is silent, and a present entry must be a real true or false, so 1 or
// "true" is logged and ignored.
void ReadBool(const json& j, const char* key, bool& out) {
    if (!j.is_object() || !j.contains(key)) return;
    if (j[key].is_boolean())
        out = j[key].get<bool>();
    else
        Log::Write("effects content: \"", key, "\" is malformed; the built-in value is kept");
}

// The zones of the dial: each within the swing, from <= to, a multiplier of 2 to 4, at most
// Arrow::kMaxZones. A bad list keeps the built-in zones whole.
void ReadZones(const json& arrow, EffectsContent& c) {
    if (!arrow.contains("zones")) return;
    const json& list = arrow["zones"];
    std::vector<Arrow::Zone> zones;
    // An empty list is refused too, so a dial keeps at least one zone.
    bool good = list.is_array() && !list.empty() && list.size() <= Arrow::kMaxZones;
    for (std::size_t i = 0; good && i < list.size(); ++i) {
        const json& z = list[i];
        // The object test has to come first, because value() throws on anything else. A missing
        // key yields a null json, which is no number, so an absent field and one of the wrong type
        // are turned down alike.
        good = z.is_object() && z.value("from", json()).is_number() && z.value("to", json()).is_number() &&
               z.value("multiplier", json()).is_number_integer();
        if (!good) break;
        Arrow::Zone zone{z["from"].get<float>(), z["to"].get<float>(), z["multiplier"].get<int>()};
        // The swing limits come from the content as read so far. With a swing of 60 to 120, a zone
        // from 50 to 72 rejects the whole list. The 2 to 4 limit on the multiplier also keeps the
        // colour lookup in PaintDial inside its table.
        good = zone.from <= zone.to && zone.from >= c.arrowStart && zone.to <= c.arrowEnd &&
               zone.multiplier >= 2 && zone.multiplier <= 4;
        zones.push_back(zone);
    }
    if (good)
        c.zones = std::move(zones);
    else
        Log::Line("effects content: the arrow's \"zones\" are malformed; the built-in zones are kept");
}

// The dial: a fan from the needle's pivot (the bottom middle) over the swing, coloured by zone.
SpritePixels PaintDial(const EffectsContent& c, int w) {
    // Half as tall as wide, since only the upper half circle is drawn: a width of 256 gives a
    // height and outer radius of 128.
    int h = w / 2;
    Paint p(w, h);
    float cx = w / 2.0f, cy = static_cast<float>(h);
    // Indexed directly by the multiplier. The first two entries only fill the places of 0 and 1,
    // which no zone may have.
    const Color kColours[] = {Color{}, Color{}, Color::Hex(0x3f8fd8), Color::Hex(0x2fb36a),
                              Color::Hex(0xf1b82d)};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Measured from the pixel's centre, with y turned to point up, so 0 degrees is right
            // and 90 is straight up, the same sense as the zone angles.
            float dx = x + 0.5f - cx, dy = cy - (y + 0.5f);
            float r = std::sqrt(dx * dx + dy * dy);
            // Leaves a ring: at height 128, pixels closer than about 48.6 or farther than 127 from
            // the pivot stay transparent.
            if (r > h - 1 || r < h * 0.38f) continue;
            double angle = std::atan2(dy, dx) * 180 / kPi;
            // The first matching zone wins because of the break, so an angle of exactly 72, shared
            // by 60-72 and 72-84, belongs to the earlier one in the list.
            for (const Arrow::Zone& z : c.zones)
                if (angle >= z.from && angle <= z.to) {
                    Color col = kColours[z.multiplier];
                    // A thin dark line between zones and at the rim.
                    bool edge = std::fabs(angle - z.from) < 0.6 || std::fabs(angle - z.to) < 0.6 || r > h - 4;
                    p.Put(x, y, edge ? Color::Hex(0x1a1f2b) : col);
                    break;
                }
        }
    return p.px;
}

// The needle: a bar pointing right from its base, tapering to the tip.
SpritePixels PaintNeedle() {
    constexpr int w = 128, h = 16;
    Paint p(w, h);
    for (int x = 0; x < w; ++x) {
        // Half the bar's thickness: 7 pixels at the base, shrinking in a straight line to about
        // 2.1 at the last column.
        float half = 7.0f * (1.0f - 0.7f * x / w);
        for (int y = 0; y < h; ++y)
            if (std::fabs(y + 0.5f - h / 2.0f) <= half) p.Put(x, y, Color::Hex(0xf5f5f5));
    }
    // The red hub is drawn over the base at x 6, close to the point MakeMultiplierArrow sets as
    // the needle's pivot.
    p.Disc(6, h / 2.0f, 7, Color::Hex(0xe74c3c));
    return p.px;
}

}  // namespace

// Starts from the built-in values and overwrites them one entry at a time, so each early return
// hands back a complete, usable set and one bad entry doesn't spoil its neighbours.
EffectsContent LoadEffectsContent(const std::filesystem::path& contentDir) {
    EffectsContent c;
    std::filesystem::path file = contentDir / "effects.json";
    std::ifstream in(file);
    if (!in) {
        Log::Write("effects content: ", file.string(), " cannot be read; the built-in values are used");
        return c;
    }
    // With exceptions switched off, broken text comes back as a discarded value instead of a
    // throw, which the next test catches.
    json j = json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        Log::Line("effects content: effects.json is not a JSON object; the built-in values are used");
        return c;
    }
    if (j.contains("Arrow") && j["Arrow"].is_object()) {
        const json& a = j["Arrow"];
        // Both ends are read into copies and accepted only as a pair. A file that gives just a
        // startPos of 130 would meet the built-in end of 120, so neither changes.
        float start = c.arrowStart, end = c.arrowEnd;
        ReadFloat(a, "startPos", start, 0, 180);
        ReadFloat(a, "endPos", end, 0, 180);
        if (start < end) {
            c.arrowStart = start;
            c.arrowEnd = end;
        } else {
            Log::Line("effects content: the arrow's \"startPos\" is not below its \"endPos\"; both are kept");
        }
        // Must follow the swing, because each zone is checked against the limits settled just
        // above.
        ReadZones(a, c);
        ReadBool(a, "levelUp", c.levelUpArrow);
        ReadBool(a, "welcomeBack", c.welcomeBackArrow);
    }
    if (j.contains("Clouds")) {
        ReadFloat(j["Clouds"], "RepeatRate", c.cloudsRepeatRate, 0.5f, 3600);
        ReadFloat(j["Clouds"], "Speed", c.cloudsSpeed, 1, 1000);
        // Counts go through ReadFloat to share its range check, then lose their fraction: a Max of
        // 6.7 becomes 6.
        float max = static_cast<float>(c.cloudsMax);
        ReadFloat(j["Clouds"], "Max", max, 1, 16);
        c.cloudsMax = static_cast<int>(max);
    }
    if (j.contains("Particles")) {
        const json& p = j["Particles"];
        float count = static_cast<float>(c.particleCount);
        ReadFloat(p, "Count", count, 1, 64);
        c.particleCount = static_cast<int>(count);
        ReadFloat(p, "Speed", c.particleSpeed, 1, 10000);
        ReadFloat(p, "DelayBeforeMoveToTarget", c.particleDelay, 0, 10);
        ReadFloat(p, "DeactivateTime", c.particleDeactivateTime, 0.1f, 30);
    }
    return c;
}

// Builds a root holding the dial face and the multiplier label, with the zone names and the needle
// as children of the face. All of them are placed relative to the bottom middle of the dial, which
// is the centre of the swing. The components are then linked to each other before the first
// refresh.
ArrowCollect* MakeMultiplierArrow(Scene& scene, GameObject* parent, Vec2 anchor, Vec2 position, float radius,
                                  const EffectsContent& content) {
    // The zone names stand just outside the dial's rim; the multiplier label under the pivot.
    constexpr float kNameRing = 1.14f, kLabelHeight = 50;
    float width = 2 * radius;
    // The height leaves room for the names above the rim and the label below: a radius of 100
    // gives 200 by 174.
    GameObject* root = Make(scene, "arrowCollect", parent, anchor, position,
                            {width, radius * (kNameRing + 0.1f) + kLabelHeight});
    SpriteRegistry* registry = scene.services().sprites;
    // The name spells out the zones, as in "ArrowDial_60-72x2_72-84x3", so dials with different
    // zones are registered under different names.
    std::string dialName = "ArrowDial";
    for (const Arrow::Zone& z : content.zones)
        dialName += "_" + std::to_string(static_cast<int>(z.from)) + "-" +
                    std::to_string(static_cast<int>(z.to)) + "x" + std::to_string(z.multiplier);
    SpriteId dial = 0, needle = 0;
    if (registry) {
        // The generator owns a copy of the content, so it doesn't depend on the caller's object
        // still existing when the picture is painted.
        EffectsContent zones = content;
        dial = registry->Add(dialName, [zones] { return PaintDial(zones, 256); });
        needle = registry->Add("ArrowNeedle", [] { return PaintNeedle(); });
    }
    // The dial's bottom middle is the needle's pivot.
    GameObject* face = Make(scene, "Dial", root, {0.5f, 0}, {0, kLabelHeight + radius / 2}, {width, radius});
    AddImage(face, dial, Color::Hex(0xffffff), false);
    for (const Arrow::Zone& z : content.zones) {
        // The name sits at the middle angle of its zone. For zone 60-72 that is 66 degrees, so
        // with a radius of 100 the name lands about 46 right of the pivot and 104 above it.
        double mid = (z.from + z.to) / 2 * kPi / 180;
        Vec2 at{static_cast<float>(std::cos(mid) * radius * kNameRing),
                static_cast<float>(std::sin(mid) * radius * kNameRing)};
        std::string name = std::to_string(z.multiplier) + "X";
        GameObject* tag = Make(scene, name, face, {0.5f, 0}, at, {44, 26});
        // The names share the rim's length: a smaller dial writes them smaller.
        AddLabel(tag, name, std::clamp(radius * 0.135f, 13.0f, 19.0f), Color::Hex(0xffffff))->bold = true;
    }
    GameObject* needleGO = Make(scene, "Needle", face, {0.5f, 0}, {0, 0}, {radius * 0.95f, radius * 0.12f});
    // Four percent of the needle's length is about pixel 5 of 128, near the centre of the painted
    // hub, so the needle turns about its hub and not its middle.
    needleGO->rect.pivot = {0.04f, 0.5f};
    AddImage(needleGO, needle, Color::Hex(0xffffff), false);

    auto* rotator = needleGO->AddComponent<Rotator>();
    rotator->startPos = content.arrowStart;
    rotator->endPos = content.arrowEnd;
    // Puts the needle at the start of the swing at once, so it doesn't show at another angle
    // before the rotator runs.
    rotator->SetAngle(content.arrowStart);
    auto* arrow = needleGO->AddComponent<Arrow>();
    arrow->SetZones(content.zones.data(), content.zones.size());
    arrow->rotator = rotator;

    auto* collect = root->AddComponent<ArrowCollect>();
    collect->rotator = rotator;
    collect->arrow = arrow;
    // The arrow and the collector refer to each other, and this closes the loop before Refresh is
    // called.
    arrow->collect = collect;
    GameObject* label = Make(scene, "MultiplierText", root, {0.5f, 0}, {0, kLabelHeight / 2 - 4}, {160, 44});
    collect->label = AddLabel(label, "", 38, Color::Hex(0x36e05a));
    collect->label->bold = true;
    arrow->Refresh();
    // The label was created with empty text before it was attached, so the current multiplier is
    // set again now that the label is in place.
    collect->SetMultiplier(collect->multiplier);
    return collect;
}

}  // namespace mf

#include "game/board/UIManager.h"
#include "game/shell/CloudsManager.h"
#include "game/shell/DeactivateGOWithDelay.h"
#include "game/shell/ParticleMoveToTarget.h"
#include "game/shell/RewardEffect.h"
#include "game/shell/ShineEffect.h"
#include "game/shell/ShiningManager.h"

namespace mf {
namespace {

using namespace widgets;

// A slanted band of light, brightest in the middle.
SpritePixels PaintShineBand() {
    constexpr int w = 64, h = 128;
    Paint p(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The centre line leans: it is at x 54.4 in the top row and near 10 in the bottom row.
            float centre = w / 2.0f + (h / 2.0f - y) * 0.35f;
            // Distance from the centre line as a share of the 14 pixel half width. The opacity
            // falls from 0.55 in the middle to about 0.41 halfway out and to zero at the edge.
            float d = std::fabs(x + 0.5f - centre) / 14.0f;
            if (d < 1) p.Put(x, y, Color{1, 1, 1, 0.55f * (1 - d * d)});
        }
    return p.px;
}

// A soft cloud: three overlapping discs.
SpritePixels PaintCloud(int variant) {
    constexpr int w = 192, h = 96;
    Paint p(w, h);
    // Higher variants are a little denser, 0.10, 0.12 and 0.14, and their outer discs move inwards
    // by 10 pixels a step while the middle one shrinks, so the three outlines differ.
    Color c{1, 1, 1, 0.10f + 0.02f * static_cast<float>(variant)};
    float shift = 10.0f * static_cast<float>(variant);
    p.Disc(60 + shift, 60, 34, c);
    p.Disc(100, 44, 40 - shift / 3, c);
    p.Disc(140 - shift, 62, 30, c);
    p.Rect(50, 60, 150, 92, c);
    return p.px;
}

// A faint halo of radius 11 with a solid core of radius 6 drawn over it.
SpritePixels PaintSpark(Color colour) {
    constexpr int s = 24;
    Paint p(s, s);
    p.Disc(s / 2.0f, s / 2.0f, s / 2.0f - 1, colour.WithAlpha(0.45f));
    p.Disc(s / 2.0f, s / 2.0f, s / 4.0f, colour);
    return p.px;
}

// Returns 0 when the scene has no sprite registry; the callers pass that on as the picture id.
SpriteId Sprite(Scene& scene, const char* name, SpriteRegistry::Generator generator) {
    SpriteRegistry* registry = scene.services().sprites;
    return registry ? registry->Add(name, std::move(generator)) : 0;
}

// Makes the whole pool of clouds up front and hands it to the manager. Positions count from the
// left middle of the sky: a height of 1080 becomes 440 above the middle, and a 220 wide cloud
// centred at x 850 begins at 740, just outside a 720 wide canvas.
void BuildClouds(Scene& scene, GameObject& canvas, const EffectsContent& content) {
    GameObject* sky = MakeStretched(scene, "Clouds", &canvas);
    // Under everything else: the clouds drift over the background only.
    sky->SetSiblingIndex(0);
    auto* clouds = sky->AddComponent<CloudsManager>();
    clouds->RepeatRate = content.cloudsRepeatRate;
    // Left of the screen, as tall as it: a cloud that reaches it has left the screen whole.
    GameObject* despawn = Make(scene, "DespawnCloud", sky, {0, 0.5f}, {-260, 0}, {120, 1400});
    // Right of the screen, at heights where the background shows between the bars and the board.
    for (float y : {1080.0f, 1010.0f, 930.0f, 330.0f, 260.0f})
        clouds->spawnPoints.push_back({720 + 130, y - 640});
    SpriteId pictures[] = {Sprite(scene, "Cloud0", [] { return PaintCloud(0); }),
                           Sprite(scene, "Cloud1", [] { return PaintCloud(1); }),
                           Sprite(scene, "Cloud2", [] { return PaintCloud(2); })};
    // The pictures take turns over the pool; the divisor must match the length of the array above.
    for (int i = 0; i < content.cloudsMax; ++i) {
        GameObject* o = Make(scene, "Cloud_" + std::to_string(i), sky, {0, 0.5f}, {0, 0}, {220, 110});
        AddImage(o, pictures[i % 3], Color{1, 1, 1, 1}, false);
        auto* cloud = o->AddComponent<Cloud>();
        cloud->speed = content.cloudsSpeed;
        cloud->despawn = despawn;
        clouds->clouds.push_back(cloud);
        o->SetActive(false);
    }
}

// Adds the object's own effect first and then those of its children, depth first, so nested
// pay-outs are found at any depth.
void CollectRewardEffects(GameObject& o, std::vector<RewardEffect*>& out) {
    if (auto* e = o.GetComponent<RewardEffect>()) out.push_back(e);
    for (int i = 0; i < o.childCount(); ++i) CollectRewardEffects(*o.child(i), out);
}

// Sparks that burst where a pay-out's coin takes off and fly to its counter.
void AttachParticles(Scene& scene, const EffectsContent& content) {
    // The list is complete before the first burst is created, so the new children don't change the
    // tree while it is being walked.
    std::vector<RewardEffect*> effects;
    CollectRewardEffects(scene.Root(), effects);
    SpriteId spark = Sprite(scene, "Spark", [] { return PaintSpark(Color::Hex(0xffd23c)); });
    for (RewardEffect* effect : effects) {
        // The burst becomes a sibling of the coin, so it isn't moved, scaled or hidden with it. An
        // effect without a coin object carries the burst itself.
        GameObject* parent = effect->rewardCoinGO ? effect->rewardCoinGO->parent() : &effect->gameObject();
        GameObject* burst = Make(scene, "Particles", parent, {0.5f, 0.5f}, {0, 0}, {10, 10});
        auto* particles = burst->AddComponent<ParticleMoveToTarget>();
        for (int i = 0; i < content.particleCount; ++i)
            AddImage(Make(scene, "Particle", burst, {0.5f, 0.5f}, {0, 0}, {22, 22}), spark, Color{1, 1, 1, 1},
                     false);
        particles->Speed = content.particleSpeed;
        particles->DelayBeforeMoveToTarget = content.particleDelay;
        particles->DeactivateTime = content.particleDeactivateTime;
        burst->SetActive(false);
        effect->particles = particles;
    }
}

}  // namespace

// A missing button is accepted and gives null. Otherwise the band is a child of a stretched mask
// on the button, which keeps it from being seen beside the button.
ShineEffect* AddShineBand(Scene& scene, GameObject* button, bool heartbeat, bool startWhenShown) {
    if (!button) return nullptr;
    GameObject* mask = MakeStretched(scene, "ShineMask", button);
    mask->AddComponent<Mask>();
    // The size is taken from sizeDelta, so the button needs an explicit size. At 300 by 90 the
    // band is 54 wide and 108 tall and centred at -177, which puts its right edge exactly on the
    // button's left edge.
    float w = button->rect.sizeDelta.x, h = button->rect.sizeDelta.y;
    float band = std::max(24.0f, h * 0.6f);
    GameObject* o = Make(scene, "shine", mask, {0.5f, 0.5f}, {-(w + band) / 2, 0}, {band, h * 1.2f});
    AddImage(o, Sprite(scene, "ShineBand", [] { return PaintShineBand(); }), Color{1, 1, 1, 1}, false);
    // Set up while hidden, so showing it starts it only as `startWhenShown` says.
    o->SetActive(false);
    auto* shine = o->AddComponent<ShineEffect>();
    shine->button = button;
    shine->isHeartBeatAnimation = heartbeat;
    shine->startWhenShown = startWhenShown;
    o->SetActive(true);
    return shine;
}

// Puts the managers on one "Effects" object, under "Managers" if the scene has it and under the
// root otherwise. The pay-outs are searched for once, at the end, so one that is built later gets
// no sparks.
void BuildEffectsScene(Scene& scene, GameObject& canvas, GameObject* upgradesButton,
                       const EffectsContent& content) {
    GameObject* managers = scene.FindByName("Managers");
    GameObject* host = scene.CreateObject("Effects", managers ? managers : &scene.Root());
    host->AddComponent<DeactivateGOWithDelay>();
    auto* shining = host->AddComponent<ShiningManager>();
    // The enum value serves as the index into both arrays, so the switch and the shine have to use
    // the same entry.
    shining->enabled[static_cast<std::size_t>(Shine::UpgradesBtn)] = true;
    shining->shines[static_cast<std::size_t>(Shine::UpgradesBtn)] =
        AddShineBand(scene, upgradesButton, true, false);
    BuildClouds(scene, canvas, content);
    AttachParticles(scene, content);
}

}  // namespace mf
