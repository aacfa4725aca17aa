/*
 * Turns the configured contact page, publisher name and support address into links and hands them
 * to ShellLinks. Each value is tested first, and one that fails is logged and opens nothing;
 * without a ShellLinks instance the call ends silently. The mail body is built at the moment of
 * sending, so it carries the coins held then.
 */
#include "game/shell/Feedback.h"

#include "engine/Device.h"
#include "engine/Log.h"
#include "engine/Shell.h"
#include "game/board/GameManager.h"
#include "game/core/Utilities.h"
#include "game/shell/ShellLinks.h"

namespace mf {

bool IsMailAddress(const std::string& address) {
    if (address.size() < 3 || address.size() > 254) return false;
    std::size_t at = address.find('@');
    if (at == std::string::npos || at == 0 || address.find('@', at + 1) != std::string::npos) return false;
    std::size_t dot = address.find('.', at);
    if (dot == std::string::npos || dot == at + 1 || dot + 1 >= address.size()) return false;
    // The bytes are read as unsigned so that those above 0x7f don't turn negative and fall under
    // the 0x20 test.
    for (unsigned char c : address)
        if (c <= 0x20 || c == 0x7f || c == '?' || c == '&' || c == '#' || c == '%' || c == '/' || c == ':')
            return false;
    return true;
}

void Feedback::OpenFeedbackPage() {
    if (!IsWebAddress(contactUrl)) {
        Log::Line("feedback: no valid contact page address is set; nothing is opened");
        return;
    }
    if (ShellLinks::Instance) ShellLinks::Instance->Open(contactUrl);
}

void Feedback::OnClick_MoreGames() {
    if (publisherName.empty() || publisherName.size() > 64) {
        Log::Line("feedback: no publisher name is set; the store search is not opened");
        return;
    }
    if (ShellLinks::Instance) ShellLinks::Instance->Open(StoreSearchUrl(publisherName));
}

std::string Feedback::MailBody() const {
    const DeviceInfo* device = services().device;
    // Without a game manager the mail reports 0 coins; without a device, the model and resolution
    // labels stay with nothing after them.
    double coins = GameManager::Instance ? GameManager::Instance->TotalCoins : 0;
    std::string body = "\n\n\n\n\nSystem info:";
    body += "Linux";
    body += "\nCurrent Coins:";
    body += Utilities::NiceCurrencyFormat(coins, 2);
    body += "\nApp version:";
    body += version;
    body += "\nDevice:";
    body += device ? device->model : std::string();
    body += "\nDevice resulution:";
    if (device) body += std::to_string(device->screenWidth) + " x " + std::to_string(device->screenHeight);
    return body;
}

void Feedback::SendEmail() {
    if (!IsMailAddress(supportEmail)) {
        Log::Line("feedback: no valid support address is set; no mail is started");
        return;
    }
    // Subject and body are percent-encoded whole (a blank is %20), so device text can never add a
    // field to the link.
    if (ShellLinks::Instance) ShellLinks::Instance->Open(MailtoUrl(supportEmail, kSubject, MailBody()));
}

}  // namespace mf
