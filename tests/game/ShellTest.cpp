/*
 * Checks the parts around the board through the whole running app: consent, settings, reminders,
 * the rate box and panel, feedback mail, the quit prompt and the German texts. A test picks
 * region, language and tutorial step before the world is built, since the app starts inside the
 * constructor. It then presses buttons by action name and reads the outcome from the singletons,
 * the store, the notification list, the asked links or the analytics log. After a restart the
 * tests look up Instance again instead of using a pointer taken before it.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <set>
#include <string>

#include "engine/Audio.h"
#include "engine/KeyValueStore.h"
#include "engine/LocalNotifications.h"
#include "engine/MusicSource.h"
#include "engine/Time.h"
#include "engine/UI.h"
#include "game/board/MinionsManager.h"
#include "game/boosts/DoubleCoinsProduction.h"
#include "game/boosts/FreeCoinsTimer.h"
#include "game/boosts/FreeCoinsWithTimer.h"
#include "game/boosts/GemsRain.h"
#include "game/events/BoostedProduction.h"
#include "game/events/DailyReward.h"
#include "game/events/MagnetMerge.h"
#include "game/events/TicketActivated.h"
#include "game/progression/OfflineProductionCurrentPercents.h"
#include "game/progression/PrestigeEffect.h"
#include "game/progression/PrestigeWipe.h"
#include "game/progression/UpgradeForVideoIfNotEnoughCoins.h"
#include "game/shell/CustomNotifications.h"
#include "game/shell/Feedback.h"
#include "game/shell/GDPRManager.h"
#include "game/shell/QuitBackButton.h"
#include "game/shell/RateMe.h"
#include "game/shell/RateMeBoxSpawner.h"
#include "game/shell/RateMeStars.h"
#include "game/shell/Settings.h"
#include "game/shell/ShellLinks.h"
#include "game/shell/TutorialManager.h"
#include "tests/game/GameAppWorld.h"

namespace mf {
namespace {

using testing::GameAppWorld;

// Builds the start options of a device in a given region and language. Step 9 stands for a game
// past the tutorial; a test that needs the tutorial on screen passes 0.
AppOptions InRegion(const std::string& region, const std::string& language, int tutorialStep = 9) {
    AppOptions o;
    o.deviceArgs = {"--region", region, "--lang", language};
    o.tutorialStep = tutorialStep;
    return o;
}

// The scene's first component of a type.
template <class T>
T* FirstOf(GameAppWorld& w) {
    // The visit cannot be stopped early, so the `!found` test keeps the first match from being
    // replaced by later ones. The result is null when the scene has no such component.
    T* found = nullptr;
    w.app().scene().ForEachComponent([&](Component& c) {
        if (!found) found = dynamic_cast<T*>(&c);
    });
    return found;
}

// Goes through the current scene at each call, so it can be used before and after a restart alike.
KeyValueStore& StoreOf(GameAppWorld& w) {
    return *w.app().scene().services().store;
}

TEST(Consent, AskedOnceInTheListedRegionsWithTheGameStoppedUntilOk) {
    struct Case {
        const char* region;
        const char* language;
        bool asked;
        const char* title;
    };
    // The region decides whether the panel comes: US stays free of it in English and in French.
    // The language then shows in the title of the panel.
    for (Case c : {Case{"DE", "de", true, "Wichtige Aktualisierungen der Richtlinien"},
                   Case{"GB", "en", true, "Important Policy Updates"}, Case{"US", "en", false, ""},
                   Case{"US", "fr", false, ""}}) {
        GameAppWorld w(InRegion(c.region, c.language));
        GDPRManager* g = GDPRManager::Instance;
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->Shown(), c.asked) << c.region;
        // Without the panel there is nothing to press, so the check is that the game runs at
        // normal speed.
        if (!c.asked) {
            EXPECT_EQ(w.app().scene().time().timeScale, 1) << c.region;
            continue;
        }
        EXPECT_EQ(g->titleText->text, c.title);
        // Five seconds of frames show that no timer closes the panel or sets the game going again.
        w.Seconds(5);
        EXPECT_EQ(w.app().scene().time().timeScale, 0) << "the game waits for OK";
        // Back() runs first and Shown() is read after it, so this fails just when the key was
        // taken and the panel is gone. A key that was not taken passes here, and the next line
        // checks the panel in both cases.
        EXPECT_FALSE(w.app().Back() && !g->Shown()) << "the back key never closes it";
        EXPECT_TRUE(g->Shown());
        ASSERT_TRUE(w.Click("GDPRManager.OnClick_OK"));
        EXPECT_FALSE(g->Shown());
        EXPECT_EQ(w.app().scene().time().timeScale, 1);
        // The stored answer is what keeps the panel away after the restart below.
        EXPECT_EQ(StoreOf(w).GetInt(GDPRManager::kAgreedKey), 1);
        w.app().Restart();
        w.Frames(1);
        EXPECT_FALSE(GDPRManager::Instance->Shown()) << "never asked again";
    }
}

TEST(Consent, TheTextSetFollowsLanguageThenRegion) {
    struct Case {
        const char* language;
        const char* region;
        const char* code;
    };
    // German in AT gives the German set and French in BE the French one, both by language. English
    // in DE still gives DE, so English does not settle the choice and the region is asked next.
    // Where neither has a set of its own, as with Dutch in NL, the English one is used.
    for (Case c :
         {Case{"de", "AT", "DE"}, Case{"en", "DE", "DE"}, Case{"fr", "BE", "FR"}, Case{"it", "CH", "IT"},
          Case{"es", "ES", "ES"}, Case{"en", "GB", "EN"}, Case{"nl", "NL", "EN"}})
        EXPECT_EQ(GDPRManager::TextsFor(c.language, c.region).code, c.code) << c.language << " " << c.region;
}

// OK gives back only the Next the panel hid: a finished game keeps its tutorial hidden.
TEST(Consent, OkShowsOnlyTheTutorialNextItHid) {
    {
        // Step 9 is a finished tutorial, so Next was hidden before the panel came and OK has no
        // reason to show it.
        GameAppWorld w(InRegion("DE", "de", 9));
        ASSERT_TRUE(w.Click("GDPRManager.OnClick_OK"));
        TutorialManager* t = TutorialManager::Instance;
        ASSERT_NE(t, nullptr);
        // A tutorial with no Next button at all passes as well.
        EXPECT_FALSE(t->NextButton && t->NextButton->gameObject().activeInHierarchy());
    }
    {
        // Step 0 starts the tutorial, and `false` leaves the locked cells locked, as a new game
        // has them.
        GameAppWorld w(InRegion("DE", "de", 0), false);
        TutorialManager* t = TutorialManager::Instance;
        ASSERT_TRUE(t && t->NextButton);
        // Read before the tap, because OK changes both parts of it. Next counts as hidden by the
        // panel if it is inactive while the panel is up; otherwise the test expects nothing about
        // it after OK.
        bool nextWasUp = GDPRManager::Instance->Shown() && !t->NextButton->gameObject().activeSelf();
        ASSERT_TRUE(w.Click("GDPRManager.OnClick_OK"));
        if (nextWasUp) {
            EXPECT_TRUE(t->NextButton->gameObject().activeSelf());
        }
    }
}

TEST(Settings, TogglesAreStoredAndKeptAcrossARestartAtTheSameMusicLevel) {
    GameAppWorld w;
    Settings* s = Settings::Instance;
    ASSERT_NE(s, nullptr);
    ASSERT_NE(s->music, nullptr);
    // The level is compared with the same constant again after switching off and on, so a toggle
    // that came back louder or quieter would show.
    EXPECT_FLOAT_EQ(s->music->Volume(), Settings::kMusicVolume) << "on at start";
    ASSERT_TRUE(w.Click("Settings.OnClick_OpenPanel"));
    ASSERT_TRUE(w.Click("Settings.OnClick_Music"));
    // The key stores "off": 1 means silent.
    EXPECT_EQ(StoreOf(w).GetInt(Settings::kMusicKey), 1);
    EXPECT_FLOAT_EQ(s->music->Volume(), 0);
    ASSERT_TRUE(w.Click("Settings.OnClick_Sound"));
    EXPECT_EQ(StoreOf(w).GetInt(Settings::kSoundKey), 1);
    ASSERT_TRUE(w.Click("Settings.OnClick_Music"));
    EXPECT_FLOAT_EQ(s->music->Volume(), Settings::kMusicVolume) << "on again: the same level as at start";
    // Music is switched off once more and sound was left off, so after the restart both differ
    // from what a new game starts with. Notifications were not touched and have to stay on.
    ASSERT_TRUE(w.Click("Settings.OnClick_Music"));
    w.app().Restart();
    w.Frames(1);
    EXPECT_FALSE(Settings::Instance->MusicOn());
    EXPECT_FALSE(Settings::Instance->SoundOn());
    EXPECT_TRUE(Settings::Instance->IsNotificationsEnable());
    EXPECT_FLOAT_EQ(Settings::Instance->music->Volume(), 0);
}

TEST(Reminders, ThirtyWithTheirOwnIdsWhileAwayAndNoneOnReturn) {
    GameAppWorld w;
    LocalNotifications* n = w.app().scene().services().notifications;
    ASSERT_NE(n, nullptr);
    // Leaving the app is what schedules the reminders, so the list is read right after this and
    // before the return clears it.
    w.app().Background();
    std::vector<LocalNotification> list = n->List();
    ASSERT_EQ(list.size(), 30u);
    // A set drops duplicates, so its size gives the number of different ids. Android replaces a
    // notification by a later one with the same id, so two reminders sharing an id would leave the
    // player with one.
    std::set<int> ids;
    std::int64_t now = w.app().scene().services().clock->NowLocalTicks();
    for (const LocalNotification& note : list) {
        ids.insert(note.id);
        EXPECT_EQ(note.channel, CustomNotifications::kChannelId);
    }
    EXPECT_EQ(ids.size(), 30u) << "every reminder has its own id";
    // The first reminder comes 900 s, or 15 minutes, after leaving. The whole-number division
    // drops any part of a second.
    EXPECT_EQ((list[0].fireLocalTicks - now) / kTicksPerSecond, 900);
    EXPECT_EQ(list[0].layout, "custom_notification");
    // The last comes 29 days after leaving: 29 * 86400 = 2505600 s.
    EXPECT_EQ((list[29].fireLocalTicks - now) / kTicksPerSecond, 29 * 86400);
    EXPECT_EQ(list[29].layout, "custom_notification_cards");
    w.app().Foreground();
    // A player who is back in the game needs no reminder, so the whole list has to go and not just
    // those already due.
    EXPECT_TRUE(n->List().empty());
    // Off: the next trip schedules nothing.
    ASSERT_TRUE(w.Click("Settings.OnClick_OpenPanel"));
    ASSERT_TRUE(w.Click("Settings.OnClick_Notification"));
    w.app().Background();
    EXPECT_TRUE(n->List().empty());
}

TEST(Reminders, FireByTheDeviceClockEvenWhileTheClockGuardHoldsTheGamesTime) {
    GameAppWorld w;
    LocalNotifications* n = w.app().scene().services().notifications;
    ASSERT_NE(n, nullptr);
    // With the device clock six hours back, the guard keeps the game's time from following, so the
    // two clocks now differ.
    w.app().MoveClock(-6 * 3600);
    w.Frames(1);
    // Without a held amount the two clocks would agree, and the check at the end would pass
    // whichever of them was used.
    ASSERT_GT(w.app().clockGuard()->HeldTicks(), 0);
    w.app().Background();
    std::vector<LocalNotification> list = n->List();
    ASSERT_EQ(list.size(), 30u);
    std::int64_t device = w.app().clockGuard()->DeviceNowLocalTicks();
    // The system fires reminders by its own clock. Counted from a game time held six hours ahead,
    // the first one would come after 900 + 21600 = 22500 s instead of 900.
    EXPECT_EQ((list[0].fireLocalTicks - device) / kTicksPerSecond, 900);
}

struct RateWorld : GameAppWorld {
    // Sets the tier and tells the spawner in one step, so a test can reach a tier without merging
    // its way up to it.
    void ReachTier(int tier) {
        MinionsManager::Instance->LastUnlockedMinion = tier;
        RateMeBoxSpawner::Instance->AllowToSpawnWithDelay(tier);
    }
    // Returns the rating events and lets go of the others that Drain hands over. Calling it and
    // ignoring the result, as the rate panel test does, sets the starting point for the next
    // count.
    std::vector<AnalyticsEvent> RateEvents() {
        std::vector<AnalyticsEvent> out;
        for (AnalyticsEvent& e : app().analyticsLog().Drain())
            if (e.name == "rate_us") out.push_back(std::move(e));
        return out;
    }
};

TEST(RateBox, DropsThirtySecondsAfterAListedTierAndATapTakesItAway) {
    RateWorld w;
    RateMeBoxSpawner* spawner = RateMeBoxSpawner::Instance;
    w.ReachTier(5);
    w.ReachTier(12);  // within the wait: the same drop
    // With the 1.5 s below, this brackets the drop between 29 and 30.5 s after the first tier.
    w.Seconds(29);
    EXPECT_EQ(spawner->Box(), nullptr);
    w.Seconds(1.5);
    GameObject* box = spawner->Box();
    ASSERT_NE(box, nullptr);
    // A second drop queued for tier 12 would have appeared well within this minute.
    w.Seconds(60);
    int boxes = 0;
    w.app().scene().ForEachComponent([&](Component& c) {
        // Boxes are counted by the action of their button, because Box() gives a single one and
        // could not reveal a second.
        if (auto* b = dynamic_cast<Button*>(&c); b && b->action == "RateMeBoxSpawner.OnBoxTapped") ++boxes;
    });
    EXPECT_EQ(boxes, 1) << "one pending drop at a time";
    ASSERT_TRUE(w.Click("RateMeBoxSpawner.OnBoxTapped"));
    w.Frames(1);
    EXPECT_EQ(spawner->Box(), nullptr) << "the tap removes the box";
    ASSERT_TRUE(RateMe::Instance->PanelOpen());
    // The reason names tier 12, although the wait began at tier 5: the later tier replaces the
    // earlier one without starting the 30 s again.
    EXPECT_EQ(RateMe::Instance->showReason, "12minion_unlocked");
}

TEST(RatePanel, EveryAnswerClosesItWithOneEvent) {
    struct Case {
        const char* love;  // the love part's answer
        const char* answer;
        int result;
        bool stopsForGood;
    };
    // Result 0 stands for an answer that leaves the question open, whether given in the love part
    // or as Later. Rate reports 5 and Never reports 1, and those two stop the box for good.
    for (Case c : {Case{"RateMe.OnClick_HideLovePanel", nullptr, 0, false},
                   Case{"RateMe.OnClick_ShowRatePanel", "RateMe.OnClick_Later", 0, false},
                   Case{"RateMe.OnClick_ShowRatePanel", "RateMe.OnClick_Rate", 5, true},
                   Case{"RateMe.OnClick_ShowRatePanel", "RateMe.OnClick_Never", 1, true}}) {
        RateWorld w;
        w.ReachTier(18);
        w.Seconds(31);
        // Empties the log of rating events from the box's arrival, so the count below covers the
        // tap and the answers alone.
        w.RateEvents();
        ASSERT_TRUE(w.Click("RateMeBoxSpawner.OnBoxTapped"));
        ASSERT_TRUE(w.Click(c.love));
        // The first case has no second answer: hiding the love part already closes the panel.
        if (c.answer) {
            ASSERT_TRUE(w.Click(c.answer));
        }
        EXPECT_FALSE(RateMe::Instance->PanelOpen()) << c.answer;
        std::vector<AnalyticsEvent> events = w.RateEvents();
        ASSERT_EQ(events.size(), 1u) << (c.answer ? c.answer : c.love);
        // The result is read as a 64-bit integer, the type the event has to hold: std::get throws
        // on another one, which fails the test.
        EXPECT_EQ(std::get<std::int64_t>(events[0].parameters[1].second), c.result);
        EXPECT_EQ(RateMe::Instance->IsRateButtonPressedBefore(), c.stopsForGood);
        // The next listed tier: a box again unless the player rated or said never.
        w.ReachTier(24);
        // One second more than the 30 s wait, so a missing box means that it was refused and not
        // that it is late.
        w.Seconds(31);
        EXPECT_EQ(RateMeBoxSpawner::Instance->Box() != nullptr, !c.stopsForGood) << c.answer;
        if (c.result == 5) {
            const auto& urls = ShellLinks::Instance->AskedLinks();
            ASSERT_FALSE(urls.empty());
            EXPECT_EQ(urls.back().url, "market://details?id=com.mergeforge.game");
            // The link is recorded even when the device cannot open it, which is how the test can
            // read it here.
            EXPECT_FALSE(urls.back().opened) << "no app store on this device";
        }
    }
}

TEST(Feedback, TheMailLinkEncodesWhatTheDeviceSays) {
    AppOptions o;
    // The spaces and the ampersand in the model name are the point: put into a link as they are,
    // they would break it or begin a new field.
    o.deviceArgs = {"--model", "Tab & Co 10"};
    GameAppWorld w(FinishedGame(o));
    ASSERT_TRUE(w.Click("Settings.OnClick_OpenPanel"));
    ASSERT_TRUE(w.Click("Feedback.SendEmail"));
    const auto& urls = ShellLinks::Instance->AskedLinks();
    ASSERT_EQ(urls.size(), 1u);
    const std::string& url = urls[0].url;
    // Searching backwards from position 0 can match at the very start and nowhere else, so this is
    // a test for a prefix.
    EXPECT_EQ(url.rfind("mailto:support@mergeforge.example?subject=Vorpin%20Merge%20Feedback%2FBug&body=", 0),
              0u)
        << url;
    // The colon becomes %3A, the spaces %20 and the ampersand %26.
    EXPECT_NE(url.find("Device%3ATab%20%26%20Co%2010"), std::string::npos) << url;
    // The search starts one past the ampersand of "&body=", so it finds just a later one. A raw
    // ampersand there would end the body and let the device's text add another mail field.
    EXPECT_EQ(url.find('&', url.find("&body=") + 1), std::string::npos) << "no second field";
    EXPECT_TRUE(urls[0].opened);
}

TEST(Feedback, AddressesThatDoNotReadRightOpenNothing) {
    // In order: empty, no @, no dot in the domain, a question mark that would add a copy field to
    // the mail link, a space, and nothing before the @.
    for (const char* bad : {"", "no-at.example", "a@b", "x@y.z?cc=evil@z.z", "a b@c.d", "@c.d"})
        EXPECT_FALSE(IsMailAddress(bad)) << bad;
    EXPECT_TRUE(IsMailAddress("support@mergeforge.example"));
    // In order: http instead of https, no host, a space in the host, and a scheme that runs script
    // instead of opening a page.
    for (const char* bad : {"http://plain.example", "https://", "https://a b", "javascript:alert(1)"})
        EXPECT_FALSE(IsWebAddress(bad)) << bad;
}

TEST(QuitPrompt, TheBackKeyAsksAndQuitSavesAsTheAppQuits) {
    GameAppWorld w;
    auto* quit = Features::QuitBackButton::Instance;
    ASSERT_NE(quit, nullptr);
    // Back() returns true when something took the key. Here it opens the prompt, and with the
    // prompt up the same key closes it, so the calls in this test take turns.
    EXPECT_TRUE(w.app().Back());
    EXPECT_TRUE(quit->Shown());
    EXPECT_TRUE(w.app().Back()) << "back closes the prompt";
    EXPECT_FALSE(quit->Shown());
    EXPECT_TRUE(w.app().Back());
    ASSERT_TRUE(w.Click("Features.QuitBackButton.OnClick_KeepPlaying"));
    EXPECT_FALSE(quit->Shown());
    EXPECT_TRUE(w.app().Back());
    ASSERT_TRUE(w.Click("Features.QuitBackButton.OnClick_Quit"));
    EXPECT_TRUE(w.app().quitRequested());
    // The button asks for the quit, and the app is checked after one more frame has had the chance
    // to carry it out.
    w.Frames(1);
    EXPECT_FALSE(w.app().running());
}

// The game's own texts read in German in a German game, and every German text translates a term
// the game has.
TEST(German, AGermanGameReadsItsTextsInGerman) {
    GameAppWorld w(InRegion("DE", "de"));
    EXPECT_EQ(GDPRManager::Instance->LanguageCode(), "DE");
    GameObject* shop = w.app().scene().FindByName("ShopButton");
    ASSERT_NE(shop, nullptr);
    Label* label = shop->GetComponentInChildren<Label>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text, "LADEN");

    std::ifstream en(std::string(MF_SOURCE_DIR) + "/content/l10n/en.json");
    std::ifstream de(std::string(MF_SOURCE_DIR) + "/content/l10n/de.json");
    // parse throws on a missing or broken file, which fails the test here instead of leaving an
    // empty table to check.
    nlohmann::json english = nlohmann::json::parse(en), german = nlohmann::json::parse(de);
    // A table cut down to a few terms would pass the loop below with little to check, so its size
    // is tested first.
    ASSERT_GT(german.size(), 150u);
    for (const auto& [term, text] : german.items()) {
        // Checked in one direction: a German entry without an English term fails, while an English
        // term with no German text does not show up here.
        EXPECT_TRUE(english.contains(term)) << term << " is not a term of the game";
        // The type is tested first because get<std::string>() throws on a value that is not a
        // string.
        EXPECT_TRUE(text.is_string() && !text.get<std::string>().empty()) << term;
        // A number or name goes where "{0}" stands: a German text without it would drop the value.
        if (term.find("{0}") != std::string::npos && text.is_string()) {
            EXPECT_NE(text.get<std::string>().find("{0}"), std::string::npos) << term;
        }
    }
}

// Texts the game writes as it plays (a countdown, an amount, a name put into a sentence) read in
// German too, with the number or name where the German sentence has it.
TEST(German, TextsWrittenInPlayReadInGerman) {
    GameAppWorld w(InRegion("DE", "de"));
    struct Case {
        const char* label;
        // Brings the game to the state that writes the label, and returns the label.
        std::function<Label*()> play;
        std::string german;
    };
    // All cases run in this order in one world, so a panel or boost started by one is still there
    // for the next. Each therefore sets up for itself what its label needs.
    const Case cases[] = {
        {"the storm countdown",
         [&] {
             auto* rain = GemsRain::GemsRain::Instance;
             // Leaves 65.3 s. The frame takes 1/40 s off, and the 65.275 s left read 01:05.
             rain->currTimer = rain->timer - 65.3f;
             w.Frames(1);
             return rain->timerText;
         },
         "JUWELENREGEN IN 01:05"},
        {"the offline row's percentage",
         [&] {
             auto* row = FirstOf<OfflineProductionCurrentPercents>(w);
             row->OnLevelUp(3);
             return row->percentsText;
         },
         "Aktuell 13 %"},
        {"the daily reward's timer at its end",
         [&] {
             auto* timer =
                 DailyReward::DailyReward::Instance->gameObject().GetComponent<DailyReward::Timer>();
             // Called directly, as the free coins case below does too, so the text for the end of
             // a wait can be read without running through the wait.
             timer->OnTimerEnd();
             return timer->timer1Text;
         },
         "BELOHNUNG"},
        {"the free coins' wait",
         [&] {
             auto* timer = Features::FreeCoinsWithTimer::FreeCoinsWithTimer::Instance->timer;
             timer->Add2HoursToTimer();
             return timer->timer1Text;
         },
         "gratis in: 2h:00m"},
        {"the free coins once free",
         [&] {
             auto* timer = Features::FreeCoinsWithTimer::FreeCoinsWithTimer::Instance->timer;
             timer->OnTimerEnd();
             return timer->timer2Text;
         },
         "GRATIS!"},
        {"the double production's offer",
         [&] {
             DoubleCoinsProduction::Instance->OnClick_OpenHUD();
             return DoubleCoinsProduction::Instance->Description;
         },
         "<color=#ffa500ff>X2 MÜNZPRODUKTION</color> FÜR 10 MINUTEN"},
        {"the triple production's banner",
         [&] {
             BoostedProduction::Instance->StartEffect(300);
             return FirstOf<TicketActivated>(w)->nameText;
         },
         "X3 MÜNZPRODUKTION"},
        {"a running boost's row",
         [&] {
             auto* magnet = FirstOf<MagnetMerge>(w);
             // 299.5 s less one frame are 4 min 59.475 s, so the row reads 04:59.
             magnet->StartEffect(299.5f);
             w.Frames(1);
             return magnet->timerText;
         },
         "AKTIV! 04:59"},
        {"the gun parts a prestige won",
         [&] {
             Prestige::PrestigeEffect::Instance->ShowEffect(Prestige::PrestigeType::Guns, 7);
             return Prestige::PrestigeEffect::Instance->descriptionText;
         },
         "Du hast 7 Waffenteile erhalten!"},
        {"the out-of-money offer",
         [&] {
             auto* offer = FirstOf<UpgradeForVideoIfNotEnoughCoins>(w);
             // 1500 shows as 1,50 K: the German text takes a decimal comma along with the German
             // words.
             offer->DisplayPanel(1500);
             return offer->description;
         },
         "<color=#FFCE44>KEIN GELD MEHR?</color> HOL DIR SOFORT <color=#FFCE44>1,50 K</color> FÜR EIN VIDEO"},
        {"the reset button of the developer panel",
         [&] { return w.app().scene().FindByName("RemoveSavesAndExit")->GetComponentInChildren<Label>(); },
         "LÖSCHEN UND BEENDEN"},
    };
    // A case that returns no label ends the test, while a wrong text is reported and the rest
    // still run.
    for (const Case& c : cases) {
        Label* label = c.play();
        ASSERT_NE(label, nullptr) << c.label;
        EXPECT_EQ(label->text, c.german) << c.label;
    }
}

// The stars pop in 0.35 s apart at every showing of the rate part; the cue plays on every second
// showing, starting with the first.
TEST(RatePanel, TheStarsPopInOneAfterAnotherAndTheCuePlaysEverySecondShowing) {
    RateWorld w;
    // The cast gives null if the app runs on any other audio, and the test stops there because it
    // could not tell what was played.
    auto* audio = dynamic_cast<NullAudio*>(w.app().scene().services().audio);
    ASSERT_NE(audio, nullptr);
    // Counts the "OpenRateMe" cues among the sounds played since the last call. TakePlayed also
    // clears the list, so each showing is counted on its own.
    auto cues = [audio] {
        int n = 0;
        for (const std::string& s : audio->TakePlayed()) n += s == "OpenRateMe";
        return n;
    };
    GameObject* part = RateMe::Instance->ratePart;
    auto* stars = part->GetComponent<RateMeStars>();
    ASSERT_NE(stars, nullptr);
    // Throws away what was played while the game started.
    cues();
    for (int showing = 1; showing <= 3; ++showing) {
        // Opened directly, without waiting 30 s for a box at each showing.
        RateMe::Instance->DisplayPanel();
        ASSERT_TRUE(w.Click("RateMe.OnClick_ShowRatePanel"));
        w.Frames(1);
        // The remainder is 1, 0, 1 over the three showings, which is the cue at the first and the
        // third.
        EXPECT_EQ(cues(), showing % 2) << "showing " << showing;
        EXPECT_EQ(stars->stars[0]->LastTrigger(), "Start");
        w.Seconds(0.3);
        // At 0.325 s, one frame plus 0.3 s, the second star is not due yet. This can be seen at
        // the first showing alone, because later the star may still hold the "Start" of the
        // showing before.
        EXPECT_TRUE(showing > 1 || stars->stars[1]->LastTrigger().empty()) << "the second star waits 0.35 s";
        // Brings the time to 1.525 s. The fifth star is due at 4 * 0.35 = 1.4 s, so all five have
        // started by now.
        w.Seconds(1.2);
        EXPECT_EQ(stars->stars[4]->LastTrigger(), "Start");
        // Later leaves the question open, so the panel can be shown again in the next round.
        ASSERT_TRUE(w.Click("RateMe.OnClick_Later"));
    }
}

}  // namespace
}  // namespace mf
