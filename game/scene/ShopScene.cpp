/*
 * Builds the weapon shop in code and wires it to the components that run it. The settings come
 * from a JSON object through ReadShopSettings, are cut to the roster of the board and then give
 * both the price list and the row count, so the two stay the same length. BuildShopScene makes the
 * Shop and WatchToGetMinionFromShop components first, because the buttons built after them capture
 * those pointers in their tap handlers. Both panels start hidden and are listed with the UI
 * manager when there is one. The ad wiring comes last and may run later, once the ad objects
 * exist.
 */
#include "game/scene/ShopScene.h"

#include <algorithm>
#include <fstream>
#include <limits>
#include <string>

#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/UI.h"
#include "game/ads/AdsManager.h"
#include "game/ads/VideoButtonsState.h"
#include "game/board/MinionsManager.h"
#include "game/board/UIManager.h"
#include "game/progression/MinionItem.h"
#include "game/progression/Shop.h"
#include "game/progression/WatchToGetMinionFromShop.h"
#include "game/scene/ShopWidgets.h"

namespace mf {
namespace {

using namespace shopui;

// Row height and gap in canvas units. Their sum reaches the shop as RowPitch, 150 + 12 = 162, so a
// change here needs no second edit there.
constexpr float kRowHeight = 150;
constexpr float kRowSpacing = 12;
// The top tier never merges, so the shop sells at most every tier below it.
constexpr int kMaxRows = 503;

const Color kPanelColor = Color::Hex(0x1d2533);
const Color kRowColor = Color::Hex(0x2f3b52);
const Color kBuyColor = Color::Hex(0x27ae60);
const Color kLockedColor = Color::Hex(0x5d6470);
const Color kWatchColor = Color::Hex(0x8e44ad);
const Color kWhite = Color::Hex(0xffffff);
const Color kGold = Color::Hex(0xf6c343);

// Copies one number from the content into `out` and leaves `out` alone when the entry is missing
// or not a number, so the caller's default stands. A fraction read into an int loses its decimals:
// 12.7 for "rows" becomes 12. Range checks are left to ReadShopSettings.
template <class T>
void ReadNumber(const nlohmann::json& content, const char* key, T& out) {
    auto it = content.find(key);
    if (it == content.end()) {
        Log::Write("shop content: \"", key, "\" is missing; the default is kept");
        return;
    }
    if (!it->is_number()) {
        Log::Write("shop content: \"", key, "\" is not a number; the default is kept");
        return;
    }
    out = it->get<T>();
}

// One row of the list, locked: the unknown picture and the locked button until its tier is reached.
// The shop places the rows (Shop.LayoutRows).
MinionItem* MakeRow(Scene& scene, GameObject* content, int tier) {
    std::string name = "MinionItem_" + std::to_string(tier);
    GameObject* row = Make(scene, "", content, {0.5f, 1}, {0, -kRowHeight / 2}, {680, kRowHeight});
    row->name = std::move(name);
    AddImage(row, kRowColor, true);
    auto* item = row->AddComponent<MinionItem>();
    item->Index = tier;
    item->rowAnimation = AddStartPunch(row);

    GameObject* picture = Make(scene, "MinionImage", row, {0, 0.5f}, {80, 0}, {120, 120});
    item->MinionImage = AddImage(picture, Color{}, false, UnknownBoxSprite(scene));
    AddStartPunch(picture);

    GameObject* nameGO = Make(scene, "MinionNameText", row, {0, 0.5f}, {295, 28}, {280, 50});
    item->MinionNameText = AddLabel(nameGO, "???", 30, kWhite);
    item->MinionNameText->align = Label::Align::Left;
    GameObject* produce = Make(scene, "ProduceCoinsText", row, {0, 0.5f}, {295, -30}, {280, 40});
    item->ProduceCoinsText = AddLabel(produce, "", 26, kGold);
    item->ProduceCoinsText->align = Label::Align::Left;

    GameObject* buy = Make(scene, "BuyBtnGO", row, {1, 0.5f}, {-115, 22}, {200, 76});
    AddImage(buy, kBuyColor, true);
    item->affordableColor = kBuyColor;
    auto* buyButton = buy->AddComponent<Button>();
    // The handler holds a plain pointer to the item. The button is a child of the row that carries
    // the item, so the two go together as long as rows are destroyed whole.
    buyButton->Bind("MinionItem.OnClick_Buy", [item] { item->OnClick_Buy(); });
    // A tap on a row's button must not scroll the list under it.
    buyButton->onDown = [] {
        if (Shop::Instance) Shop::Instance->DisableScrollingForAMoment();
    };
    GameObject* price = MakeStretched(scene, "PriceText", buy);
    item->PriceText = AddLabel(price, "", 30, kWhite);
    // An amount stays on one line ("34.32 aa", not "34.32" over "aa").
    item->PriceText->shrinkToFit = true;
    buy->SetActive(false);
    item->BuyBtnGO = buy;

    // The locked button takes exactly the place of the buy button, so one of the two has to be
    // hidden. A new row starts with the buy button off and this one showing.
    GameObject* locked = Make(scene, "LockedBtnGO", row, {1, 0.5f}, {-115, 22}, {200, 76});
    AddImage(locked, kLockedColor, true);
    AddChildLabel(scene, locked, Localized(scene, "LOCKED"), 28, kWhite);
    item->LockedBtnGO = locked;

    // Sits under the buy and locked buttons without touching them: those end 16 below the row's
    // middle (22 - 38), and this one runs from 17 to 67 below it (-42 with 25 to each side),
    // inside the row's half height of 75.
    GameObject* watch = Make(scene, "WatchBtnGO", row, {1, 0.5f}, {-115, -42}, {200, 50});
    AddImage(watch, kWatchColor, true);
    watch->AddComponent<Button>()->Bind("MinionItem.OnClick_WatchVideo",
                                        [item] { item->OnClick_WatchVideo(); });
    AddChildLabel(scene, watch, Localized(scene, "FREE"), 26, kWhite);
    watch->SetActive(false);
    item->WatchBtnGO = watch;
    return item;
}

// The row after the listed locked rows that sums up the rest.
void MakeLockedSummary(Scene& scene, GameObject* content, Shop* shop) {
    GameObject* row = Make(scene, "LockedSummaryGO", content, {0.5f, 1}, {0, -kRowHeight / 2}, {680, 90});
    AddImage(row, kLockedColor.WithAlpha(0.5f), false);
    shop->LockedSummaryText = AddChildLabel(scene, row, "", 30, kWhite);
    shop->LockedSummaryGO = row;
    row->SetActive(false);
}

// The short message over the list that a purchase found no free cell.
GameObject* MakeFullIndicator(Scene& scene, GameObject* hud) {
    GameObject* box = Make(scene, "FullIndicator", hud, {0.5f, 1}, {0, -175}, {640, 100});
    AddImage(box, Color::Hex(0xc0392b, 0.95f), false);
    AddChildLabel(scene, box, Localized(scene, "The board is full! Merge weapons to make room."), 30, kWhite)
        ->bold = true;
    box->SetActive(false);
    return box;
}

// How far the top bar reaches down from the top of the canvas: the shop leaves the coin counter in
// sight above it.
float TopBarInset(GameObject* canvas) {
    // Measures from the canvas top to the lower edge of the object that holds the coin counter;
    // world y grows upward. With a canvas from 0 to 1280 and a bar ending at 1160 the inset is
    // 120. Without a UI manager, without a counter, or with a counter placed straight on the
    // canvas there is no bar to measure, and the shop takes the full height.
    UIManager* ui = UIManager::Instance;
    GameObject* counter = ui ? ui->TotalCoinsGO : nullptr;
    GameObject* bar = counter ? counter->parent() : nullptr;
    if (!bar || bar == canvas) return 0;
    float inset = canvas->WorldRect().y + canvas->WorldRect().h - bar->WorldRect().y;
    // The shop gives up at most a quarter of the canvas, so a very tall bar cannot squeeze the
    // panel away. A bar lying wholly above the canvas top would give a negative inset and counts
    // as 0.
    return std::clamp(inset, 0.0f, canvas->WorldRect().h / 4);
}

// Builds the panel around an existing Shop and fills the shop's pointers on the way: scroller,
// content, row factory, rows, summary row and the two messages. `rows` must match the length of
// Shop.Prices, which BuildShopScene ensures by taking both from the same number.
GameObject* BuildShopPanel(Scene& scene, GameObject* canvas, Shop* shop, int rows) {
    GameObject* hud = MakeStretched(scene, "ShopHUD", canvas);
    float inset = TopBarInset(canvas);
    // Shrinking the height by the inset and moving the centre down by half of it keeps the bottom
    // edge in place: an inset of 120 lowers the top edge by 120 and leaves the bottom where it
    // was.
    hud->rect.sizeDelta.y = -inset;
    hud->rect.anchoredPosition.y = -inset / 2;
    // The backdrop takes every tap while the shop is up.
    AddImage(hud, kPanelColor, true);
    GameObject* title = Make(scene, "Title", hud, {0.5f, 1}, {0, -60}, {500, 80});
    AddLabel(title, Localized(scene, "SHOP"), 52, kGold)->bold = true;
    GameObject* back = Make(scene, "BackButton", hud, {0, 1}, {80, -60}, {110, 80});
    AddImage(back, Color::Hex(0xc0392b), true);
    back->AddComponent<Button>()->Bind("Shop.OnClick_Back", [shop] { shop->OnClick_Back(); });
    AddChildLabel(scene, back, "<", 44, kWhite);

    // The list fills the panel under the title and ends above the banner strip, so the banner never
    // hides the last rows.
    GameObject* view = MakeStretched(scene, "Scroll", hud);
    // With b as the banner height, the height loses 140 + b and the centre moves by -60 + b / 2.
    // That puts the list's top edge 130 under the panel's top and its bottom edge b + 10 above the
    // panel's bottom. Change the two lines together, or one of these edges drifts.
    view->rect.sizeDelta = {-20, -140 - widgets::kBannerHeight};
    view->rect.anchoredPosition = {0, -60 + widgets::kBannerHeight / 2};
    AddImage(view, Color::Hex(0x000000, 0.15f), true);
    auto* scroll = view->AddComponent<ScrollView>();
    GameObject* content = scene.CreateObject("ContentTransform", view);
    // The content spans the width of the view and hangs from its top edge with its pivot there, so
    // a larger height extends the list downward and leaves the first row in place.
    content->rect.anchorMin = {0, 1};
    content->rect.anchorMax = {1, 1};
    content->rect.pivot = {0.5f, 1};
    scroll->content = content;
    shop->scroller = scroll;
    shop->ContentTransform = content;
    shop->RowPitch = kRowHeight + kRowSpacing;
    // The row factory, used right below and kept on the shop. It takes the tier from the present
    // length of the list, so a new row must be pushed before the next one is made: with 5 rows
    // listed it makes tier 6, and two calls without a push between them would both make tier 6.
    // The scene is captured by reference and must outlive the shop.
    shop->MinionItemGO = [&scene, shop](GameObject* parent) {
        return MakeRow(scene, parent, static_cast<int>(shop->MinionItemsLst.size()) + 1);
    };
    for (int tier = 1; tier <= rows; ++tier) shop->MinionItemsLst.push_back(shop->MinionItemGO(content));
    MakeLockedSummary(scene, content, shop);
    shop->FullIndicator = MakeFullIndicator(scene, hud);
    // The coin message is a second copy of the full-board box. It is then renamed and given its
    // own words through the child "Text" that AddChildLabel makes, so renaming that child would
    // leave the wrong message here.
    shop->NotEnoughCoinsIndicator = MakeFullIndicator(scene, hud);
    shop->NotEnoughCoinsIndicator->name = "NotEnoughCoinsIndicator";
    if (GameObject* text = shop->NotEnoughCoinsIndicator->Find("Text"))
        if (auto* label = text->GetComponent<Label>())
            label->SetText(Localized(scene, "Not enough coins for this weapon!"));
    // Comes after the rows, the pitch and the summary row are stored in the shop, because the
    // layout takes them from there and not from arguments.
    shop->LayoutRows();
    hud->SetActive(false);
    return hud;
}

// The reward panel of the video offer. It is made after the shop panel on the same canvas, so it
// shows over the shop. The picture and the description stay blank here and are handed to
// WatchToGetMinionFromShop through its fields.
GameObject* BuildSuccessPanel(Scene& scene, GameObject* canvas, WatchToGetMinionFromShop* watch) {
    GameObject* panel = MakeStretched(scene, "SuccessPanel", canvas);
    AddImage(panel, Color::Hex(0x000000, 0.75f), true);
    GameObject* box = Make(scene, "Box", panel, {0.5f, 0.5f}, {0, 0}, {600, 620});
    AddImage(box, kRowColor, true);
    GameObject* title = Make(scene, "Title", box, {0.5f, 1}, {0, -60}, {540, 70});
    AddLabel(title, Localized(scene, "FREE WEAPON!"), 44, kGold)->bold = true;
    watch->titleAnimation = AddStartPunch(title);
    GameObject* picture = Make(scene, "MinionImage", box, {0.5f, 0.5f}, {0, 70}, {200, 200});
    watch->MinionImage = AddImage(picture, Color{}, false);
    AddStartPunch(picture);
    GameObject* text = Make(scene, "DescriptionText", box, {0.5f, 0.5f}, {0, -110}, {540, 110});
    watch->DescriptionText = AddLabel(text, "", 32, kWhite);
    GameObject* close = Make(scene, "CloseButton", box, {0.5f, 0}, {0, 75}, {260, 90});
    AddImage(close, kBuyColor, true);
    close->AddComponent<Button>()->Bind("WatchToGetMinionFromShop.OnClick_Close",
                                        [watch] { watch->OnClick_Close(); });
    AddChildLabel(scene, close, Localized(scene, "OK"), 36, kWhite);
    panel->SetActive(false);
    return panel;
}

}  // namespace

// Reads the entries first and checks ranges afterwards, so a mistyped entry and one out of range
// both end at the default. halvedFromTier has no check because any value works in ShopBasePrices:
// 1 or less halves all prices, and a value above the row count halves none.
ShopSettings ReadShopSettings(const nlohmann::json& shopContent) {
    ShopSettings s;
    if (!shopContent.is_object()) {
        Log::Line("shop content: not an object; the defaults are used");
        return s;
    }
    ReadNumber(shopContent, "rows", s.rows);
    ReadNumber(shopContent, "firstPrice", s.firstPrice);
    ReadNumber(shopContent, "tierFactor", s.tierFactor);
    ReadNumber(shopContent, "halvedFromTier", s.halvedFromTier);
    ReadNumber(shopContent, "unlockBelowBest", s.unlockBelowBest);
    ReadNumber(shopContent, "lockedRowsShown", s.lockedRowsShown);
    ShopSettings defaults;
    if (s.rows < 1 || s.rows > kMaxRows) {
        Log::Write("shop content: \"rows\" ", s.rows, " is outside 1 to ", kMaxRows, "; ", defaults.rows,
                   " used");
        s.rows = defaults.rows;
    }
    // The comparisons are negated so that NaN, which fails any comparison, is caught too. The two
    // values shape one price curve and are reset as a pair: a good firstPrice is dropped along
    // with a bad tierFactor. A factor of exactly 1 passes and keeps the price flat apart from the
    // halving.
    if (!(s.firstPrice > 0) || !(s.tierFactor >= 1)) {
        Log::Line(
            "shop content: \"firstPrice\" must be above 0 and \"tierFactor\" at least 1; defaults used");
        s.firstPrice = defaults.firstPrice;
        s.tierFactor = defaults.tierFactor;
    }
    if (s.lockedRowsShown < 0) {
        Log::Write("shop content: \"lockedRowsShown\" ", s.lockedRowsShown, " is negative; ",
                   defaults.lockedRowsShown, " used");
        s.lockedRowsShown = defaults.lockedRowsShown;
    }
    if (s.unlockBelowBest < 0) {
        Log::Write("shop content: \"unlockBelowBest\" ", s.unlockBelowBest, " is negative; ",
                   defaults.unlockBelowBest, " used");
        s.unlockBelowBest = defaults.unlockBelowBest;
    }
    return s;
}

nlohmann::json LoadShopContent(const std::filesystem::path& contentDir) {
    std::ifstream in(contentDir / "shop.json");
    if (!in) {
        Log::Write("shop content: ", (contentDir / "shop.json").string(), " cannot be read; defaults used");
        return nlohmann::json::object();
    }
    // Parsing with exceptions turned off gives a discarded value for broken text, so a bad file
    // cannot throw out of the scene build. Valid JSON that is an array or a plain number is turned
    // down as well, since the settings are looked up by key.
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        Log::Line("shop content: shop.json is not a JSON object; defaults used");
        return nlohmann::json::object();
    }
    return j;
}

std::vector<double> ShopBasePrices(const ShopSettings& settings) {
    std::vector<double> prices;
    // A negative row count would turn into a huge size here. ReadShopSettings and the roster limit
    // in BuildShopScene both keep it at 1 or more.
    prices.reserve(static_cast<std::size_t>(settings.rows));
    double price = settings.firstPrice;
    // The running price stays unhalved and just the stored copy is halved, so the cut happens once
    // and does not compound. With the defaults tier 1 costs 389 and tier 2 costs 2489.6; the step
    // from tier 9 to 10 is 3.2-fold, and from tier 11 on it is 6.4-fold again.
    for (int tier = 1; tier <= settings.rows; ++tier) {
        double base = tier >= settings.halvedFromTier ? price * 0.5 : price;
        // Far tiers outgrow the double range: they cost the largest amount, which no wallet reaches.
        prices.push_back(std::min(base, std::numeric_limits<double>::max()));
        // Past the double range this becomes infinity and stays infinite even when halved, which
        // the std::min above turns into the largest double. With the default settings that starts
        // at tier 381.
        price *= settings.tierFactor;
    }
    return prices;
}

ShopObjects BuildShopScene(Scene& scene, GameObject* canvas, const nlohmann::json& shopContent) {
    if (!canvas) canvas = &scene.Root();
    ShopSettings settings = ReadShopSettings(shopContent);
    int rows = settings.rows;
    // A roster of 40 weapons leaves at most 39 rows, as the top one is not sold. Without a board,
    // or with a roster of one or none, the configured count stands, so the result never falls
    // below 1.
    if (MinionsManager* mm = MinionsManager::Instance; mm && mm->RosterSize() > 1)
        rows = std::min(rows, mm->RosterSize() - 1);
    // Written back so that ShopBasePrices makes exactly one price for each row built below.
    settings.rows = rows;

    ShopObjects out;
    GameObject* managers = scene.CreateObject("Shop");
    out.shop = managers->AddComponent<Shop>();
    out.shop->Prices = ShopBasePrices(settings);
    out.shop->unlockBelowBest = settings.unlockBelowBest;
    out.shop->lockedRowsShown = settings.lockedRowsShown;
    out.watch = scene.CreateObject("WatchToGetMinionFromShop")->AddComponent<WatchToGetMinionFromShop>();
    out.watch->shop = out.shop;

    Shop* shop = out.shop;
    // Made before the two panels on the same canvas, so both of them cover it when they open.
    GameObject* button = widgets::MakeInSlot(scene, *canvas, "ShopButton", widgets::slots::ShopButton);
    const Rect& area = widgets::slots::ShopButton.rect;
    AddImage(
        button, Color{}, true,
        ButtonSprite(scene, "ShopButtonSpr", 0xe67e22, static_cast<int>(area.w), static_cast<int>(area.h)));
    button->AddComponent<Button>()->Bind("Shop.OnClick_Shop", [shop] { shop->OnClick_Shop(); });
    AddChildLabel(scene, button, Localized(scene, "SHOP"), 34, kWhite)->bold = true;
    out.shopButton = button;

    shop->ShopHUD = BuildShopPanel(scene, canvas, shop, rows);
    out.watch->SuccessPanel = BuildSuccessPanel(scene, canvas, out.watch);

    if (UIManager* ui = UIManager::Instance) {
        ui->allPanels.push_back(shop->ShopHUD);
        ui->allPanels.push_back(out.watch->SuccessPanel);
        ui->SetBackAction(shop->ShopHUD, [shop] { shop->OnClick_Back(); });
        WatchToGetMinionFromShop* watch = out.watch;
        ui->SetBackAction(watch->SuccessPanel, [watch] { watch->OnClick_Close(); });
    }
    // The payer is stored in the ad service and called after some later video, so it holds a Ref
    // and tests it before the call instead of trusting a plain pointer.
    Ref<WatchToGetMinionFromShop> watch = out.watch;
    // Runs at once or on the first frame, so the handler looks up both ad singletons again when it
    // runs. The watch buttons registered are those of the rows listed at that moment.
    WhenAdsReady(out.watch, [shop, watch] {
        if (Ads::VideoButtonsState* videoButtons = Ads::VideoButtonsState::Instance)
            for (MinionItem* item : shop->MinionItemsLst)
                videoButtons->Register(item->WatchBtnGO->GetComponent<Button>());
        // The offer pays through the ad service: a watched shop video drops the crate it promised.
        if (AdsManager* ads = AdsManager::Instance) {
            ads->SetPayer(VideoType::GetMinionFromShop, [watch] {
                if (watch) watch->VideoWatchedCallback();
            });
        }
    });
    return out;
}

ShopObjects BuildShopScene(Scene& scene, GameObject* canvas, const std::filesystem::path& contentDir) {
    return BuildShopScene(scene, canvas, LoadShopContent(contentDir));
}

}  // namespace mf
