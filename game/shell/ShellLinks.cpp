/*
 * Vets a link, hands it to the platform's opener and records the outcome: refused, unopened and
 * opened links alike reach the history at the end of Open.
 */
#include "game/shell/ShellLinks.h"

#include <cctype>

#include "engine/Log.h"
#include "engine/Services.h"
#include "engine/Shell.h"

namespace mf {

bool IsWebAddress(std::string_view url) {
    // The scheme alone is 8 bytes, so at least one more must follow.
    if (url.size() > 512 || url.size() <= 8 || url.substr(0, 8) != "https://") return false;
    // As unsigned char, bytes from 0x80 up pass, where a signed char would be negative and fail
    // the test.
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return false;
    return true;
}

bool ShellLinks::Open(std::string_view url) {
    std::string link(url);
    bool opened = false;
    if (!IsOpenableUrl(link)) {
        Log::Line("links: a link with a scheme the shell does not open, or control characters, is refused");
    } else if (link.rfind("market:", 0) == 0) {
        Log::Write("links: no app store on this device; ", link, " is not opened");
    } else if (Shell* shell = services().shell; !shell) {
        Log::Line("links: no shell on this device; the link is not opened");
    } else if (!(opened = shell->OpenUrl(link))) {
        Log::Write("links: ", link.substr(0, link.find(':')), " link could not be opened");
    }
    if (asked_.size() >= kKept) asked_.erase(asked_.begin());
    asked_.push_back({std::move(link), opened});
    return opened;
}

}  // namespace mf
