/*
 * Fills the app shell's sections of the state reply and runs the rate-box cheat. Sections are
 * written into the caller's object from the features' static Instances and the scene's services;
 * one whose source is absent is left out, except the quit prompt, which is always a boolean. The
 * cheat's apply looks only for the key and ignores its value, so it depends on the check having
 * run before it.
 */
#include "game/protocol/ShellOps.h"

#include <string>

#include "engine/Clock.h"
#include "engine/KeyValueStore.h"
#include "engine/LocalNotifications.h"
#include "engine/MusicSource.h"
#include "engine/Scene.h"
#include "game/board/Cell.h"
#include "game/minigames/BoardBox.h"
#include "game/shell/GDPRManager.h"
#include "game/shell/QuitBackButton.h"
#include "game/shell/RateMe.h"
#include "game/shell/RateMeBoxSpawner.h"
#include "game/shell/Settings.h"
#include "game/shell/ShellLinks.h"
#include "game/shell/WhatsNew.h"

namespace mf {

using json = nlohmann::json;

void AddShellState(Scene& scene, json& state) {
    const Services& services = scene.services();
    const KeyValueStore* store = services.store;
    // "set" is true only when the stored value is exactly 1. A missing key reads as 0, and without
    // a store the answer is false.
    if (GDPRManager* g = GDPRManager::Instance)
        state["consent"] = json{{"shown", g->Shown()},
                                {"set", store && store->GetInt(GDPRManager::kAgreedKey, 0) == 1},
                                {"language", std::string(g->LanguageCode())}};
    if (Settings* s = Settings::Instance) {
        state["settings"] = json{{"panelOpen", s->PanelOpen()},
                                 {"music", s->MusicOn()},
                                 {"sound", s->SoundOn()},
                                 {"notifications", s->IsNotificationsEnable()}};
        // The music volume is read from the source itself, while the sound volume is derived from
        // the switch: 1 when on, 0 when off.
        state["audio"] = json{{"musicVolume", s->music ? s->music->Volume() : 0.0f},
                              {"soundVolume", s->SoundOn() ? 1.0 : 0.0}};
    }
    if (LocalNotifications* n = services.notifications) {
        // Read once, so all the entries are measured from the same moment. The cast to double
        // keeps fractions: half of kTicksPerSecond gives 0.5, and a time already past comes out
        // negative.
        std::int64_t now = services.clock ? services.clock->NowLocalTicks() : 0;
        json list = json::array();
        for (const LocalNotification& note : n->List())
            list.push_back({{"id", note.id},
                            {"seconds", static_cast<double>(note.fireLocalTicks - now) / kTicksPerSecond},
                            {"title", note.title},
                            {"text", note.text},
                            {"channel", note.channel},
                            {"layout", note.layout}});
        // An empty list means nothing is scheduled; a missing section means there is no
        // notification service.
        state["notifications"] = json{{"scheduled", std::move(list)}};
    }
    RateMe* rate = RateMe::Instance;
    RateMeBoxSpawner* spawner = RateMeBoxSpawner::Instance;
    // Either object is enough for the section to appear, so each field below tests the pointer it
    // uses and has its own fallback.
    if (rate || spawner) {
        Cell* cell = spawner ? BoardBox::CellOf(spawner->Box()) : nullptr;
        state["rate"] = json{{"box", cell ? json(cell->CellIndex) : json(nullptr)},
                             {"dropPending", spawner && spawner->DropPending()},
                             {"panelOpen", rate && rate->PanelOpen()},
                             {"part", rate ? rate->Part() : "none"},
                             {"pressed", rate && rate->IsRateButtonPressedBefore()}};
    }
    if (ShellLinks* links = ShellLinks::Instance) {
        json urls = json::array();
        for (const ShellLinks::Asked& a : links->AskedLinks())
            urls.push_back({{"url", a.url}, {"opened", a.opened}});
        state["shell"] = json{{"urls", std::move(urls)}};
    }
    state["quitPrompt"] = Features::QuitBackButton::Instance && Features::QuitBackButton::Instance->Shown();
    if (auto* w = Features::WhatsNew::WhatsNew::Instance)
        state["whatsNew"] = json{{"buttonShown", w->ButtonShown()}, {"panelOpen", w->PanelOpen()}};
}

std::string CheckShellCheat(const json& command) {
    auto it = command.find("rateBox");
    if (it == command.end()) return {};
    // The type is tested before the value because get<bool> throws on other types. Both false and
    // 1 are refused.
    if (!it->is_boolean() || !it->get<bool>()) return "\"rateBox\" takes true";
    RateMeBoxSpawner* spawner = RateMeBoxSpawner::Instance;
    // Without a pending drop the command fails here, so it is not answered as a success that did
    // nothing.
    if (!spawner || !spawner->DropPending()) return "rateBox: no rate box is waiting to drop";
    return {};
}

void ApplyShellCheat(const json& command) {
    // Tests only that the key is present, so an unchecked false would drop the box too.
    if (command.contains("rateBox") && RateMeBoxSpawner::Instance) RateMeBoxSpawner::Instance->DropNow();
}

}  // namespace mf
