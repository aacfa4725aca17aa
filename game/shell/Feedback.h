#pragma once
#include <string>

#include "game/board/SingletonBehaviour.h"

namespace mf {

// The settings panel's links: the publisher's contact page, the store's search for the
// publisher's games, and a new mail to the support address with the device's details. The
// addresses come from content/shell.json and are checked before use.
class Feedback : public SingletonBehaviour<Feedback> {
  public:
    static constexpr const char* kSubject = "Vorpin Merge Feedback/Bug";

    std::string contactUrl;
    std::string publisherName;
    std::string supportEmail;
    std::string version;

    void OpenFeedbackPage();
    void OnClick_MoreGames();
    void SendEmail();
    // The mail's body: the system, the coins, the version, the device and its resolution.
    std::string MailBody() const;

    const char* TypeName() const override { return "Feedback"; }
};

// Whether `address` reads as one mail address: a local part and a domain with a dot, 3 to 254
// bytes, no blanks, controls or characters a mail link would read as another field.
bool IsMailAddress(const std::string& address);

}  // namespace mf
