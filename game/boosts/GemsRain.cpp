#include "game/boosts/GemsRain.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/Localization.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Services.h"
#include "engine/Time.h"
#include "engine/UI.h"
#include "game/boosts/FallingGem.h"
#include "game/core/Utilities.h"
#include "game/progression/MoreStorms.h"
#include "game/shell/TutorialManager.h"

namespace mf::GemsRain {

std::string_view GemsRain::TimeFormatFromFloat(float value, char (&out)[8]) {
    return {out, Utilities::RoundedMinutesSeconds(value, out, sizeof out)};
}

void GemsRain::Start() {
    if (Localization* l10n = services().localization) countdownText_ = l10n->Localize(kCountdownTerm);
    // The rain's gems are made once and reused.
    if (gemTemplate && canvasTransform)
        for (int i = 0; i < kGemsPerRain; ++i)
            if (FallingGem* gem = gemTemplate(canvasTransform)) {
                gem->gameObject().SetActive(false);
                gems_.push_back(gem);
            }
    Invoke("SetTimer", kSetTimerDelaySeconds, [this] { ReadWait(); });
}

void GemsRain::ReadWait() {
    if (moreStorms) SetTimer(moreStorms->GetTimeBetweenStorms());
}

void GemsRain::SetTimer(float seconds) {
    // Written as a negated comparison so that NaN, which fails every comparison, is refused too.
    if (!(seconds >= kMinWaitSeconds) || !std::isfinite(seconds)) {
        Log::Write("GemsRain: a wait of ", seconds, " s between rains refused; keeping ", timer);
        return;
    }
    timer = seconds;
}

void GemsRain::Update() {
    // A new player sees the first rain once the tutorial has handed the game over.
    if (!TutorialManager::TutorialFinished()) return;
    if (currTimer < timer) {
        ShowCountdown();
        currTimer += time().deltaTime;
        // The last frame can step past the wait, as 30.01 of 30 s, hence the clamp.
        if (sliderImg) sliderImg->fillAmount = std::clamp(currTimer / timer, 0.0f, 1.0f);
        return;
    }
    if (!rainActivated) StartRain();
}

void GemsRain::ShowCountdown() {
    // The clock shows whole seconds: the text is built only when the rounded count moves on.
    const float left = timer - currTimer;
    const double whole = std::isfinite(left) && left > 0 ? std::nearbyint(static_cast<double>(left)) : 0.0;
    if (!timerText || whole == shownWhole_) return;
    shownWhole_ = whole;
    std::string_view clock = TimeFormatFromFloat(left, scratch_);
    if (std::memcmp(shown_, scratch_, sizeof shown_) == 0) return;
    std::memcpy(shown_, scratch_, sizeof shown_);
    // The label keeps its storage: the text and its clock are written in place.
    Localization::WriteWithValue(timerText->text, countdownText_, clock);
}

void GemsRain::StartRain() {
    if (rainActivated) return;
    StartCoroutine(Rain());
}

Routine GemsRain::Rain() {
    rainActivated = true;
    if (darkBackground) darkBackground->SetActive(true);
    for (int i = 0; i < kGemsPerRain; ++i) {
        // The wait comes before each drop, so the last of 15 gems starts about 3.75 s after the
        // screen darkens.
        co_await WaitForSeconds{kGemEverySeconds};
        DropGem();
    }
    co_await WaitForSeconds{kAfterLastSeconds};
    if (darkBackground) darkBackground->SetActive(false);
    // No wait separates this from the reset of `currTimer`; otherwise Update could see an expired
    // countdown with no rain running and start another.
    rainActivated = false;
    currTimer = 0;
    // A storm upgrade bought meanwhile counts from this countdown on.
    ReadWait();
}

void GemsRain::DropGem() {
    FallingGem* gem = nullptr;
    for (FallingGem* g : gems_)
        if (!g->gameObject().activeSelf()) {
            gem = g;
            break;
        }
    // With every pooled gem still active, the pool grows by one instead of skipping the drop.
    if (!gem && gemTemplate && canvasTransform) {
        gem = gemTemplate(canvasTransform);
        if (gem) gems_.push_back(gem);
    }
    if (!gem) return;
    Random* rng = services().random;
    int x = rng ? rng->Range(-190, 190) : 0;
    int seconds = rng ? rng->Range(5, 8) : 6;
    gem->Drop(static_cast<float>(x), static_cast<float>(seconds));
    // Drawn over the gems already falling.
    gem->gameObject().SetAsLastSibling();
}

int GemsRain::FallingGems() const {
    int n = 0;
    for (const FallingGem* g : gems_) n += g->Falling() ? 1 : 0;
    return n;
}

}  // namespace mf::GemsRain
