/*
 * Keeps the timed coin, speed-up and magnet boosters: starts them, counts them down, shows the
 * time left and carries it across restarts. Each has an active flag and a seconds counter; the
 * start methods set both, Update runs the counters down in unscaled time and calls the matching
 * stop method. StoreLeft writes the counters with the save and Start reads them back, within a
 * limit. The magnet's merging is done by MagnetMerge on its own timer, so the counter here only
 * mirrors it. Both coin boosters share one indicator and label.
 */
#include "game/events/RoundBoosterHandler.h"

#include <algorithm>
#include <cmath>

#include "engine/KeyValueStore.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/UI.h"
#include "game/config/SimpleVersion.h"
#include "game/core/RewardsOwed.h"
#include "game/core/Utilities.h"
#include "game/events/BoxesSpawner.h"
#include "game/events/MagnetMerge.h"

namespace mf {

namespace {

// Shows a timer indicator, and the events bar it sits in (hidden until the tickets entry is due).
void ShowIndicator(GameObject* indicator) {
    if (!indicator) return;
    if (GameObject* bar = indicator->parent(); bar && !bar->activeSelf()) bar->SetActive(true);
    indicator->SetActive(true);
}

}  // namespace

// A booster that is off is stored as 0, so Start does not bring it back from a leftover counter.
void RoundBoosterHandler::StoreLeft(KeyValueStore& store) const {
    store.SetFloat(kCoinsLeftKey, CoinsBoosterActivated ? std::max(coinsTimer, 0.0f) : 0.0f);
    store.SetFloat(kCoinsX10LeftKey, CoinsBoosterX10Activated ? std::max(coinsX10Timer, 0.0f) : 0.0f);
    store.SetFloat(kSpeedUpLeftKey, speedUpActivated ? std::max(speedUpTimer, 0.0f) : 0.0f);
    store.SetFloat(kMagnetLeftKey, magnetActivated ? std::max(magnetTimer, 0.0f) : 0.0f);
}

void RoundBoosterHandler::Start() {
    Ref<RoundBoosterHandler> self = this;
    RewardsOwed::KeepWithSave([self](KeyValueStore& store) {
        if (RoundBoosterHandler* h = self.Get()) h->StoreLeft(store);
    });
    KeyValueStore* store = services().store;
    if (!store) return;
    // Never longer than the longest start of each: more is a damaged store.
    const float coins = static_cast<float>(ReadStoredSecondsLeft(
        *store, kCoinsLeftKey, std::max(kCardCoinsX2Seconds, BoosterSeconds()), TypeName()));
    const float x10 =
        static_cast<float>(ReadStoredSecondsLeft(*store, kCoinsX10LeftKey, kCardCoinsX10Seconds, TypeName()));
    const float speed =
        static_cast<float>(ReadStoredSecondsLeft(*store, kSpeedUpLeftKey, BoosterSeconds(), TypeName()));
    const float magnet = static_cast<float>(ReadStoredSecondsLeft(
        *store, kMagnetLeftKey, std::max(kCardMagnetSeconds, BoosterSeconds()), TypeName()));
    if (coins > 0) {
        // Set directly, because StartCoins would lift a stored 10 s to the full BoosterSeconds, 45
        // s without a spawner.
        CoinsBoosterActivated = true;
        coinsTimer = coins;
        ShowCoinsIndicator();
    }
    if (x10 > 0) {
        CoinsBoosterX10Activated = true;
        coinsX10Timer = x10;
        ShowCoinsIndicator();
    }
    // Only the simple version counts the speed-up down (elsewhere its offer's end stops it).
    if (speed > 0 && SimpleVersion::IsEnabled()) {
        StartSpeedUp();
        // Must follow StartSpeedUp, which sets the counter to the full duration.
        speedUpTimer = speed;
    }
    if (magnet > 0) {
        // The magnet merge itself came back on its own stored timer.
        magnetActivated = true;
        magnetTimer = magnet;
    }
}

// A magnetMerge set on this handler takes precedence over the singleton; the result may be null.
MagnetMerge* RoundBoosterHandler::Magnet() const {
    return magnetMerge ? magnetMerge : MagnetMerge::Instance;
}

float RoundBoosterHandler::BoosterSeconds() const {
    BoxesSpawner* spawner = boxesSpawner ? boxesSpawner : BoxesSpawner::Instance;
    return spawner ? static_cast<float>(spawner->SimpleVersionRoundBoostersDuration) : 45.0f;
}

// Durations do not add up: with 30 s left, a 45 s start gives 45 and a 20 s start leaves 30. The
// running case needs its own branch because StartEffect ignores a magnet that is already on.
void RoundBoosterHandler::StartMagnetFor(float seconds) {
    if (MagnetMerge* magnet = Magnet()) {
        if (magnet->isActivated)
            // A magnet that runs already is lengthened to the longer of the two.
            magnet->timer = std::max(magnet->timer, static_cast<double>(seconds));
        else
            magnet->StartEffect(seconds);
    }
}

// Outside the simple version MagnetMerge alone keeps the time; the simple version also runs the
// counter here.
void RoundBoosterHandler::StartMagnet() {
    if (!SimpleVersion::IsEnabled()) {
        StartMagnetFor(kFullVersionMagnetSeconds);
        return;
    }
    const float seconds = BoosterSeconds();
    StartMagnetFor(seconds);
    magnetActivated = true;
    magnetTimer = std::max(magnetTimer, seconds);
}

void RoundBoosterHandler::StopMagnet() {
    // The magnet merge runs out on its own timer.
    if (SimpleVersion::IsEnabled()) magnetActivated = false;
}

// The time scale changes in both versions, but the counter and indicator belong to the simple one.
// A restart sets the counter back to BoosterSeconds rather than keeping the longer time, unlike
// the coin boosters.
void RoundBoosterHandler::StartSpeedUp() {
    scene().time().timeScale = kSpeedUpScale;
    if (!SimpleVersion::IsEnabled()) return;
    ShowIndicator(speedUpTimerIndicator);
    speedUpActivated = true;
    speedUpTimer = BoosterSeconds();
    shownSpeedUp_ = -1;
}

void RoundBoosterHandler::StopSpeedUp() {
    // Back to normal speed, whatever else sped the game up.
    scene().time().timeScale = 1;
    if (!SimpleVersion::IsEnabled()) return;
    if (speedUpTimerIndicator) speedUpTimerIndicator->SetActive(false);
    speedUpActivated = false;
}

void RoundBoosterHandler::ShowCoinsIndicator() {
    if (SimpleVersion::IsEnabled()) ShowIndicator(coinsTimerIndicator);
    // No whole second is ever -1, so the next WriteTimer is sure to refresh the label.
    shownCoins_ = -1;
}

void RoundBoosterHandler::StartCoins() {
    CoinsBoosterActivated = true;
    coinsTimer = std::max(coinsTimer, BoosterSeconds());
    ShowCoinsIndicator();
}

void RoundBoosterHandler::StopCoins() {
    CoinsBoosterActivated = false;
    coinsTimer = 0;
    // The indicator is shared, so it stays up while the x10 booster still runs; StopCoinsX10 makes
    // the same check the other way round.
    if (!CoinsBoosterX10Activated && SimpleVersion::IsEnabled() && coinsTimerIndicator)
        coinsTimerIndicator->SetActive(false);
}

void RoundBoosterHandler::StopCoinsX10() {
    CoinsBoosterX10Activated = false;
    coinsX10Timer = 0;
    if (!CoinsBoosterActivated && SimpleVersion::IsEnabled() && coinsTimerIndicator)
        coinsTimerIndicator->SetActive(false);
}

// Sets the flag and counter in both versions, unlike StartMagnet, so Update counts a card's magnet
// down even outside the simple version.
void RoundBoosterHandler::StartMagnetFromCardEvent() {
    StartMagnetFor(kCardMagnetSeconds);
    magnetTimer = std::max(magnetTimer, kCardMagnetSeconds);
    magnetActivated = true;
}

void RoundBoosterHandler::StartCoinsX2FromCardEvent() {
    CoinsBoosterActivated = true;
    coinsTimer = std::max(coinsTimer, kCardCoinsX2Seconds);
    ShowCoinsIndicator();
}

void RoundBoosterHandler::StartCoinsX10FromCardEvent() {
    CoinsBoosterX10Activated = true;
    coinsX10Timer = std::max(coinsX10Timer, kCardCoinsX10Seconds);
    ShowCoinsIndicator();
}

void RoundBoosterHandler::WriteTimer(Label* label, float seconds, int& shown, char* buffer) {
    // Rounded up, so 44.3 s shows as 45 and zero appears only when the time is out. The label is
    // rewritten only when the whole second changes, not every frame.
    int whole = static_cast<int>(std::ceil(std::max(seconds, 0.0f)));
    if (!label || whole == shown) return;
    shown = whole;
    Utilities::FloatToTime(static_cast<float>(whole), "#00:00", buffer, 16);
    label->SetText(buffer);
}

void RoundBoosterHandler::Update() {
    // Unscaled time keeps the speed-up's time scale from shortening the boosters.
    const float dt = time().unscaledDeltaTime;
    if (magnetActivated) {
        magnetTimer -= dt;
        if (magnetTimer < 0) {
            magnetTimer = 0;
            StopMagnet();
            // StopMagnet clears the flag only in the simple version; a card's magnet elsewhere
            // would otherwise run out again on later frames.
            magnetActivated = false;
        }
    }
    if (speedUpActivated) {
        speedUpTimer -= dt;
        if (speedUpTimer < 0) {
            speedUpTimer = 0;
            StopSpeedUp();
        }
        WriteTimer(speedUpTimerText, speedUpTimer, shownSpeedUp_, speedUpText_);
    }
    if (CoinsBoosterActivated) {
        coinsTimer -= dt;
        if (coinsTimer < 0) StopCoins();
    }
    if (CoinsBoosterX10Activated) {
        coinsX10Timer -= dt;
        if (coinsX10Timer < 0) StopCoinsX10();
    }
    // With both running, the longer time is shown: 12 s and 30 s give 30. One that has stopped
    // counts as 0, so the label moves on to the other.
    if (CoinsBoosterActivated || CoinsBoosterX10Activated)
        WriteTimer(coinsTimerText,
                   std::max(CoinsBoosterActivated ? coinsTimer : 0.0f,
                            CoinsBoosterX10Activated ? coinsX10Timer : 0.0f),
                   shownCoins_, coinsText_);
}

}  // namespace mf
