/*
 * Builds the weapon album: the main-screen button with its marker, a scrolling grid of cards, and
 * a details view above the grid. ItemsCollection, DetailsView and AutoScroll share one object
 * outside the panel and receive pointers to the widgets and to the roster's data. No card is made
 * during the build; ItemsCollection gets a function that makes one under a given parent. The
 * roster, UI and crates managers are read through their Instance, so they must exist first, or the
 * links to them are left out.
 */
#include <string>

#include "engine/Animator.h"
#include "engine/Scene.h"
#include "engine/Sprites.h"
#include "engine/Tween.h"
#include "engine/UI.h"
#include "game/board/CratesManager.h"
#include "game/board/MinionsManager.h"
#include "game/board/UIManager.h"
#include "game/progression/MinionsCollection.h"
#include "game/scene/AlbumScene.h"
#include "game/scene/SceneWidgets.h"
#include "game/scene/ShopWidgets.h"
#include "game/scene/WeaponArt.h"

namespace mf {
namespace {

using namespace widgets;
namespace album = MinionsCollection;

const Color kWhite{1, 1, 1, 1};
const Color kGold = Color::Hex(0xf6c343);
// The grid cell and the card's rect use this size, while the plate picture is drawn with its own
// 200 x 165; change both together or the plate's corners will stretch.
constexpr Vec2 kCardSize{200, 165};

// Makes one blank card: the number, weapon picture and production are empty, and the Item holds
// pointers through which they can be filled. No position is given because the grid lays the cards
// out.
album::Item* MakeCard(Scene& scene, GameObject* parent, SpriteId plate, SpriteId coin) {
    // The name counts the children already present, so the first card under an empty parent is
    // Item_0 and the next Item_1.
    GameObject* o =
        Make(scene, "Item_" + std::to_string(parent->childCount()), parent, {0, 1}, {}, kCardSize);
    AddImage(o, plate, kWhite, true);
    auto* item = o->AddComponent<album::Item>();
    item->Number = AddLabel(Make(scene, "Number", o, {0, 1}, {28, -20}, {50, 30}), "", 22, kGold);
    item->Number->bold = true;
    item->Weapon = AddImage(Make(scene, "Weapon", o, {0.5f, 0.5f}, {0, 12}, {100, 100}), 0, kWhite, false);
    // Weapon pictures of different shapes fit inside the same 100 x 100 square without being
    // distorted.
    item->Weapon->preserveAspect = true;
    AddImage(Make(scene, "Coin", o, {0, 0}, {40, 22}, {26, 26}), coin, kWhite, false);
    item->CoinsProduce =
        AddLabel(Make(scene, "CoinsProduce", o, {0, 0}, {110, 22}, {130, 28}), "", 20, kWhite);
    item->CoinsProduce->bold = true;
    // The Item sits on the same object as the button, so the captured pointer lasts as long as the
    // button does.
    o->AddComponent<Button>()->Bind("MinionsCollection.Item.OnClick_DetailsView",
                                    [item] { item->OnClick_DetailsView(); });
    return item;
}

// Makes one rays picture with two clips that turn it in opposite directions, each at 360 degrees
// in 8 seconds, or 45 a second. The clips work on the object passed to them, so they capture only
// the angle.
Animator* MakeRays(Scene& scene, GameObject* parent, const char* name, SpriteId rays, float size) {
    GameObject* o = Make(scene, name, parent, {0.5f, 0.5f}, {0, 120}, {size, size});
    AddImage(o, rays, Color{1, 1, 1, 0.5f}, false);
    auto* anim = o->AddComponent<Animator>();
    for (auto [trigger, turn] : {std::pair{"Forward", 360.0f}, {"Medium", -360.0f}}) {
        // A copy: a structured binding cannot be captured by every compiler we build with.
        const float by = turn;
        anim->AddClip(trigger, 8.0f, [by](GameObject& g) {
            // The earlier endless turn is stopped and the angle reset first; otherwise a second
            // trigger would leave two tweens turning the same object, and the new turn would start
            // from a leftover angle.
            g.scene().tweens().Kill(&g);
            g.rect.rotation = 0;
            g.scene().tweens().Rotate(&g, by, 8.0f).SetLoops(-1, false);
        });
    }
    return anim;
}

// Both arrows sit at height 120, level with the weapon picture and the rays; only the side, the
// text and the action differ.
GameObject* ArrowButton(Scene& scene, GameObject* parent, const char* name, float x, const char* text,
                        const char* action, std::function<void()> fn) {
    GameObject* b = Make(scene, name, parent, {0.5f, 0.5f}, {x, 120}, {90, 110});
    AddImage(b, Color::Hex(0x2980b9), true);
    b->AddComponent<Button>()->Bind(action, std::move(fn));
    AddLabel(MakeStretched(scene, "Text", b), text, 56, kWhite)->bold = true;
    return b;
}

}  // namespace

void BuildCollectionScene(Scene& scene, GameObject& canvas) {
    SpriteRegistry& reg = widgets::SpritesOf(scene);
    // May be null. The album is then still built, but with no button icon, no sprites or names,
    // and a tier count of 0.
    MinionsManager* roster = MinionsManager::Instance;
    SpriteId plate = reg.Add("AlbumCardPlate", [] {
        return WeaponArt::RoundedRect(200, 165, Color::Hex(0x34495e), Color::Hex(0x1a252f), 18, 4, false);
    });
    SpriteId albumIcon = reg.Add("AlbumIcon", [] {
        return WeaponArt::RoundedRect(70, 72, Color::Hex(0x8e44ad), Color::Hex(0x5b2c6f), 14, 4, true);
    });
    // Uses the same name and drawing as the boost button's rays, so the two share one picture.
    SpriteId rays = reg.Add("Rays", [] { return WeaponArt::Burst(Color::Hex(0xffe680), 16); });
    SpriteId coin = shopui::CoinSprite(scene);

    // The album button with its marker.
    GameObject* button = MakeInSlot(scene, canvas, "MinionsCollectionButton", slots::AlbumButton);
    AddImage(button, albumIcon, kWhite, true);
    // The first weapon serves as the button's icon. The empty check matters because front() on an
    // empty vector is undefined behaviour.
    if (roster && !roster->Sprites.empty())
        AddImage(Make(scene, "Icon", button, {0.5f, 0.5f}, {0, 8}, {52, 52}), roster->Sprites.front(), kWhite,
                 false)
            ->preserveAspect = true;
    AddLabel(Make(scene, "Caption", button, {0.5f, 0}, {0, 10}, {96, 22}), Localized(scene, "Album"), 14,
             kWhite)
        ->bold = true;
    // The marker component lives on the button itself and its exclamation starts hidden; the
    // roster is given the component so that it can reach it.
    auto* marker = button->AddComponent<album::MinionsCollection>();
    marker->exclamation = Make(scene, "exclamation", button, {1, 1}, {-12, -12}, {26, 26});
    AddImage(marker->exclamation, Color::Hex(0xe74c3c), false);
    AddLabel(MakeStretched(scene, "Text", marker->exclamation), "!", 20, kWhite)->bold = true;
    marker->exclamation->SetActive(false);
    if (roster) roster->minionsCollection = marker;
    if (UIManager* ui = UIManager::Instance) ui->MinionsCollectionButton = button;
    // Despite its name, this field receives the album's button, not the panel or the
    // ItemsCollection component.
    if (CratesManager* crates = CratesManager::Instance) crates->ItemsCollection = button;

    // The album panel: the count, the card list, the close; the details view over it.
    GameObject* panel = MakeStretched(scene, "ItemsCollectionPanel", &canvas);
    AddImage(panel, Color::Hex(0x10171e, 0.95f), true);
    // The album's components live on an object that is always active, so its start runs.
    GameObject* manager = scene.CreateObject("ItemsCollection");
    auto* items = manager->AddComponent<album::ItemsCollection>();
    auto* details = manager->AddComponent<album::DetailsView>();
    items->itemsCollectionPanel = panel;
    // Bound only here, not where the button is made, because the handler needs the ItemsCollection
    // created just above.
    button->AddComponent<Button>()->Bind("MinionsCollection.ItemsCollection.OnClick_CollectionPanel",
                                         [items] { items->OnClick_CollectionPanel(); });
    // The two components point at each other, so the list can reach the details view and the
    // details view can reach the list.
    items->details = details;
    details->collection = items;
    if (roster) {
        // These are pointers to the roster's own containers, not copies, so the roster must
        // outlive the album.
        items->sprites = &roster->Sprites;
        items->names = &roster->Names;
    }
    AddLabel(Make(scene, "Title", panel, {0.5f, 1}, {0, -60}, {500, 70}), Localized(scene, "COLLECTION"), 48,
             kGold)
        ->bold = true;
    items->collectedText =
        AddLabel(Make(scene, "collectedText", panel, {0.5f, 1}, {0, -115}, {400, 40}), "", 30, kWhite);
    GameObject* close = Make(scene, "CloseButton", panel, {1, 1}, {-56, -60}, {80, 80});
    AddImage(close, Color::Hex(0xc0392b), true);
    close->AddComponent<Button>()->Bind("MinionsCollection.ItemsCollection.OnClick_Close",
                                        [items] { items->OnClick_Close(); });
    AddLabel(MakeStretched(scene, "Text", close), "X", 40, kWhite)->bold = true;

    GameObject* normal = MakeStretched(scene, "normalPanel", panel);
    // The list is stretched over the panel and then shrunk and shifted. With a centred pivot the
    // sides lose 30 units each, the top loses 80 + 80 = 160 for the title and count, and the
    // bottom loses exactly kBannerHeight, because the half-banner terms cancel at the top and add
    // up at the bottom.
    normal->rect.sizeDelta = {-60, -160 - kBannerHeight};
    normal->rect.anchoredPosition = {0, -80 + kBannerHeight / 2};
    AddImage(normal, Color::Hex(0x000000, 0.2f), true);
    auto* scroll = normal->AddComponent<ScrollView>();
    GameObject* content = scene.CreateObject("normalRT", normal);
    // The content spans the list's full width and hangs from its top edge; with the pivot at the
    // top, added height extends downwards and the first row stays in place.
    content->rect.anchorMin = {0, 1};
    content->rect.anchorMax = {1, 1};
    content->rect.pivot = {0.5f, 1};
    content->rect.sizeDelta = {0, 0};
    auto* grid = content->AddComponent<GridLayoutGroup>();
    grid->cellSize = kCardSize;
    // The vertical gap is whatever remains of kRowHeight after the card, so rows repeat exactly
    // every kRowHeight units, the same constant AutoScroll owns. A row height of 175 would give a
    // gap of 10; one below 165 would make cards overlap.
    grid->spacing = {10, album::AutoScroll::kRowHeight - kCardSize.y};
    grid->paddingLeft = 0;
    grid->paddingTop = 5;
    // The column count comes from AutoScroll too, so the grid and the scrolling agree on which row
    // a card is in.
    grid->columns = album::AutoScroll::kColumns;
    scroll->content = content;
    items->normalPanel = normal;
    items->content = content;
    // The scene is captured by reference and must outlive this function; the two sprite ids are
    // copied, since they are locals of this build.
    items->itemTemplate = [&scene, plate, coin](GameObject* parent) {
        return MakeCard(scene, parent, plate, coin);
    };
    auto* autoScroll = manager->AddComponent<album::AutoScroll>();
    autoScroll->normalRT = content;
    autoScroll->tiers = roster ? roster->RosterSize() : 0;
    items->autoScroll = autoScroll;

    // A child of the album panel and made after the list, so it draws over the cards, takes their
    // taps through its backdrop, and disappears with the panel.
    GameObject* view = MakeStretched(scene, "DetailsPanel", panel);
    AddImage(view, Color::Hex(0x000000, 0.85f), true);
    details->panel = view;
    // The rays are made from the largest to the smallest, so each smaller one draws over the
    // bigger one behind it.
    details->bigRaysAnimator = MakeRays(scene, view, "bigRays", rays, 520);
    details->mediumRaysAnimator = MakeRays(scene, view, "mediumRays", rays, 400);
    details->smallRaysAnimator = MakeRays(scene, view, "smallRays", rays, 300);
    details->numberText =
        AddLabel(Make(scene, "numberText", view, {0.5f, 0.5f}, {0, 400}, {300, 60}), "", 44, kGold);
    details->numberText->bold = true;
    details->weaponNameText =
        AddLabel(Make(scene, "weaponNameText", view, {0.5f, 0.5f}, {0, 330}, {600, 60}), "", 40, kWhite);
    details->weaponNameText->bold = true;
    details->weaponImage =
        AddImage(Make(scene, "weaponImage", view, {0.5f, 0.5f}, {0, 120}, {260, 260}), 0, kWhite, false);
    details->weaponImage->preserveAspect = true;
    AddLabel(Make(scene, "BaseCaption", view, {0.5f, 0.5f}, {0, -70}, {500, 40}),
             Localized(scene, "Base production"), 26, Color::Hex(0xd6eaf8));
    details->baseProductionText =
        AddLabel(Make(scene, "baseProductionText", view, {0.5f, 0.5f}, {0, -115}, {400, 50}), "", 38, kWhite);
    AddLabel(Make(scene, "CurrentCaption", view, {0.5f, 0.5f}, {0, -180}, {500, 40}),
             Localized(scene, "Current production"), 26, Color::Hex(0xd6eaf8));
    details->currentProductionText = AddLabel(
        Make(scene, "currentProductionText", view, {0.5f, 0.5f}, {0, -225}, {400, 50}), "", 38, kGold);
    details->currentProductionText->bold = true;
    // The big rays reach 260 units from the centre while the arrows begin at 290 - 45 = 245, so
    // the arrows are made later to stay on top.
    details->buttonPrevious = ArrowButton(scene, view, "buttonPrevious", -290, "<",
                                          "MinionsCollection.DetailsView.OnClick_Previous",
                                          [details] { details->OnClick_Previous(); });
    details->buttonNext =
        ArrowButton(scene, view, "buttonNext", 290, ">", "MinionsCollection.DetailsView.OnClick_Next",
                    [details] { details->OnClick_Next(); });
    GameObject* back = Make(scene, "CloseButton", view, {0.5f, 0.5f}, {0, -360}, {300, 96});
    AddImage(back, shopui::ButtonSprite(scene, "AlbumBackButton", 0x27ae60, 300, 96), kWhite, true);
    back->AddComponent<Button>()->Bind("MinionsCollection.DetailsView.OnClick_Close",
                                       [details] { details->OnClick_Close(); });
    AddLabel(MakeStretched(scene, "Text", back), Localized(scene, "OK"), 36, kWhite)->bold = true;
    // The view is hidden separately from the panel; otherwise showing the album would also show an
    // empty details view.
    view->SetActive(false);
    panel->SetActive(false);
    if (UIManager* ui = UIManager::Instance)
        ui->AddPanel(panel, [items, details] {
            // Closing goes one level at a time: with the details open, the first call closes only
            // them and the next one closes the album.
            if (details->Open())
                details->OnClick_Close();
            else
                items->OnClick_Close();
        });
}

}  // namespace mf
