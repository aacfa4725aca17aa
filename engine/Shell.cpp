/*
 * Builds mailto and market addresses and passes accepted urls to an external opener program. The
 * builders percent-encode caller text through one helper, so that text cannot add separators of
 * its own. Both OpenUrl versions check IsOpenableUrl before anything else; a refusal is logged and
 * leaves no trace in their lists. XdgShell then spawns the opener and keeps its pid until Reap
 * collects it, while RecordingShell just stores the url.
 */
#include "engine/Shell.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cctype>
#include <cerrno>
#include <cstring>

#include "engine/HttpClient.h"
#include "engine/Log.h"

extern char** environ;

namespace mf {
namespace {
// Lower case is required here, since the scheme is lowered before the comparison.
constexpr const char* kOpenableSchemes[] = {"http", "https", "mailto", "market"};

bool Unreserved(unsigned char c) {
    return std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~';
}

// Bytes found in keep pass through unescaped. Others become two hex digits, high half first: a
// blank (0x20) gives "%20", and a two-byte UTF-8 letter gives two escapes.
void AppendEncoded(std::string& out, std::string_view text, std::string_view keep = {}) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (unsigned char c : text) {
        if (Unreserved(c) || keep.find(static_cast<char>(c)) != std::string_view::npos) {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 0xf]);
        }
    }
}
}  // namespace

bool IsOpenableUrl(std::string_view url) {
    for (unsigned char c : url) {
        if (c < 0x20 || c == 0x7f) return false;
    }
    const std::size_t colon = url.find(':');
    if (colon == std::string_view::npos) return false;
    std::string scheme;
    for (char c : url.substr(0, colon))
        scheme.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    for (const char* allowed : kOpenableSchemes) {
        if (scheme == allowed) return true;
    }
    return false;
}

std::string PercentEncode(std::string_view text) {
    std::string out;
    AppendEncoded(out, text);
    return out;
}

std::string MailtoUrl(std::string_view address, std::string_view subject, std::string_view body) {
    std::string out = "mailto:";
    AppendEncoded(out, address, "@");
    out.append("?subject=");
    AppendEncoded(out, subject);
    out.append("&body=");
    AppendEncoded(out, body);
    return out;
}

std::string StorePageUrl(std::string_view appId) {
    return "market://details?id=" + PercentEncode(appId);
}

std::string StoreSearchUrl(std::string_view query) {
    return "market://search?q=" + PercentEncode(query);
}

XdgShell::XdgShell(std::string program) : m_program(std::move(program)) {}

XdgShell::~XdgShell() {
    // A browser started in the foreground may outlive us; what is left is adopted by init.
    Reap();
}

std::vector<std::string> XdgShell::BuildArgv(const std::string& program, const std::string& url) {
    return {program, url};
}

bool XdgShell::OpenUrl(const std::string& url) {
    Reap();
    if (!IsOpenableUrl(url)) {
        Log::Write("Shell: refused to open ", UrlForLog(url));
        return false;
    }
    // argv holds pointers into these strings, so args must stay alive and unchanged until the
    // spawn returns.
    std::vector<std::string> args = BuildArgv(m_program, url);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    // The opener's output must not mix into ours: the headless driver speaks on standard output.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    // posix_spawnp returns the error number itself, hence strerror(error) and not errno. Success
    // means the opener started, not that it managed to show the url.
    const int error = posix_spawnp(&pid, m_program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        Log::Write("Shell: could not start ", m_program, ": ", std::strerror(error));
        return false;
    }
    m_children.push_back(pid);
    return true;
}

void XdgShell::Reap() {
    std::erase_if(m_children, [](pid_t pid) {
        int status = 0;
        // With WNOHANG, 0 means the child is still running, so its pid stays listed for a later
        // call.
        const pid_t r = waitpid(pid, &status, WNOHANG);
        // ECHILD: someone else reaped it already, nothing left to wait for.
        return r == pid || (r < 0 && errno == ECHILD);
    });
}

bool RecordingShell::OpenUrl(const std::string& url) {
    if (!IsOpenableUrl(url)) {
        Log::Write("Shell: refused to open ", UrlForLog(url));
        return false;
    }
    // Recorded even when m_result is false, so a simulated failure still shows which url was asked
    // for.
    m_urls.push_back(url);
    return m_result;
}

}  // namespace mf
