/*
 * Builds the whole main scene in one pass, from board numbers read out of a JSON file.
 * LoadMainSceneContent fills a MainSceneContent, keeping a built-in value wherever the file gives
 * no usable one, and BuildMainScene turns it into objects. Sprites are registered first, then come
 * the managers, the canvas with its top bar and grid of cells, the discovery panel, and the
 * builders of the other features, which receive the same canvas. Helpers store what they create in
 * the fields of MinionsManager, SoundManager and Cell, so the order of the calls matters: objects
 * must exist before something points at them, and the overlays are raised last.
 */
#include "game/scene/MainScene.h"
#include "game/scene/AlbumScene.h"

#include "game/scene/SceneWidgets.h"
#include "game/scene/ShellScene.h"

#include <cmath>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/Animator.h"
#include "engine/Audio.h"
#include "engine/Localization.h"
#include "engine/Log.h"
#include "engine/MusicSource.h"
#include "engine/Scene.h"
#include "engine/Sprites.h"
#include "engine/UI.h"
#include "game/ads/AdAnalytics.h"
#include "game/ads/EventAnalyticsManager.h"
#include "game/board/Cell.h"
#include "game/board/CellNumberColor.h"
#include "game/board/CoinsProduce.h"
#include "game/board/GameManager.h"
#include "game/board/Map.h"
#include "game/board/MapSettings.h"
#include "game/board/Minion.h"
#include "game/board/MinionDraggingHelper.h"
#include "game/board/MinionsManager.h"
#include "game/board/SoundManager.h"
#include "game/board/SpawnMinionWithIndex.h"
#include "game/board/UIManager.h"
#include "game/boosts/DoubleCoinsProduction.h"
#include "game/config/SimpleVersion.h"
#include "game/core/RewardsOwed.h"
#include "game/events/DiscoBombManager.h"
#include "game/events/RoundBoosterHandler.h"
#include "game/minigames/CardsEventManager.h"
#include "game/progression/StarsPrestige.h"
#include "game/progression/UpgradePrestige.h"
#include "game/scene/AdsScene.h"
#include "game/scene/BoostsScene.h"
#include "game/scene/DropsScene.h"
#include "game/scene/EffectsWidgets.h"
#include "game/scene/EventBoxesScene.h"
#include "game/scene/KitScene.h"
#include "game/scene/LevelsScene.h"
#include "game/scene/MinigamesScene.h"
#include "game/scene/PrestigeScene.h"
#include "game/scene/RewardBoxesScene.h"
#include "game/scene/SaveScene.h"
#include "game/scene/ScreenBonusesScene.h"
#include "game/scene/ShopScene.h"
#include "game/scene/TicketsScene.h"
#include "game/scene/TutorialScene.h"
#include "game/scene/UpgradesScene.h"
#include "game/scene/WeaponArt.h"
#include "game/scene/WelcomeBackScene.h"
#include "game/shell/TutorialManager.h"

namespace mf {
namespace {

using namespace widgets;

// Indexed like MainSceneContent::badges, whose constructor copies all twelve. The table and that
// array must keep the same length, as the loop there is bounded by the array.
constexpr std::uint32_t kDefaultBadges[12] = {0xe74c3c, 0xe67e22, 0xf1c40f, 0x2ecc71, 0x1abc9c, 0x3498db,
                                              0x9b59b6, 0xe84393, 0x00cec9, 0x6c5ce7, 0xfd79a8, 0x95a5a6};

// Accepts exactly "#" and six hex digits of either case. Each digit shifts the value by four bits,
// so in "#1d2b3a" the first two digits give 1 * 16 + 13 = 29, which is 0x1d. On failure `out` is
// untouched, which lets the caller keep its built-in colour.
bool ReadColor(const nlohmann::json& j, Color& out) {
    if (!j.is_string()) return false;
    std::string s = j.get<std::string>();
    if (s.size() != 7 || s[0] != '#') return false;
    std::uint32_t v = 0;
    for (std::size_t i = 1; i < 7; ++i) {
        char c = s[i];
        int d = c >= '0' && c <= '9'   ? c - '0'
                : c >= 'a' && c <= 'f' ? c - 'a' + 10
                : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                       : -1;
        if (d < 0) return false;
        v = v * 16 + static_cast<std::uint32_t>(d);
    }
    out = Color::Hex(v);
    return true;
}

// Needs an array of exactly two numbers and writes `out` only after both have been checked, so a
// half-valid entry such as [150, "x"] changes nothing.
bool ReadVec(const nlohmann::json& j, Vec2& out) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) return false;
    out = {j[0].get<float>(), j[1].get<float>()};
    return true;
}

// Clips of a scale pop-in and pop-out, for the discovery panel's parts.
void AddPopClips(Animator* anim, std::string_view in, float inLength) {
    // The clip sets the scale to zero itself, so a part that is already at full size still pops in
    // from nothing when it is shown again.
    anim->AddClip(std::string(in), inLength, [inLength](GameObject& o) {
        o.rect.scale = {0, 0};
        o.scene().tweens().Scale(&o, {1, 1}, inLength).SetEase(Ease::OutBack);
    });
    // The pop-out has the same name and length on each part that uses this helper; only the pop-in
    // differs. It does not set a starting scale, so it can follow a pop-in that was cut short.
    anim->AddClip("Back", 0.5f, [](GameObject& o) {
        o.scene().tweens().Scale(&o, {0, 0}, 0.5f).SetEase(Ease::InBack);
    });
}

// Registry ids of the pictures the builders below hand out. `weapons` is indexed by tier and
// `badges` by badge colour. In BuildDiscoveryPanel an id of 0 stands for a part without a picture.
struct Sprites {
    std::vector<SpriteId> weapons;
    std::array<SpriteId, 12> badges{};
    SpriteId cell = 0, cellGlow = 0, fusion = 0, coin = 0, gem = 0, rays = 0, circle = 0, panel = 0;
};

// Registers a drawing function for each picture under a unique name. The functions capture their
// numbers and colours by value, so they stay valid whenever the registry calls them, even after
// `content` is gone.
Sprites RegisterSprites(SpriteRegistry& reg, const MainSceneContent& content, int tiers) {
    Sprites s;
    s.weapons.reserve(static_cast<std::size_t>(tiers));
    for (int t = 0; t < tiers; ++t)
        s.weapons.push_back(reg.Add("Weapon_" + std::to_string(t), [t] { return WeaponArt::Weapon(t); }));
    for (int i = 0; i < 12; ++i) {
        Color c = content.badges[static_cast<std::size_t>(i)];
        // The rim is the badge colour at 60 percent, fully opaque: a red of 231 out of 255 gives a
        // rim red of about 139.
        Color rim{c.r * 0.6f, c.g * 0.6f, c.b * 0.6f, 1};
        s.badges[static_cast<std::size_t>(i)] =
            reg.Add("Badge_" + std::to_string(i), [c, rim] { return WeaponArt::Disc(c, rim); });
    }
    // Local copies for the two drawing functions below; capturing `content` by reference instead
    // would leave them with a dangling reference once building is over.
    Color cell = content.cell, border = content.cellBorder, glow = content.highlight;
    s.cell = reg.Add("Cell", [cell, border] { return WeaponArt::RoundedSquare(cell, border, 6); });
    s.cellGlow =
        reg.Add("CellGlow", [glow] { return WeaponArt::RoundedSquare(glow.WithAlpha(0.25f), glow, 8); });
    s.fusion = reg.Add("Fusion", [] { return WeaponArt::Burst(Color{1, 1, 0.8f, 1}, 10); });
    s.coin = reg.Add("Coin", [] { return WeaponArt::Disc(Color::Hex(0xffd23c), Color::Hex(0xc8961e)); });
    s.gem = reg.Add("Gem", [] { return WeaponArt::Disc(Color::Hex(0x3ce0e0), Color::Hex(0x1e8c96)); });
    s.rays = reg.Add("Rays", [] { return WeaponArt::Burst(Color::Hex(0xffe680), 16); });
    s.circle = reg.Add("Circle", [] { return WeaponArt::Disc(Color::Hex(0x2d4a6a), Color::Hex(0x5d8ab8)); });
    s.panel = reg.Add("PanelShade", [] {
        return WeaponArt::RoundedSquare(Color{0, 0, 0, 0.8f}, Color{0, 0, 0, 0.8f}, 0);
    });
    return s;
}

// Synthesized clips of the cues, by cue.
ClipRecipe Recipe(Sounds s) {
    // The two helpers below write into `r` by reference, so each case needs a single call. `tone`
    // describes one sweep between two frequencies, `notes` a short sequence with a length for each
    // note.
    ClipRecipe r;
    r.name = std::string(SoundName(s));
    auto tone = [&](Waveform w, float f0, float f1, float d, float gain = 0.4f) {
        r.waveform = w, r.startFrequency = f0, r.endFrequency = f1, r.duration = d, r.gain = gain;
    };
    auto notes = [&](Waveform w, std::initializer_list<Note> n, float gain = 0.35f) {
        r.waveform = w, r.notes = n, r.gain = gain;
    };
    switch (s) {
        case Sounds::Clicker:
            tone(Waveform::Square, 900, 700, 0.05f, 0.25f);
            break;
        case Sounds::MinionMerge:
            notes(Waveform::Triangle, {{523, 0.08f}, {784, 0.12f}});
            break;
        case Sounds::BoxOpen:
            tone(Waveform::Noise, 400, 200, 0.2f, 0.3f);
            break;
        case Sounds::NewMinionDiscovered:
            notes(Waveform::Triangle, {{523, 0.1f}, {659, 0.1f}, {784, 0.1f}, {1047, 0.3f}});
            break;
        case Sounds::PutMinionIntoCell:
            tone(Waveform::Sine, 300, 220, 0.06f);
            break;
        case Sounds::OpenPanel:
            tone(Waveform::Sine, 400, 800, 0.12f);
            break;
        case Sounds::ClosePanel:
            tone(Waveform::Sine, 800, 400, 0.12f);
            break;
        case Sounds::ButtonClick:
            tone(Waveform::Square, 1200, 1000, 0.04f, 0.2f);
            break;
        // Gets a silent recipe rather than being skipped, because BuildSoundManager adds a clip
        // for every cue; without this case it would fall into the default chime.
        case Sounds::CoinProduce:
            r.waveform = Waveform::Silence;
            break;
        case Sounds::StartDragMinion:
            tone(Waveform::Sine, 500, 650, 0.06f);
            break;
        case Sounds::GotNewMinion:
            notes(Waveform::Square, {{784, 0.08f}, {1047, 0.16f}}, 0.2f);
            break;
        case Sounds::NotEnough:
            tone(Waveform::Saw, 200, 150, 0.2f, 0.25f);
            break;
        case Sounds::MinigameLoose:
            notes(Waveform::Saw, {{330, 0.15f}, {262, 0.3f}}, 0.25f);
            break;
        case Sounds::MinigameWin:
            notes(Waveform::Triangle, {{659, 0.1f}, {784, 0.1f}, {1319, 0.3f}});
            break;
        case Sounds::KnifeHit:
            tone(Waveform::Noise, 2000, 800, 0.05f, 0.3f);
            break;
        default: {
            // The remaining cues are short chimes, each on its own pitch.
            float f = 440.0f * std::pow(2.0f, static_cast<float>(static_cast<int>(s) % 12) / 12.0f);
            // The cue's number modulo 12 picks a semitone above 440 Hz: remainder 0 gives 440,
            // remainder 3 about 523. The second note is a fifth higher, 660 after 440. Cues whose
            // numbers differ by 12 get the same pitch.
            notes(Waveform::Triangle, {{f, 0.08f}, {f * 1.5f, 0.12f}});
            break;
        }
    }
    return r;
}

// Relies on the values of Sounds running from 0 to kSoundsCount - 1 without gaps. ClipOf returns
// the address of the cue's slot, and the clip that the bank hands back is stored there.
void BuildSoundManager(SoundManager* sm) {
    for (int i = 0; i < kSoundsCount; ++i) {
        auto s = static_cast<Sounds>(i);
        *sm->ClipOf(s) = sm->bank.Add(Recipe(s));
    }
}

// The look of a piece's triggers: scale up while dragged, spin while highlighted, bounce.
void AddPieceClips(Animator* anim) {
    // One handle for each call, shared by the "Start" and "Stop" clips of this animator. Both
    // clips hold the shared pointer, so it lives as long as they do, and stopping one piece leaves
    // the swing of the others running.
    auto spin = std::make_shared<TweenHandle>();
    // Both scale clips are tied to the 0.28 resting scale set in MakePiece. With the default piece
    // size of 540 a piece grows from about 151 units to about 184 while it is dragged.
    anim->AddClip("BigScale", 0.1f, [](GameObject& o) {
        o.scene().tweens().Scale(&o, {0.34f, 0.34f}, 0.1f);
    });
    anim->AddClip("NormalScale", 0.1f, [](GameObject& o) {
        o.scene().tweens().Scale(&o, {0.28f, 0.28f}, 0.1f);
    });
    anim->AddClip("Start", 0.6f, [spin](GameObject& o) {
        // Ends the swing of an earlier "Start" first. The tween loops forever and the handle
        // remembers one tween, so a second start without this would leave a swing that "Stop"
        // could no longer reach.
        spin->Kill();
        // Begins at -8 degrees so that the tween to 8 swings evenly to both sides of upright.
        o.rect.rotation = -8;
        *spin = o.scene().tweens().Rotate(&o, 8, 0.3f).SetLoops(-1, true).SetEase(Ease::InOutSine);
    });
    anim->AddClip("Stop", 0, [spin](GameObject& o) {
        spin->Kill();
        // Killing the tween leaves the piece at whatever angle it had reached, so it is set
        // upright by hand.
        o.rect.rotation = 0;
    });
    anim->AddClip("Bounce", 0.3f, [](GameObject& o) {
        o.scene().tweens().PunchScale(&o, {0.06f, 0.06f}, 0.3f, 6);
    });
    anim->AddClip("BounceRotate", 0.3f, [](GameObject& o) {
        o.scene().tweens().PunchScale(&o, {0.06f, 0.06f}, 0.3f, 6);
    });
}

// Called through MinionsManager::minionTemplate to make a piece inside the given cell. `size` is
// the unscaled size: 540 at scale 0.28 shows as 151.2 units, about the default cell of 150. The
// piece starts with the tier-zero picture, and Minion gets pointers to its image and canvas group
// here.
Minion* MakePiece(GameObject* cell, float size, SpriteId tierZero) {
    Scene& scene = cell->scene();
    GameObject* o = Make(scene, "Minion", cell, {0.5f, 0.5f}, {}, {size, size});
    o->rect.scale = {0.28f, 0.28f};
    Image* img = AddImage(o, tierZero, {}, true);
    img->preserveAspect = true;
    auto* group = o->AddComponent<CanvasGroup>();
    AddPieceClips(o->AddComponent<Animator>());
    auto* m = o->AddComponent<Minion>();
    m->picture = img;
    m->group = group;
    return m;
}

// Text sizes of a cell's production labels. The amounts they show are the short form (three
// significant digits), so "+999 dt" fits a cell of 124 units and more.
constexpr float kStaticLabelFont = 22;
constexpr float kPopupFont = 22;

// Sizes and places a cell's badge, its labels and the drag handle for a cell of `size`: the badge
// in the top-left corner, the steady production label along the bottom edge, both inside the cell,
// so no label reaches into a neighbour.
void FitCellElements(Cell& cell, Vec2 size) {
    // Everything on the badge derives from this: a cell 150 wide gets a badge of 48 units.
    // Rounding keeps the badge to whole units for odd cell widths.
    const float badge = std::round(size.x * 0.32f);
    GameObject& number = cell.NumberImage->gameObject();
    number.rect.sizeDelta = {badge, badge};
    // MakeCell anchors the badge to the cell's top-left corner, and the offset goes to the badge's
    // centre. For a badge of 48 that is (28, -28), which leaves a margin of 4 units to both edges.
    number.rect.anchoredPosition = {badge * 0.5f + 4, -badge * 0.5f - 4};
    // The box is twice as wide as the badge, so longer numbers have room beyond its edges. The
    // font follows the badge: 48 * 0.4 rounds to 19.
    cell.NumberText->gameObject().rect.sizeDelta = {badge * 2, badge};
    cell.NumberText->fontSize = std::round(badge * 0.4f);
    // From the badge's centre to the middle of the cell's bottom edge, 15 units up.
    GameObject& steady = cell.StaticCoinsProduceText->gameObject();
    // The label is a child of the badge, so the badge's own offset has to be taken out again. For
    // a 150 by 150 cell this gives (47, -107); added to the badge's centre at (28, -28) it lands
    // at (75, -135), halfway across and 15 above the bottom edge.
    steady.rect.anchoredPosition = {size.x * 0.5f - badge * 0.5f - 4, -(size.y - 15) + badge * 0.5f + 4};
    steady.rect.sizeDelta = {size.x - 8, 26};
    // The drag handle is found by the name MakeCell gives it, so the two strings must stay equal.
    // It covers exactly the badge.
    if (GameObject* handle = number.Find("MinionDraggingHelper")) handle->rect.sizeDelta = {badge, badge};
    // Wider than the cell, so a long amount never wraps; the text itself stays inside the cell.
    cell.CoinsProduce->gameObject().rect.sizeDelta = {size.x * 1.3f, 36};
    // The merge flash reaches beyond the cell: 210 units for a cell of 150. MakeCell creates it
    // with the same factor.
    if (GameObject* fusion = cell.FusionGO) fusion->rect.sizeDelta = size * 1.4f;
}

// Creates one cell with its children and stores the pointers in Cell. `index` is also the cell's
// place in Map::Cells, as BuildMainScene appends the cells in that order. The badge, labels and
// drag handle are created without a size and get it from FitCellElements at the end.
Cell* MakeCell(Scene& scene, GameObject* board, int index, const MainSceneContent& c, const Sprites& s) {
    GameObject* o = scene.CreateObject("Cell_" + std::to_string(index), board);
    o->rect.sizeDelta = c.cellSize;
    AddImage(o, s.cell, {}, true);
    auto* cell = o->AddComponent<Cell>();
    cell->CellIndex = index;

    GameObject* selected = Make(scene, "SelectedGO", o, {0.5f, 0.5f}, {}, c.cellSize);
    // Stretched over the cell, the glow follows when the grid resizes the cell, which is why
    // FitCellElements does not touch it.
    selected->rect.Stretch();
    AddImage(selected, s.cellGlow, {}, false);
    selected->SetActive(false);
    cell->SelectedGO = selected;

    GameObject* fusion = Make(scene, "FusionGO", o, {0.5f, 0.5f}, {}, c.cellSize * 1.4f);
    AddImage(fusion, s.fusion, {}, false);
    auto* flash = fusion->AddComponent<Animator>();
    flash->AddClip("Start", 0.4f, [](GameObject& f) {
        f.rect.scale = {0.3f, 0.3f};
        f.scene().tweens().Scale(&f, {1.2f, 1.2f}, 0.4f);
        // The previous flash faded the picture to zero, so without this the second merge in a cell
        // would show nothing.
        if (auto* img = f.GetComponent<Image>()) img->color.a = 1;
        f.scene().tweens().Fade(&f, 0, 0.4f);
    });
    fusion->SetActive(false);
    cell->FusionGO = fusion;

    GameObject* number = Make(scene, "NumberImage", o, {0, 1}, {}, {});
    cell->NumberImage = AddImage(number, s.badges[0], {}, false);
    GameObject* numberText = Make(scene, "NumberText", number, {0.5f, 0.5f}, {}, {});
    cell->NumberText = AddLabel(numberText, "1", 16, Color{1, 1, 1, 1});
    cell->NumberText->bold = true;
    GameObject* staticText = Make(scene, "StaticCoinsProduceText", number, {0.5f, 0.5f}, {}, {});
    cell->StaticCoinsProduceText = AddLabel(staticText, "0", kStaticLabelFont, Color::Hex(0xffe680));
    GameObject* handle = Make(scene, "MinionDraggingHelper", number, {0.5f, 0.5f}, {}, {});
    // Fully transparent, so the badge beneath the handle stays visible.
    AddImage(handle, 0, Color{1, 1, 1, 0}, true);
    auto* helper = handle->AddComponent<Engine::MinionDraggingHelper>();
    helper->cell = cell;
    // The board's parent, which is the canvas in BuildMainScene; the board must already be
    // attached to it when cells are made.
    helper->boardLevel = board->parent();
    // Hides the steady production label and the drag handle along with the badge, since both are
    // its children.
    number->SetActive(false);

    // Attached to the cell and not to the badge, so the pop-up amount does not depend on the badge
    // being shown.
    GameObject* popup = Make(scene, "CoinsProduce", o, {0.5f, 0.5f}, {0.6491f, -25}, {});
    auto* produce = popup->AddComponent<CoinsProduce>();
    // Starts with zero alpha and no text, so a new cell shows no pop-up.
    produce->label = AddLabel(popup, "", kPopupFont, Color::Hex(0xffe680).WithAlpha(0));
    produce->label->bold = true;
    cell->CoinsProduce = produce;
    // Must come last: it follows the badge, label and pop-up pointers without checking them, and
    // they are all set only at this point.
    FitCellElements(*cell, c.cellSize);
    return cell;
}

// The device's grid may size the cells otherwise than board.json: their badges and labels follow.
void FitCellsToDeviceGrid(Map& map) {
    // Without settings, or without an entry for level 0, the cells keep the sizes MakeCell gave
    // them from the content.
    MapSettings* settings = MapSettings::Instance;
    if (!settings || !settings->CurrentSettings().HasLevel(0)) return;
    Vec2 size = settings->CurrentSettings().CellSize[0];
    for (Cell* cell : map.Cells) FitCellElements(*cell, size);
}

// Builds the full-screen panel for a newly found weapon, hidden, and hands its parts to
// MinionsManager. Each animated part gets its clips here, by name, so a name changed here must
// also change wherever the clip is played.
void BuildDiscoveryPanel(Scene& scene, GameObject* canvas, MinionsManager* mm, const Sprites& s) {
    GameObject* panel = scene.CreateObject("NewMinionDiscGO", canvas);
    panel->rect.Stretch();
    AddImage(panel, 0, Color{0, 0, 0, 0.82f}, true);
    // The dark backdrop itself is the button, so a tap anywhere on it continues.
    panel->AddComponent<Button>()->Bind("MinionsManager.OnClick_NewMinionDiscovered",
                                        [mm] { mm->OnClick_NewMinionDiscovered(); });
    mm->NewMinionDiscGO = panel;

    // Makes a centred part with an Animator. With sprite 0 no Image is added; the title, name and
    // hint use this and receive a label on the same object instead.
    auto part = [&](const char* name, SpriteId sprite, Vec2 pos, Vec2 size) {
        GameObject* o = Make(scene, name, panel, {0.5f, 0.5f}, pos, size);
        if (sprite) AddImage(o, sprite, {}, false);
        return o->AddComponent<Animator>();
    };
    mm->RaysAnim = part("RaysAnim", s.rays, {0, 60}, {720, 720});
    mm->RaysAnim->AddClip("Forward", 0.5f, [](GameObject& o) {
        o.rect.scale = {0, 0};
        o.scene().tweens().Scale(&o, {1, 1}, 0.5f);
        // Turns by a full circle from the current angle every 12 seconds, for ever. The linear
        // ease keeps the speed constant, so no pause shows where one turn meets the next.
        o.scene().tweens().Rotate(&o, o.rect.rotation - 360, 12).SetEase(Ease::Linear).SetLoops(-1);
    });
    mm->RaysAnim->AddClip("Back", 0.5f, [](GameObject& o) {
        // The endless rotation has to be ended explicitly. Killing the object's tweens also stops
        // a pop-in still under way, which would otherwise compete with the shrink for the scale.
        o.scene().tweens().Kill(&o);
        o.scene().tweens().Scale(&o, {0, 0}, 0.5f);
    });
    mm->MediumCircleAnim = part("MediumCircleAnim", s.circle, {0, 60}, {420, 420});
    AddPopClips(mm->MediumCircleAnim, "Medium", 0.5f);
    mm->SmallSircleAnim = part("SmallSircleAnim", s.circle, {0, 60}, {300, 300});
    AddPopClips(mm->SmallSircleAnim, "Forward", 0.5f);
    mm->MinionAnim = part("MinionAnim", s.weapons.empty() ? 0 : s.weapons[0], {0, 60}, {300, 300});
    // Found only if the part was given a non-zero sprite, as `part` adds no Image otherwise.
    mm->minionImage = mm->MinionAnim->gameObject().GetComponent<Image>();
    AddPopClips(mm->MinionAnim, "Start", 0.5f);

    mm->TitleAnim = part("TitleAnim", 0, {0, 420}, {680, 90});
    // The English text is both the lookup key and the fallback when the scene has no localization
    // service.
    AddLabel(&mm->TitleAnim->gameObject(),
             scene.services().localization ? scene.services().localization->Localize("New weapon!")
                                           : "New weapon!",
             64, Color::Hex(0xffd23c))
        ->bold = true;
    AddPopClips(mm->TitleAnim, "Start", 0.4f);
    mm->NameAnim = part("NameAnim", 0, {0, -180}, {680, 70});
    mm->nameText = AddLabel(&mm->NameAnim->gameObject(), "", 44, Color{1, 1, 1, 1});
    AddPopClips(mm->NameAnim, "Start", 0.4f);
    mm->TapToContinueAnim = part("TapToContinueAnim", 0, {0, -420}, {680, 60});
    AddLabel(&mm->TapToContinueAnim->gameObject(),
             scene.services().localization ? scene.services().localization->Localize("Tap to continue")
                                           : "Tap to continue",
             36, Color{1, 1, 1, 0.85f});
    mm->TapToContinueAnim->AddClip("Start", 0.6f, [](GameObject& o) {
        // The pulse of the last showing goes first: each discovery panel started one more endless
        // pulse, and they piled up for good (25 after ten minutes of the bot).
        o.scene().tweens().Kill(&o);
        // Killing a pulse can leave the hint anywhere between 1 and 1.08, so the scale is reset
        // before the next pulse starts from it.
        o.rect.scale = {1, 1};
        o.scene().tweens().Scale(&o, {1.08f, 1.08f}, 0.6f).SetLoops(-1, true);
    });
    mm->TapToContinueAnim->gameObject().SetActive(false);

    GameObject* toggle = Make(scene, "hideKnowsWeapon", panel, {0, 0}, {150, 80}, {260, 60});
    AddImage(toggle, 0, Color::Hex(0x2d4a6a), true);
    toggle->AddComponent<Button>()->Bind("MinionsManager.OnClick_HideKnownWeapon",
                                         [mm] { mm->OnClick_HideKnownWeapon(); });
    AddLabel(Make(scene, "Text", toggle, {0.5f, 0.5f}, {20, 0}, {200, 50}), "Hide known", 26,
             Color{1, 1, 1, 1});
    GameObject* tick = Make(scene, "knownWeaponCheckbox", toggle, {0, 0.5f}, {30, 0}, {36, 36});
    AddImage(tick, 0, Color::Hex(0x36e05a), false);
    tick->SetActive(false);
    // The toggle and its tick are hidden separately: showing the toggle later does not show the
    // tick, which needs its own activation.
    toggle->SetActive(false);
    mm->hideKnowsWeapon = toggle;
    mm->knownWeaponCheckbox = tick;

    // Runs the same handler as a tap on the backdrop, and starts hidden.
    GameObject* close = Make(scene, "discoveredCloseButton", panel, {1, 1}, {-60, -60}, {80, 80});
    AddImage(close, s.circle, {}, true);
    close->AddComponent<Button>()->Bind("MinionsManager.OnClick_NewMinionDiscovered",
                                        [mm] { mm->OnClick_NewMinionDiscovered(); });
    AddLabel(Make(scene, "Text", close, {0.5f, 0.5f}, {}, {80, 80}), "X", 40, Color{1, 1, 1, 1});
    close->SetActive(false);
    mm->discoveredCloseButton = close;
    panel->SetActive(false);
}

}  // namespace

// Fills in the one member whose defaults are not written in the struct; a content object made
// without any file is therefore complete.
MainSceneContent::MainSceneContent() {
    for (std::size_t i = 0; i < badges.size(); ++i) badges[i] = Color::Hex(kDefaultBadges[i]);
}

// Each key is judged alone, so one bad entry does not cost the others. The folder is stored before
// the file is opened, so the other content loaders still get it when board.json cannot be used.
MainSceneContent LoadMainSceneContent(const std::filesystem::path& contentDir) {
    MainSceneContent c;
    c.contentDir = contentDir;
    std::filesystem::path file = contentDir / "board.json";
    std::ifstream in(file);
    if (!in) {
        Log::Write("content: ", file.string(), " cannot be read; the built-in board is used");
        return c;
    }
    // With exceptions switched off the parser reports a syntax error as a discarded value, which
    // the next check turns into a log line.
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        Log::Write("content: ", file.string(), " is not a JSON object; the built-in board is used");
        return c;
    }
    auto bad = [&](const char* key) {
        Log::Write("content: board.json \"", key, "\" is malformed; the built-in value is kept");
    };
    // An absent key keeps the built-in value silently; a present but unusable one is logged as
    // well. The bounds are inclusive, and the value must be written as an integer: for "columns"
    // 10 is taken, while 11 and 4.0 are refused.
    auto readInt = [&](const char* key, int& out, int lo, int hi) {
        if (!j.contains(key)) return;
        const auto& v = j[key];
        if (v.is_number_integer() && v.get<int>() >= lo && v.get<int>() <= hi)
            out = v.get<int>();
        else
            bad(key);
    };
    // Same rules as readInt, but whole numbers are accepted too, so 120 is as good as 120.5.
    auto readFloat = [&](const char* key, float& out, float lo, float hi) {
        if (!j.contains(key)) return;
        const auto& v = j[key];
        if (v.is_number() && v.get<float>() >= lo && v.get<float>() <= hi)
            out = v.get<float>();
        else
            bad(key);
    };
    auto readVec = [&](const char* key, Vec2& out) {
        if (j.contains(key) && !ReadVec(j[key], out)) bad(key);
    };
    auto readColor = [&](const char* key, Color& out) {
        if (j.contains(key) && !ReadColor(j[key], out)) bad(key);
    };
    // The lower bound of 1 in both directions guarantees at least one cell; the upper bounds allow
    // at most 100.
    readInt("columns", c.columns, 1, 10);
    readInt("rows", c.rows, 1, 10);
    readVec("cellSize", c.cellSize);
    readVec("spacing", c.spacing);
    readFloat("paddingLeft", c.paddingLeft, 0, 400);
    readFloat("paddingTop", c.paddingTop, 0, 400);
    readVec("boardOffset", c.boardOffset);
    readFloat("pieceSize", c.pieceSize, 10, 2000);
    readFloat("topBarHeight", c.topBarHeight, 20, 400);
    readColor("background", c.background);
    readColor("cell", c.cell);
    readColor("cellBorder", c.cellBorder);
    readColor("highlight", c.highlight);
    readColor("topBar", c.topBar);
    if (j.contains("badges")) {
        const auto& b = j["badges"];
        // The colours are gathered in a local array and copied only if all twelve are good. One
        // bad entry keeps the whole built-in set, rather than a mixture of both.
        std::array<Color, 12> colors{};
        bool ok = b.is_array() && b.size() == colors.size();
        // Testing `ok` in the condition does double duty: a wrong type or length skips the loop,
        // so no index runs past the array, and the first bad colour ends it.
        for (std::size_t i = 0; ok && i < colors.size(); ++i) ok = ReadColor(b[i], colors[i]);
        if (ok)
            c.badges = colors;
        else
            bad("badges");
    }
    return c;
}

void BuildMainScene(Scene& scene, const MainSceneContent& content) {
    // One picture is registered for each tier, Weapon_0 to Weapon_504. It must stay above zero,
    // because the first sprite is taken below without a check.
    constexpr int kTiers = 505;
    SpriteRegistry& registry = widgets::SpritesOf(scene);
    Sprites sprites = RegisterSprites(registry, content, kTiers);

    // Managers first: the wallet's start builds the production table that every spawn reads.
    GameObject* managers = scene.CreateObject("Managers");
    auto manager = [&](const char* name) { return scene.CreateObject(name, managers); };
    auto* gm = manager("GameManager")->AddComponent<GameManager>();
    (void)gm;
    // The record of rewards owed comes before every feature that pays through it.
    manager("RewardsOwed")->AddComponent<RewardsOwed>();
    auto* sound = manager("SoundManager")->AddComponent<SoundManager>();
    BuildSoundManager(sound);
    manager("Music")->AddComponent<MusicSource>();
    manager("TutorialManager")->AddComponent<TutorialManager>();
    manager("SimpleVersion")->AddComponent<SimpleVersion>()->Enabled = content.simpleVersion;
    manager("StarsPrestige")->AddComponent<Prestige::StarsPrestige>();
    manager("UpgradePrestige")->AddComponent<Upgrades::UpgradePrestige>();
    manager("DoubleCoinsProduction")->AddComponent<DoubleCoinsProduction>();
    manager("DiscoBombManager")->AddComponent<DiscoBombManager>();
    manager("RoundBoosterHandler")->AddComponent<RoundBoosterHandler>();
    manager("AdAnalytics")->AddComponent<AdAnalytics>();
    manager("EventAnalyticsManager")->AddComponent<EventAnalyticsManager>();
    auto* colors = manager("CellNumberColor")->AddComponent<Engine::CellNumberColor>();
    colors->colorSprites = sprites.badges;
    auto* mm = manager("MinionsManager")->AddComponent<MinionsManager>();
    mm->Sprites = sprites.weapons;
    mm->FillNamesList1();
    mm->FillNamesList2();
    mm->FillNamesList3();
    mm->FillNamesList4();
    mm->FillNamesList5();
    // Copied into locals because the template is kept by MinionsManager and called after this
    // function has returned, when `content` may no longer exist.
    const float pieceSize = content.pieceSize;
    const SpriteId tierZero = sprites.weapons.front();
    mm->minionTemplate = [pieceSize, tierZero](GameObject* parent) {
        return MakePiece(parent, pieceSize, tierZero);
    };

    GameObject* canvas = scene.CreateObject("Canvas");
    canvas->rect.Stretch();
    AddImage(canvas, 0, content.background, false);

    // Top bar: coins and gems.
    GameObject* top = Make(scene, "TopBar", canvas, {0.5f, 1}, {0, -content.topBarHeight * 0.5f},
                           {720, content.topBarHeight});
    // Across the whole width, however wide the canvas.
    top->rect.anchorMin = {0, 1};
    top->rect.anchorMax = {1, 1};
    // With the anchors on the left and right edges, the width is the canvas width plus this value,
    // so the 720 from creation has to go.
    top->rect.sizeDelta.x = 0;
    AddImage(top, 0, content.topBar, false);
    auto* ui = manager("UIManager")->AddComponent<UIManager>();
    GameObject* coins = Make(scene, "TotalCoinsGO", top, {0, 0.5f}, {190, 0}, {340, 80});
    AddImage(Make(scene, "CoinIcon", coins, {0, 0.5f}, {40, 0}, {64, 64}), sprites.coin, {}, false);
    ui->TotalCoinsText = AddLabel(Make(scene, "TotalCoinsText", coins, {0, 0.5f}, {200, 0}, {250, 70}), "0",
                                  44, Color{1, 1, 1, 1});
    ui->TotalCoinsText->align = Label::Align::Left;
    ui->TotalCoinsGO = coins;
    GameObject* gems = Make(scene, "TotalGemsGO", top, {1, 0.5f}, {-150, 0}, {260, 80});
    AddImage(Make(scene, "GemIcon", gems, {0, 0.5f}, {40, 0}, {56, 56}), sprites.gem, {}, false);
    ui->TotalGemsText = AddLabel(Make(scene, "TotalGemsText", gems, {0, 0.5f}, {160, 0}, {170, 70}), "0", 40,
                                 Color{1, 1, 1, 1});
    ui->TotalGemsText->align = Label::Align::Left;

    // The board.
    Vec2 boardSize{
        content.paddingLeft + content.columns * content.cellSize.x +
            (content.columns - 1) * content.spacing.x,
        content.paddingTop + content.rows * content.cellSize.y + (content.rows - 1) * content.spacing.y};
    // Gaps lie between cells only, one fewer than the cells. The default 4 by 5 board is 4 * 150 +
    // 3 * 16 = 648 wide and 5 * 150 + 4 * 16 = 814 high, with no padding.
    GameObject* board = Make(scene, "Map", canvas, {0.5f, 0.5f}, content.boardOffset, boardSize);
    auto* grid = board->AddComponent<GridLayoutGroup>();
    // The tablet leaves a cell out: the board closes up around the gap instead of showing a hole.
    grid->centerLastRow = true;
    grid->cellSize = content.cellSize;
    grid->spacing = content.spacing;
    grid->paddingLeft = content.paddingLeft;
    grid->paddingTop = content.paddingTop;
    grid->columns = content.columns;
    auto* map = board->AddComponent<Map>();
    // Map gets the grid and the same sizes, gaps and padding that were just given to it. The two
    // sets describe one board, so change them together.
    map->grid = grid;
    map->CellSize = content.cellSize;
    map->Spacing = content.spacing;
    map->PaddingLeft = content.paddingLeft;
    map->PaddingTop = content.paddingTop;
    map->NormalCellSprite = sprites.cell;
    map->GlowingCellSprite = sprites.cellGlow;
    for (int i = 0; i < content.columns * content.rows; ++i)
        map->Cells.push_back(MakeCell(scene, board, i, content, sprites));
    // Runs after the loop, as the grid can place only the cells that already exist.
    grid->Layout();
    BuildDropsScene(scene, *canvas, content.contentDir.string());
    // Walks Map::Cells, so it has to follow the loop that fills them.
    FitCellsToDeviceGrid(*map);

    // Developer test panel (--dev-panel): a button puts a tier-0 piece on a random free cell.
    GameObject* test = MakeInSlot(scene, *canvas, "TestPanel", slots::DevButton);
    AddImage(test, sprites.cell, Color::Hex(0x27ae60), true);
    auto* spawner = test->AddComponent<SpawnMinionWithIndex>();
    test->AddComponent<Button>()->Bind("SpawnMinionWithIndex.OnClick", [spawner] { spawner->OnClick(); });
    // 14 points: "+ Weapon" in two lines in the narrow slot beside the board.
    AddLabel(MakeStretched(scene, "Text", test), "+ Weapon", 14, Color{1, 1, 1, 1})->bold = true;
    ui->TestPanel = test;
    // The button is built in either case and merely hidden, so UIManager::TestPanel always points
    // at an object.
    test->SetActive(content.showTestPanel);

    BuildDiscoveryPanel(scene, canvas, mm, sprites);
    ui->allPanels.push_back(mm->NewMinionDiscGO);
    // Back on the discovery panel is its tap to continue (ignored while the panel still animates).
    ui->SetBackAction(mm->NewMinionDiscGO, [mm] { mm->OnClick_NewMinionDiscovered(); });
    BuildShopScene(scene, canvas, content.contentDir);
    // Read once and shared by the level, welcome-back, minigame and effects builders, so they all
    // work from the same settings.
    EffectsContent effects = LoadEffectsContent(content.contentDir);
    // Stands after the top bar, which it needs, and before the upgrades, whose builder hands a row
    // to the LevelsManager made here.
    BuildLevelsScene(scene, canvas, effects);
    UpgradesObjects upgrades = BuildUpgradesScene(scene, canvas, content.contentDir);
    // The returned objects are kept until the end, where the ad views are raised above everything
    // built in between.
    AdsObjects ads = BuildAdsObjects(scene, canvas, LoadAdsContent(content.contentDir));
    BuildWelcomeBackScene(scene, *canvas, effects);
    BuildBoostsScene(scene, *canvas);
    // The weapons delivery exists before the tickets, whose panel offers it.
    CreateEventBoxManagers(scene);
    BuildTicketsScene(scene, *canvas, LoadTicketsContent(content.contentDir));
    ScreenBonusesObjects bonuses =
        BuildScreenBonusesScene(scene, *canvas, LoadScreenBonusesContent(content.contentDir));
    PrestigeObjects prestige = BuildPrestigeScene(scene, *canvas, content.contentDir);
    BuildMinigamesScene(scene, *canvas, content.contentDir, effects);
    BuildEventBoxesScene(scene, *canvas, LoadEventBoxesContent(content.contentDir));
    BuildRewardBoxesScene(scene, *canvas, LoadRewardBoxesContent(content.contentDir),
                          content.networkRequests);
    // The cards' free prestige shows on the prestige panel's video button.
    if (CardsEventManager* cards = CardsEventManager::Instance; cards && prestige.upgradePrestigePanel)
        if (GameObject* caption = prestige.upgradePrestigePanel->Find("Box/WatchButton/Text"))
            cards->prestigeVideoText = caption->GetComponent<Label>();
    BuildCollectionScene(scene, *canvas);
    BuildAchievementsScene(scene, *canvas, content.contentDir);
    BuildPickABoxScene(scene, *canvas, content.contentDir);
    BuildTutorialScene(scene, *canvas);
    BuildEffectsScene(scene, *canvas, upgrades.upgradesButton, effects);
    BuildShellScene(scene, *canvas, LoadShellContent(content.contentDir));

    // Values from the file come first, then the overrides from `content`. An empty address or a
    // negative app id means no override; an id of 0 or more replaces the ids of both platforms.
    KitContent kit = LoadKitContent(content.contentDir);
    if (!content.kitUrl.empty()) kit.productionBase = content.kitUrl;
    if (content.kitAppId >= 0) kit.androidAppID = kit.appleAppID = content.kitAppId;
    BuildKitScene(scene, *canvas, kit, content.showTestPanel);
    // Has to follow the builders above, since anything they added to the canvas later would lie
    // over the ad views. The tap layer is raised after this, so it ends up above them.
    PlaceAdViewsOnTop(ads);
    // Touches flash over everything, the video overlay too.
    if (bonuses.tapLayer) bonuses.tapLayer->SetAsLastSibling();
    ui->DisplayTotalCoins(0);
    BuildSave(scene);
    // A copy, because `content` is const. The full-version flag is derived from the same setting
    // that enabled SimpleVersion above, so the two cannot disagree: the default simple version
    // gives false here, whatever the passed settings held.
    ConfigSceneSettings config = content.config;
    config.fullVersion = !content.simpleVersion;
    BuildConfigScene(scene, *canvas, std::move(config));
}

}  // namespace mf
