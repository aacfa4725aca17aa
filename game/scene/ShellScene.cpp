/*
 * Builds the parts of the game around the board: settings with feedback and version news,
 * notifications, the rating request, the quit prompt and the privacy consent. LoadShellContent
 * reads the texts and links from shell.json, and BuildShellScene passes them to the builders. A
 * typical builder puts its logic component under "Managers", or under the scene root if there is
 * no such object, makes a hidden panel, binds the buttons to the component and lists the panel in
 * UIManager. Other managers are mostly looked up while building, so they must exist by then.
 * Consent is built last and started at once.
 */
#include "game/scene/ShellScene.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/Animator.h"
#include "engine/Log.h"
#include "engine/MusicSource.h"
#include "engine/Scene.h"
#include "engine/UI.h"
#include "game/board/MinionsManager.h"
#include "game/board/UIManager.h"
#include "game/config/SimpleVersion.h"
#include "game/scene/SceneWidgets.h"
#include "game/scene/ShopWidgets.h"
#include "game/shell/CustomNotifications.h"
#include "game/shell/Feedback.h"
#include "game/shell/GDPRManager.h"
#include "game/shell/QuitBackButton.h"
#include "game/shell/RateMe.h"
#include "game/shell/RateMeBoxSpawner.h"
#include "game/shell/Settings.h"
#include "game/shell/ShellLinks.h"
#include "game/shell/TutorialManager.h"
#include "game/shell/WhatsNew.h"

namespace mf {
namespace {

using json = nlohmann::json;
using namespace shopui;

const Color kWhite = Color::Hex(0xffffff);
const Color kBox = Color::Hex(0x2f3b52);
const Color kGreen = Color::Hex(0x27ae60);
const Color kGrey = Color::Hex(0x7f8c8d);
const Color kBlue = Color::Hex(0x2980b9);

// A missing key is silent, while a wrong type or a text longer than 512 bytes is logged; in these
// cases `out` is not written. The contains check must stay in front, because operator[] on a const
// JSON object needs the key to exist.
void ReadText(const json& j, const char* key, std::string& out) {
    if (!j.contains(key)) return;
    if (j[key].is_string() && j[key].get<std::string>().size() <= 512)
        out = j[key].get<std::string>();
    else
        Log::Write("shell content: \"", key, "\" is malformed; it is left unset");
}

// A full-screen panel: a backdrop that takes every tap and a box in the middle.
GameObject* MakePanel(Scene& scene, GameObject& canvas, const char* name, Vec2 boxSize, Vec2 boxAt,
                      GameObject*& box) {
    // The caller gets the panel to show, hide and register, and `box` to put its widgets in. Both
    // images take touches, so a tap between two buttons goes no further than the box.
    GameObject* panel = MakeStretched(scene, name, &canvas);
    AddImage(panel, Color::Hex(0x000000, 0.75f), true);
    box = Make(scene, "Box", panel, {0.5f, 0.5f}, boxAt, boxSize);
    AddImage(box, kBox, true);
    // Hidden from the start; the callers go on filling the box while it is inactive.
    panel->SetActive(false);
    return panel;
}

// `at` is measured from the middle of the parent. The text is localized here, so callers pass the
// plain English words, unlike with Text below. `action` is the name the callback is bound under.
// The returned button is for callers that need its object or label afterwards.
Button* MakeButton(Scene& scene, GameObject* parent, const char* name, Vec2 at, Vec2 size, Color colour,
                   const char* action, std::function<void()> onClick, std::string_view text,
                   float fontSize = 32) {
    GameObject* o = Make(scene, name, parent, {0.5f, 0.5f}, at, size);
    AddImage(o, colour, true);
    auto* button = o->AddComponent<Button>();
    button->Bind(action, std::move(onClick));
    AddChildLabel(scene, o, Localized(scene, text), fontSize, kWhite)->bold = true;
    return button;
}

// Shows `text` exactly as given, so the caller localizes it first where that is wanted. The label
// comes out white and regular; bold, colour and alignment are set on the returned pointer.
Label* Text(Scene& scene, GameObject* parent, const char* name, Vec2 at, Vec2 size, std::string_view text,
            float fontSize) {
    return AddLabel(Make(scene, name, parent, {0.5f, 0.5f}, at, size), text, fontSize, kWhite);
}

// Creates three components, Settings, Feedback and WhatsNew, because their buttons share the one
// settings box. The news panel is a separate panel on the canvas, made after the settings panel so
// that it lies over it.
void BuildSettings(Scene& scene, GameObject& canvas, const ShellContent& content) {
    GameObject* managers = scene.FindByName("Managers");
    GameObject* host = managers ? managers : &scene.Root();
    auto* settings = scene.CreateObject("Settings", host)->AddComponent<Settings>();
    // The music source is found by object name. If there is no "Music" object, the field is left
    // as it was.
    if (GameObject* music = scene.FindByName("Music")) settings->music = music->GetComponent<MusicSource>();
    // The toggles show green while on and grey while off.
    settings->onSprite = ButtonSprite(scene, "ToggleOn", 0x27ae60, 150, 70);
    settings->offSprite = ButtonSprite(scene, "ToggleOff", 0x7f8c8d, 150, 70);

    // The gear at the right end of the top bar, part of the bar.
    GameObject* bar = scene.FindByPath("Canvas/TopBar");
    // Falls back to the canvas when the top bar has not been built, so the gear then sits at the
    // middle of the screen's right edge.
    GameObject* open = Make(scene, "SettingsButton", bar ? bar : &canvas, {1, 0.5f}, {-46, 0}, {72, 72});
    AddImage(open, Color::Hex(0x34495e), true);
    open->AddComponent<Button>()->Bind("Settings.OnClick_OpenPanel",
                                       [settings] { settings->OnClick_OpenPanel(); });
    AddChildLabel(scene, open, "\u2699", 40, kWhite);
    // A guided player meets the settings at the hand-over (in the simple version as one of its
    // groups).
    if (SimpleVersion* simple = SimpleVersion::Instance) simple->settings = open;
    // The gear is only registered here; nothing in this function hides it.
    if (TutorialManager* tutorial = TutorialManager::Instance) tutorial->HiddenUntilHandOver.push_back(open);

    GameObject* box = nullptr;
    GameObject* panel = MakePanel(scene, canvas, "SettingsPanel", {600, 900}, {0, 60}, box);
    settings->panel = panel;
    Text(scene, box, "Title", {0, 390}, {540, 70}, Localized(scene, "SETTINGS"), 48)->bold = true;
    // One row of the table describes a whole toggle: its texts, the Settings method it calls, and
    // the address of the Settings field that receives its image. A new toggle needs a new row and
    // room below it.
    struct Row {
        const char* name;
        const char* label;
        const char* action;
        void (Settings::*click)();
        Image** image;
    };
    const Row rows[] = {
        {"Music", "Music", "Settings.OnClick_Music", &Settings::OnClick_Music, &settings->musicImage},
        {"Sound", "Sound", "Settings.OnClick_Sound", &Settings::OnClick_Sound, &settings->soundImage},
        {"Notifications", "Notifications", "Settings.OnClick_Notification", &Settings::OnClick_Notification,
         &settings->notificationsImage}};
    // The rows come out at 290, 190 and 90, and the first button row below is at -40. A fourth
    // toggle would land at -10 and overlap those buttons.
    float y = 290;
    for (const Row& r : rows) {
        Text(scene, box, r.name, {-110, y}, {320, 60}, Localized(scene, r.label), 34)->align =
            Label::Align::Left;
        // The toggle is drawn with the "on" face whatever the saved choice is; the image stored in
        // Settings lets that component change it.
        GameObject* toggle =
            Make(scene, std::string(r.name) + "Toggle", box, {0.5f, 0.5f}, {190, y}, {150, 70});
        *r.image = AddImage(toggle, kWhite, true, settings->onSprite);
        // `rows` is gone when this function returns, so the method pointer is copied out and
        // captured by value. Capturing `r` by reference would leave the button with a dangling
        // reference.
        auto click = r.click;
        toggle->AddComponent<Button>()->Bind(r.action, [settings, click] { (settings->*click)(); });
        y -= 100;
    }
    // Feedback has no panel of its own: the component only gets its data here and is driven by the
    // next three buttons.
    auto* feedback = scene.CreateObject("Feedback", host)->AddComponent<Feedback>();
    feedback->contactUrl = content.contactUrl;
    feedback->publisherName = content.publisherName;
    feedback->supportEmail = content.supportEmail;
    feedback->version = content.version;
    MakeButton(
        scene, box, "FeedbackButton", {-140, -40}, {250, 80}, kBlue, "Feedback.OpenFeedbackPage",
        [feedback] { feedback->OpenFeedbackPage(); }, "Feedback", 28);
    MakeButton(
        scene, box, "MailButton", {140, -40}, {250, 80}, kBlue, "Feedback.SendEmail",
        [feedback] { feedback->SendEmail(); }, "Contact us", 28);
    MakeButton(
        scene, box, "MoreGamesButton", {-140, -140}, {250, 80}, kBlue, "Feedback.OnClick_MoreGames",
        [feedback] { feedback->OnClick_MoreGames(); }, "More games", 28);
    // The manager is looked up when the button is tapped, not now, because BuildConsent runs after
    // this function and the GDPRManager it creates does not exist yet.
    MakeButton(
        scene, box, "PrivacyButton", {140, -140}, {250, 80}, kBlue, "GDPRManager.OnClick_LinkToRules",
        [] {
            if (GDPRManager::Instance) GDPRManager::Instance->OnClick_LinkToRules();
        },
        "Privacy Policy", 28);

    auto* whatsNew = scene.CreateObject("WhatsNew", host)->AddComponent<Features::WhatsNew::WhatsNew>();
    whatsNew->version = content.version;
    // MakeButton returns the Button component, while this field wants the object that carries it,
    // hence the address of gameObject().
    whatsNew->button = &MakeButton(
                            scene, box, "WhatsNewButton", {0, -240}, {320, 80}, kBlue,
                            "Features.WhatsNew.WhatsNew.OnClick_OpenPanel",
                            [whatsNew] { whatsNew->OnClick_OpenPanel(); }, "What's new", 28)
                            ->gameObject();
    // Only the button is hidden, so its place in the settings box stays empty until something
    // shows it through `whatsNew->button`.
    whatsNew->button->SetActive(false);
    MakeButton(
        scene, box, "CloseButton", {0, -360}, {300, 90}, kGrey, "Settings.OnClick_ClosePanel",
        [settings] { settings->OnClick_ClosePanel(); }, "Close");
    // The back action and the Close button call the same method, so closing has a single path. The
    // same pairing is used for the news panel below.
    if (UIManager* ui = UIManager::Instance)
        ui->AddPanel(panel, [settings] { settings->OnClick_ClosePanel(); });

    GameObject* newsBox = nullptr;
    GameObject* news = MakePanel(scene, canvas, "WhatsNewPanel", {560, 500}, {0, 60}, newsBox);
    Text(scene, newsBox, "Title", {0, 180}, {500, 70}, Localized(scene, "What's new"), 44)->bold = true;
    Text(scene, newsBox, "Version", {0, 60}, {500, 120}, "mergeforge " + content.version, 30);
    MakeButton(
        scene, newsBox, "CloseButton", {0, -170}, {260, 80}, kGrey,
        "Features.WhatsNew.WhatsNew.OnClick_ClosePanel", [whatsNew] { whatsNew->OnClick_ClosePanel(); },
        "Close");
    whatsNew->panel = news;
    if (UIManager* ui = UIManager::Instance)
        ui->AddPanel(news, [whatsNew] { whatsNew->OnClick_ClosePanel(); });
}

// Title, description and confirmation are made with empty texts and stored in the manager, so the
// wording has to come from there and not from this builder.
void BuildConsent(Scene& scene, GameObject& canvas, const ShellContent& content) {
    GameObject* managers = scene.FindByName("Managers");
    auto* gdpr =
        scene.CreateObject("GDPRManager", managers ? managers : &scene.Root())->AddComponent<GDPRManager>();
    gdpr->privacyPolicyUrl = content.privacyPolicyUrl;
    GameObject* box = nullptr;
    // The box stands clear of the banner strip at the bottom.
    GameObject* panel = MakePanel(scene, canvas, "GDPRPanel", {640, 900}, {0, 80}, box);
    gdpr->panel = panel;
    gdpr->titleText = Text(scene, box, "Title", {0, 370}, {580, 110}, "", 38);
    gdpr->titleText->bold = true;
    gdpr->descriptionText = Text(scene, box, "Description", {0, 120}, {580, 360}, "", 26);
    // An alpha of 0 makes the button look like a plain text link, while its full 560 x 70 area
    // still takes taps.
    Button* link = MakeButton(
        scene, box, "LinkButton", {0, -110}, {560, 70}, Color::Hex(0x000000, 0),
        "GDPRManager.OnClick_LinkToRules", [gdpr] { gdpr->OnClick_LinkToRules(); }, "", 28);
    // MakeButton does not return its label, so it is fetched by the child name "Text". If
    // AddChildLabel gave the child another name, this lookup would break.
    gdpr->linkText = link->gameObject().Find("Text")->GetComponent<Label>();
    gdpr->linkText->color = Color::Hex(0x5dade2);
    gdpr->confirmText = Text(scene, box, "Confirm", {0, -220}, {580, 110}, "", 24);
    MakeButton(
        scene, box, "OkButton", {0, -360}, {300, 100}, kGreen, "GDPRManager.OnClick_OK",
        [gdpr] { gdpr->OnClick_OK(); }, "OK", 40);
    // No back action: the game waits for OK (closing it another way would leave the game stopped).
    if (UIManager* ui = UIManager::Instance) ui->allPanels.push_back(panel);
    // Must stay the last step: by now the panel, the four labels and the policy link are set, so
    // Init can rely on them.
    gdpr->Init();
}

// Two components share the work: RateMe owns the panel with the question, and RateMeBoxSpawner
// makes the box whose tap it receives itself. They are not linked to each other here.
void BuildRate(Scene& scene, GameObject& canvas, const ShellContent& content) {
    GameObject* managers = scene.FindByName("Managers");
    GameObject* host = managers ? managers : &scene.Root();
    auto* rate = scene.CreateObject("RateMe", host)->AddComponent<RateMe>();
    rate->storeAppId = content.storeAppId;
    auto* spawner = scene.CreateObject("RateMeBoxSpawner", host)->AddComponent<RateMeBoxSpawner>();
    // The roster gets the spawner so that it can reach it; without a MinionsManager the spawner
    // exists but is not connected to the roster.
    if (MinionsManager* roster = MinionsManager::Instance) roster->rateMeBoxSpawner = spawner;
    // Called once for each box wanted, with the object it should fill. The function is stored in
    // the spawner it captures, so that pointer lives as long as the function does; the scene is
    // held by reference and must outlive both.
    spawner->boxTemplate = [&scene, spawner](GameObject* parent) {
        GameObject* box = MakeStretched(scene, "RateMeBox", parent);
        AddImage(box, Color::Hex(0xf1c40f), true);
        AddChildLabel(scene, box, "\u2605", 64, kWhite);
        box->AddComponent<Button>()->Bind("RateMeBoxSpawner.OnBoxTapped",
                                          [spawner] { spawner->OnBoxTapped(); });
        // The clip sets the scale to 0.7 and lets a tween bring it back to 1, with OutBack running
        // slightly past full size before it settles. The clip length and the tween length are both
        // 0.3 and should be changed together.
        box->AddComponent<Animator>()->AddClip("Bounce", 0.3f, [](GameObject& o) {
            o.rect.scale = {0.7f, 0.7f};
            o.scene().tweens().Scale(&o, {1, 1}, 0.3f).SetEase(Ease::OutBack);
        });
        return box;
    };

    GameObject* box = nullptr;
    GameObject* panel = MakePanel(scene, canvas, "RateMePanel", {600, 560}, {0, 60}, box);
    rate->panel = panel;
    // The two parts fill the same box and overlap, so only one may be active at a time. The panel
    // opens on this one, and the "YES!" button leads to RateMe's method for the second.
    GameObject* love = MakeStretched(scene, "LovePart", box);
    Text(scene, love, "Question", {0, 150}, {540, 120}, Localized(scene, "Do you love the game?"), 40)->bold =
        true;
    MakeButton(
        scene, love, "LoveButton", {0, -10}, {320, 100}, kGreen, "RateMe.OnClick_ShowRatePanel",
        [rate] { rate->OnClick_ShowRatePanel(); }, "YES!");
    MakeButton(
        scene, love, "NotReallyButton", {0, -150}, {320, 80}, kGrey, "RateMe.OnClick_HideLovePanel",
        [rate] { rate->OnClick_HideLovePanel(); }, "Not really", 28);
    rate->lovePart = love;
    GameObject* ask = MakeStretched(scene, "RatePart", box);
    Text(scene, ask, "Question", {0, 180}, {540, 100}, Localized(scene, "Please rate us!"), 40)->bold = true;
    Text(scene, ask, "Stars", {0, 90}, {540, 70}, "\u2605\u2605\u2605\u2605\u2605", 54)->color =
        Color::Hex(0xf1c40f);
    MakeButton(
        scene, ask, "RateButton", {0, -30}, {320, 90}, kGreen, "RateMe.OnClick_Rate",
        [rate] { rate->OnClick_Rate(); }, "RATE");
    MakeButton(
        scene, ask, "LaterButton", {-130, -170}, {220, 70}, kGrey, "RateMe.OnClick_Later",
        [rate] { rate->OnClick_Later(); }, "Later", 26);
    MakeButton(
        scene, ask, "NeverButton", {130, -170}, {220, 70}, kGrey, "RateMe.OnClick_Never",
        [rate] { rate->OnClick_Never(); }, "Never", 26);
    // Hidden separately from the panel: otherwise both questions would show on top of each other
    // when the panel opens.
    ask->SetActive(false);
    rate->ratePart = ask;
    // Back counts as "Later" on either part, so leaving the panel that way is never taken for a
    // "Never" answer.
    if (UIManager* ui = UIManager::Instance) ui->AddPanel(panel, [rate] { rate->OnClick_Later(); });
}

// The prompt's component has one method for each answer, and the buttons do nothing but call them.
void BuildQuitPrompt(Scene& scene, GameObject& canvas) {
    GameObject* managers = scene.FindByName("Managers");
    auto* quit = scene.CreateObject("QuitBackButton", managers ? managers : &scene.Root())
                     ->AddComponent<Features::QuitBackButton>();
    GameObject* box = nullptr;
    GameObject* panel = MakePanel(scene, canvas, "QuitPanel", {560, 420}, {0, 60}, box);
    // Adds a small pop from 0.9 to full size. The clip is only defined here; it must be played by
    // name, "Open", when the panel is shown. It scales the whole panel, backdrop included.
    panel->AddComponent<Animator>()->AddClip("Open", 0.25f, [](GameObject& o) {
        o.rect.scale = {0.9f, 0.9f};
        o.scene().tweens().Scale(&o, {1, 1}, 0.25f).SetEase(Ease::OutBack);
    });
    Text(scene, box, "Question", {0, 110}, {500, 120}, Localized(scene, "Do you want to quit?"), 40)->bold =
        true;
    MakeButton(
        scene, box, "QuitButton", {-130, -100}, {220, 90}, kGrey, "Features.QuitBackButton.OnClick_Quit",
        [quit] { quit->OnClick_Quit(); }, "Quit");
    MakeButton(
        scene, box, "KeepPlayingButton", {130, -100}, {240, 90}, kGreen,
        "Features.QuitBackButton.OnClick_KeepPlaying", [quit] { quit->OnClick_KeepPlaying(); },
        "Keep playing", 28);
    quit->quitPanel = panel;
    // Back on the open prompt means "keep playing", so pressing it repeatedly does not confirm the
    // quit.
    if (UIManager* ui = UIManager::Instance) ui->AddPanel(panel, [quit] { quit->OnClick_KeepPlaying(); });
}

}  // namespace

// A file that cannot be read or parsed gives a ShellContent with its initial values, so the caller
// can build the scene without checking for failure.
ShellContent LoadShellContent(const std::filesystem::path& contentDir) {
    ShellContent c;
    std::filesystem::path file = contentDir / "shell.json";
    std::ifstream in(file);
    if (!in) {
        Log::Write("shell content: ", file.string(), " cannot be read; the shell's links open nothing");
        return c;
    }
    // Parsing with exceptions off: broken JSON comes back as a discarded value, and the next check
    // refuses it together with a valid file whose top level is, say, an array.
    json j = json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        Log::Line("shell content: shell.json is not a JSON object; the shell's links open nothing");
        return c;
    }
    // Each text is read on its own, so one malformed entry leaves the others usable.
    ReadText(j, "privacyPolicyUrl", c.privacyPolicyUrl);
    ReadText(j, "contactUrl", c.contactUrl);
    ReadText(j, "storeAppId", c.storeAppId);
    ReadText(j, "publisherName", c.publisherName);
    ReadText(j, "supportEmail", c.supportEmail);
    ReadText(j, "version", c.version);
    return c;
}

// Call it once the UIManager, tutorial, simple version, roster, music and top bar are there: the
// builders test for each of them and quietly skip the connection if it is missing.
void BuildShellScene(Scene& scene, GameObject& canvas, const ShellContent& content) {
    GameObject* managers = scene.FindByName("Managers");
    GameObject* host = managers ? managers : &scene.Root();
    // Created ahead of the builders, so the component is already in the scene when BuildConsent
    // starts the consent manager at the end.
    scene.CreateObject("ShellLinks", host)->AddComponent<ShellLinks>();
    BuildSettings(scene, canvas, content);
    scene.CreateObject("CustomNotifications", host)->AddComponent<CustomNotifications>();
    BuildRate(scene, canvas, content);
    BuildQuitPrompt(scene, canvas);
    // Last: the consent panel covers everything, the tutorial included.
    BuildConsent(scene, canvas, content);
}

}  // namespace mf
