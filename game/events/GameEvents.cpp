/*
 * Turns a tapped event box into a rewarded video, or into a panel with free, ticket and video
 * options. Both ways in store the box's type in eventType, which AskVideo and the later clicks
 * read, so the box itself is no longer needed. ShowPanel clears paid_ and the option that is taken
 * sets it again, which limits one showing of the panel to one payment. The free, ticket and close
 * options hand the weapons over to WeaponBoxManager.
 */
#include "game/events/GameEvents.h"

#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/UI.h"
#include "game/ads/AdsManager.h"
#include "game/board/SoundManager.h"
#include "game/events/EventBoxHelpers.h"
#include "game/events/Tickets.h"
#include "game/events/WeaponBoxManager.h"

namespace mf {
namespace {

void Play(Sounds cue) {
    if (SoundManager::Instance) SoundManager::Instance->PlaySound(cue);
}

}  // namespace

void GameEvents::ShowPanel(const GameEvent& gameEvent, bool forVideo) {
    eventType = gameEvent.eventType;
    paid_ = false;
    if (title) title->SetText(EventBoxes::Tr(scene(), gameEvent.Title));
    if (description) description->SetText(EventBoxes::Tr(scene(), gameEvent.Description));
    if (icon) icon->sprite = gameEvent.Icon;
    // The ticket option sits inside freePart, so a panel shown for a video hides it whatever
    // TicketsOffered answers.
    if (freePart) freePart->SetActive(!forVideo);
    // The ticket price is offered only for the boxes the tickets buy.
    if (ticketsButton) ticketsButton->SetActive(TicketsOffered(eventType));
    if (panel) panel->SetActive(true);
    Play(Sounds::OpenGiftPanel);
}

void GameEvents::ShowVideoByTapOnBox(const GameEvent& e) {
    eventType = e.eventType;
    AskVideo();
}

bool GameEvents::PanelShown() const {
    // Also false when a parent of the panel is hidden or no panel is set; the free, ticket and
    // close clicks then do nothing.
    return panel && panel->activeInHierarchy();
}

void GameEvents::HidePanel() {
    if (panel) panel->SetActive(false);
}

void GameEvents::AskVideo() {
    AdsManager* ads = AdsManager::Instance;
    if (!ads) return;
    // The names of box and video do not always match: TicketsBox asks for TwoInOne and BoogieBomb
    // for DiscoBomb. LevelUpBox asks for none.
    switch (eventType) {
        case EventType::TicketsBox:
            ads->ShowRewardedVideo(VideoType::TwoInOne);
            break;
        case EventType::WeaponBox:
            ads->ShowRewardedVideo(VideoType::WeaponBox);
            break;
        case EventType::MagnetBox:
            ads->ShowRewardedVideo(VideoType::MagnetBox);
            break;
        case EventType::CoinsBox:
            ads->ShowRewardedVideo(VideoType::CoinsBox);
            break;
        case EventType::SpeedBoostBox:
            ads->ShowRewardedVideo(VideoType::SpeedBoostBox);
            break;
        case EventType::BoogieBomb:
            ads->ShowRewardedVideo(VideoType::DiscoBomb);
            break;
        case EventType::LevelUpBox:
            break;
    }
}

void GameEvents::OnClick_WatchVideo() {
    // The panel goes with the tap; the video pays through its own purpose.
    if (PanelShown()) {
        // Without a video ready the panel stays, and its other options with it.
        if (paid_ || !EventBoxes::VideoAvailable()) return;
        paid_ = true;
        HidePanel();
    }
    // With no panel on screen the click comes straight here and asks for the video of the last
    // eventType, leaving paid_ as it is.
    AskVideo();
}

void GameEvents::OnClick_GetForTickets() {
    if (!PanelShown() || paid_) return;
    if (!TicketsOffered(eventType)) {
        Log::Write("GameEvents: ", EventTypeName(eventType), " is not sold for tickets; none taken");
        return;
    }
    Tickets* t = tickets ? tickets : Tickets::Instance;
    if (!t) return;
    // The tickets spent and the pieces they buy are stored in one batch.
    KeyValueStore* store = services().store;
    if (store) store->BeginBatch();
    // A refused payment must still end the batch, here by rolling it back, or later writes would
    // fall into a batch left open.
    if (!t->DecreaseTicketsCount(kTicketsPrice)) {
        if (store) store->RollbackBatch();
        return;
    }
    paid_ = true;
    if (WeaponBoxManager::Instance) WeaponBoxManager::Instance->ShowEffect();
    // Has to follow ShowEffect: committed earlier, a run cut short in between could keep the price
    // without the pieces.
    if (store) store->CommitBatch();
    Play(Sounds::BoxOpen);
    HidePanel();
}

void GameEvents::OnClick_GetForFree() {
    if (!PanelShown() || paid_) return;
    paid_ = true;
    HidePanel();
    // True marks the free option, where OnClick_Close passes false. For other box types this click
    // only closes the panel.
    if (eventType == EventType::WeaponBox && WeaponBoxManager::Instance)
        WeaponBoxManager::Instance->OnVideoWatched(true);
}

void GameEvents::OnClick_Close() {
    if (!PanelShown()) return;
    // Hidden before paid_ is checked, so a panel that has already paid can still be closed.
    HidePanel();
    if (paid_) return;
    paid_ = true;
    // Closing the first box's panel delivers the weapons too.
    if (WeaponBoxManager::Instance) WeaponBoxManager::Instance->OnVideoWatched(false);
}

}  // namespace mf
