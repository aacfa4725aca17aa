#pragma once
#include <sys/types.h>
#include <string>
#include <string_view>
#include <vector>

namespace mf {

// Hands addresses to the platform: the store page, a new mail message, a web page.
class Shell {
  public:
    virtual ~Shell() = default;
    // Opens url in the platform's handler for it; false when the url is refused or nothing could
    // be started.
    virtual bool OpenUrl(const std::string& url) = 0;
};

// Whether the shell may open url: scheme http, https, mailto or market (any case) and no control
// characters anywhere.
bool IsOpenableUrl(std::string_view url);

// Percent-encodes every byte except letters, digits and "-._~" (a blank becomes %20, never "+").
std::string PercentEncode(std::string_view text);

// A mailto: address for a new message to address with the given subject and body.
std::string MailtoUrl(std::string_view address, std::string_view subject, std::string_view body);

// The platform store's page of the app with this identifier.
std::string StorePageUrl(std::string_view appId);

// The platform store's search for query.
std::string StoreSearchUrl(std::string_view query);

// Opens addresses with xdg-open, started directly (never through a shell) with the url as its one
// argument. Finished children are reaped on later calls and at destruction, without waiting.
class XdgShell final : public Shell {
  public:
    // program is looked up on PATH; tests pass a harmless stand-in.
    explicit XdgShell(std::string program = "xdg-open");
    ~XdgShell() override;
    XdgShell(const XdgShell&) = delete;
    XdgShell& operator=(const XdgShell&) = delete;

    bool OpenUrl(const std::string& url) override;

    // The argument vector that opening url runs.
    static std::vector<std::string> BuildArgv(const std::string& program, const std::string& url);
    // Collects children that have ended, without blocking.
    void Reap();
    // Children started and not yet reaped.
    std::size_t RunningChildren() const { return m_children.size(); }

  private:
    std::string m_program;
    std::vector<pid_t> m_children;
};

// Shell for tests and platforms without one: records the urls it accepts and opens nothing.
class RecordingShell final : public Shell {
  public:
    bool OpenUrl(const std::string& url) override;

    // The urls accepted, oldest first.
    const std::vector<std::string>& Urls() const { return m_urls; }
    // What OpenUrl answers for an accepted url (a device without a browser answers false).
    void SetResult(bool result) { m_result = result; }

  private:
    std::vector<std::string> m_urls;
    bool m_result = true;
};

}  // namespace mf
