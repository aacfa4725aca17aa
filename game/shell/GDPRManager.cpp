/*
 * Asks for privacy consent at start-up, in one of five languages, and sets the time scale to 0
 * while the question is open. Init looks for a stored answer first, then lets ShouldAskConsent
 * judge the pre-agreement and the device's region, and ShowPanel fills the labels and shows the
 * panel. OnClick_OK ends what ShowPanel began: it stores the answer, hides the panel, sets the
 * time scale to 1 and gives the tutorial its Next back. The panel and label pointers have to be
 * wired before Init runs, and a label left null is simply skipped.
 */
#include "game/shell/GDPRManager.h"

#include <algorithm>

#include "engine/Device.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/UI.h"
#include "game/shell/ShellLinks.h"
#include "game/shell/TutorialManager.h"

namespace mf {
namespace {

// TextsFor picks a set by its position here (0 EN, 1 DE, 2 FR, 3 IT, 4 ES), so a set that moves
// needs its index changed there too. The views point at string literals, which live as long as the
// program.
constexpr std::array<GDPRLanguage, 5> kLanguages{{
    {"EN", "Important Policy Updates",
     "We have updated our privacy policy and terms of service to be in compliance with EU\u2019s General "
     "Data "
     "Protection Regulation (GDPR). By continuing, you accept the Terms of Service below and attest to being "
     "16 years of age or older.",
     "Privacy Policy and terms", "By clicking OK, you confirm that you acknowledge and accept this policy."},
    {"DE", "Wichtige Aktualisierungen der Richtlinien",
     "Wir haben unsere Datenschutzrichtlinien und Nutzungsbedingungen aktualisiert, damit sie der "
     "EU-Datenschutz-Grundverordnung (DSGVO) entsprechen. Wenn du weitermachst, akzeptierst du die "
     "nachstehenden Nutzungsbedingungen und best\u00e4tigst, mindestens 16 Jahre alt zu sein.",
     "Datenschutzrichtlinien und Gesch\u00e4ftsbedingungen",
     "Durch das Anklicken von OK best\u00e4tigen Sie, dass Sie diese Richtlinien anerkennen und "
     "akzeptieren."},
    {"FR", "Importante mise \u00e0 jour de la politique de confidentialit\u00e9",
     "Nous avons mis \u00e0 jour notre politique de confidentialit\u00e9 et nos conditions de service pour "
     "\u00eatre en conformit\u00e9 avec le r\u00e8glement g\u00e9n\u00e9ral sur la protection des "
     "donn\u00e9es de "
     "l'UE (GDPR). En continuant, vous acceptez les conditions d'utilisation ci-dessous et attestez "
     "\u00eatre "
     "\u00e2g\u00e9 de 16 ans ou plus.",
     "Politique de confidentialit\u00e9 et conditions",
     "En cliquant OK, vous reconnaissez avoir pris connaissance et accepter sans r\u00e9serve cette "
     "politique "
     "de confidentialit\u00e9"},
    {"IT", "Aggiornamenti importanti della Policy",
     "Abbiamo aggiornato la nostra policy sulla privacy e le nostre condizioni, in conformit\u00e0 con il "
     "Regolamento generale sulla protezione dei dati (GDPR). Continuando accetti i Termini del servizio qui "
     "di "
     "seguito e confermi di avere almeno 16 anni.",
     "Informativa sulla privacy e termini",
     "Cliccando su OK, confermi di aver preso visione e accettato la nostra policy."},
    {"ES", "Importantes actualizaciones de nuestra pol\u00edtica",
     "Hemos actualizado nuestra pol\u00edtica y nuestras condiciones de servicio, para asegurar el "
     "cumplimiento de las leyes de protecci\u00f3n de datos (RGPD). Si continuas, aceptas los siguientes "
     "T\u00e9rminos de Servicio y aseguras tener m\u00e1s de 16 a\u00f1os.",
     "Pol\u00edtica de privacidad y condiciones de servicio", "Al hacer clic en OK aceptas las condiciones."},
}};

}  // namespace

// Compared as whole, case-sensitive strings, so "de" would not match. The United Kingdom is listed
// under both UK and GB.
const std::array<std::string_view, 30> GDPRManager::gdpr_zones{
    "AT", "BE", "BG", "CH", "CY", "CZ", "DE", "DK", "EE", "ES", "FI", "FR", "GR", "HR", "HU",
    "IE", "IT", "LT", "LU", "LV", "MT", "NL", "PL", "PT", "RO", "SE", "SI", "SK", "UK", "GB"};

// The first pair that matches by language or by region wins, so the order of the pairs matters:
// language "fr" with region "DE" stops at the German pair and gets German texts. With language
// "en" and region "IT" the region alone selects Italian. When nothing matches, the English set is
// used.
const GDPRLanguage& GDPRManager::TextsFor(std::string_view language, std::string_view region) {
    struct Pick {
        std::string_view language;
        std::size_t set;
    };
    for (Pick p : {Pick{"de", 1}, Pick{"fr", 2}, Pick{"it", 3}, Pick{"es", 4}}) {
        // Subtracting 32 turns a lowercase ASCII letter into its capital: 'd' is 100 and becomes
        // 68, 'D'. The braces build a string of these two characters, where parentheses would be
        // read as a count and a fill character.
        std::string upper{static_cast<char>(p.language[0] - 32), static_cast<char>(p.language[1] - 32)};
        if (language == p.language || region.find(upper) != std::string_view::npos) return kLanguages[p.set];
    }
    return kLanguages[0];
}

void GDPRManager::Init() {
    const KeyValueStore* store = services().store;
    // The presence of the key counts, not its value. Without a store the answer can't be known,
    // and the decision falls to ShouldAskConsent.
    if (store && store->HasKey(kAgreedKey)) {
        if (panel) panel->SetActive(false);
        return;
    }
    if (ShouldAskConsent()) {
        ShowPanel();
    } else if (panel) {
        panel->SetActive(false);
    }
}

// Looks only at the pre-agreement and the region; the answer given on this panel is checked by
// Init before the call. Without device information the region is empty, matches no zone, and
// nothing is asked.
bool GDPRManager::ShouldAskConsent() const {
    const KeyValueStore* store = services().store;
    if (store && store->GetInt(kPreAgreedKey, 0) == 1) return false;
    const DeviceInfo* device = services().device;
    std::string_view region = device ? std::string_view(device->region) : std::string_view();
    return std::find(gdpr_zones.begin(), gdpr_zones.end(), region) != gdpr_zones.end();
}

void GDPRManager::ShowPanel() {
    // The tutorial's Next waits under the panel: hidden now, shown again at OK.
    if (TutorialManager* tutorial = TutorialManager::Instance; tutorial && tutorial->NextButton) {
        GameObject* next = &tutorial->NextButton->gameObject();
        // Only a Next that was showing is hidden and remembered, so OK can't reveal one the
        // tutorial had already hidden.
        if (next->activeSelf()) {
            next->SetActive(false);
            hiddenNext_ = next;
        }
    }
    const DeviceInfo* device = services().device;
    const GDPRLanguage& texts = TextsFor(device ? std::string_view(device->language) : "",
                                         device ? std::string_view(device->region) : "");
    // Keeping a view is enough, because the code is a literal of the static table.
    code_ = texts.code;
    if (titleText) titleText->SetText(texts.Title);
    if (descriptionText) descriptionText->SetText(texts.Description);
    if (linkText) linkText->SetText(texts.LinkDescription);
    if (confirmText) confirmText->SetText(texts.Confirm);
    if (panel) panel->SetActive(true);
    scene().time().timeScale = 0;
}

void GDPRManager::OnClick_OK() {
    // Shown() is true only with a panel set, so the panel can be used unchecked below. It also
    // makes a second click, after the panel has closed, do nothing.
    if (!Shown()) return;
    if (KeyValueStore* store = services().store) store->SetInt(kAgreedKey, 1);
    panel->SetActive(false);
    scene().time().timeScale = 1;
    // The remembered pointer is compared with the tutorial's current Next and followed only when
    // the two are equal, as the old button may be gone by now.
    if (hiddenNext_) {
        // The Next this panel hid, if the tutorial still has it: another step's Next is its own.
        if (TutorialManager* tutorial = TutorialManager::Instance;
            tutorial && tutorial->NextButton && &tutorial->NextButton->gameObject() == hiddenNext_)
            hiddenNext_->SetActive(true);
        hiddenNext_ = nullptr;
    }
}

void GDPRManager::OnClick_LinkToRules() {
    if (!IsWebAddress(privacyPolicyUrl)) {
        Log::Line("consent: no valid privacy-policy address is set; the link opens nothing");
        return;
    }
    if (ShellLinks::Instance) ShellLinks::Instance->Open(privacyPolicyUrl);
}

// A panel that is active itself but lies under an inactive parent counts as not shown.
bool GDPRManager::Shown() const {
    return panel && panel->activeInHierarchy();
}

}  // namespace mf
