/*
 * Shows the coin and gem totals as short currency text and decides which open panel the back key
 * acts on. Panels sit in one list and their back actions in another, keyed by panel pointer. On a
 * back key the open panel drawn last is found, its refusal text is worked out, and its action runs
 * only if that text is empty.
 */
#include "game/board/UIManager.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/Log.h"
#include "engine/Scene.h"
#include "game/board/GameManager.h"
#include "game/core/Utilities.h"
#include "game/shell/GameAnims.h"

namespace mf {

void UIManager::DisplayTotalCoins(double totalCoins) {
    char text[Utilities::kNiceCurrencyCapacity];
    std::size_t n = Utilities::NiceCurrencyFormat(totalCoins, 2, text, sizeof text);
    if (TotalCoinsText) TotalCoinsText->SetText(std::string_view(text, n));
    GameManager* gm = GameManager::Instance;
    // Checks the stored balance, not the argument, and works even without a label, since the text
    // is formatted either way.
    if (gm && std::string_view(text, n) == "0" && std::isnan(gm->TotalCoins)) {
        Log::Line("Fixing NAN!");
        gm->TotalCoins = 1000000;
    }
}

void UIManager::DisplayTotalGems(double totalGems) {
    if (!TotalGemsText) return;
    char text[Utilities::kNiceCurrencyCapacity];
    std::size_t n = Utilities::NiceCurrencyFormat(totalGems, 2, text, sizeof text);
    TotalGemsText->SetText(std::string_view(text, n));
}

void UIManager::DisplayTotalCoinsWithLerp(double oldAmount, double newAmount) {
    if (!TotalCoinsText) return;
    GameAnims::lerpTextLabel(TotalCoinsText, oldAmount, newAmount, 2, {}, 1.0f);
}

// Looks at allPanels alone, so an open panel known only through SetBackAction does not count here,
// though TopOpenPanel does see it.
bool UIManager::AllPanelsClosed() const {
    for (GameObject* panel : allPanels)
        if (panel && panel->activeInHierarchy()) return false;
    return true;
}

void UIManager::AddPanel(GameObject* panel, std::function<void()> onBack) {
    if (!panel) return;
    allPanels.push_back(panel);
    SetBackAction(panel, std::move(onBack));
}

void UIManager::SetBackAction(GameObject* panel, std::function<void()> onBack, std::function<bool()> ready) {
    if (!panel) return;
    for (BackAction& a : backActions_)
        if (a.panel == panel) {
            // Each panel keeps one entry, so a repeated call replaces both functions; an empty
            // ready drops an earlier condition.
            a.onBack = std::move(onBack);
            a.ready = std::move(ready);
            return;
        }
    backActions_.push_back({panel, std::move(onBack), std::move(ready)});
}

const UIManager::BackAction* UIManager::BackActionOf(const GameObject* panel) const {
    // An entry with an empty onBack counts as having no action.
    for (const BackAction& a : backActions_)
        if (a.panel == panel && a.onBack) return &a;
    return nullptr;
}

std::string UIManager::BackKeyRefusal() const {
    GameObject* top = TopOpenPanel();
    if (!top) return {};
    const BackAction* action = BackActionOf(top);
    if (!action) return top->name + " has no back action; it stays open";
    if (action->ready && !action->ready()) return top->name + " takes no back key now; it stays open";
    return {};
}

namespace {

// True when `a` is drawn after `b`: later in the tree's depth-first order (a child after its parent).
bool DrawnAfter(GameObject* a, GameObject* b) {
    std::vector<int> pathA, pathB;
    for (GameObject* o = a; o && o->parent(); o = o->parent()) pathA.push_back(o->GetSiblingIndex());
    for (GameObject* o = b; o && o->parent(); o = o->parent()) pathB.push_back(o->GetSiblingIndex());
    std::reverse(pathA.begin(), pathA.end());
    std::reverse(pathB.begin(), pathB.end());
    // The arguments are swapped to ask whether b's path sorts before a's. With b at {0,2} and a at
    // {0,2,1}, the shorter prefix sorts first, so the child a is drawn after its parent b.
    return std::lexicographical_compare(pathB.begin(), pathB.end(), pathA.begin(), pathA.end());
}

}  // namespace

GameObject* UIManager::TopOpenPanel() const {
    GameObject* top = nullptr;
    auto consider = [&top](GameObject* panel) {
        if (panel && panel->activeInHierarchy() && (!top || DrawnAfter(panel, top))) top = panel;
    };
    for (GameObject* panel : allPanels) consider(panel);
    // A panel in both lists is harmless, because it is never drawn after itself.
    for (const BackAction& a : backActions_) consider(a.panel);
    return top;
}

bool UIManager::OnBackKey() {
    GameObject* top = TopOpenPanel();
    if (!top) return false;
    if (std::string refusal = BackKeyRefusal(); !refusal.empty()) {
        Log::Write("back key: ", refusal);
        // A refused key still counts as handled; false means that no panel was open.
        return true;
    }
    // The action may change the list of back actions (a panel that builds another), so it is
    // copied before it runs.
    std::function<void()> onBack = BackActionOf(top)->onBack;
    // The empty refusal guarantees that an entry with a callable action exists.
    onBack();
    return true;
}

}  // namespace mf
