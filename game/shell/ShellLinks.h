#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "game/board/SingletonBehaviour.h"

namespace mf {

// Opens the shell's links (web pages, a new mail, the platform store) for every feature, and keeps
// what was asked, for the scripting protocol. A store link on a device without an app store (the
// desktop) is recorded and logged, never reported as opened; a web or mail link goes to the
// platform's opener; a link that is refused or fails to open is logged and answers false.
class ShellLinks : public SingletonBehaviour<ShellLinks> {
  public:
    struct Asked {
        std::string url;
        bool opened = false;
    };
    // At most this many asked links are kept (the oldest go).
    static constexpr std::size_t kKept = 64;

    // True only when the link was handed to the platform and it took it.
    bool Open(std::string_view url);
    const std::vector<Asked>& AskedLinks() const { return asked_; }

    const char* TypeName() const override { return "ShellLinks"; }

  private:
    std::vector<Asked> asked_;
};

// Whether `url` is an https address of at most 512 bytes without blanks or control characters (the
// form every address of content/shell.json must have).
bool IsWebAddress(std::string_view url);

}  // namespace mf
