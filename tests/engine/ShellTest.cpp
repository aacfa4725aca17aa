/*
 * Checks how URLs are built, filtered and handed to an outside program. IsOpenableUrl is the gate:
 * RecordingShell and XdgShell are held to the same answer, so a refused URL is neither recorded
 * nor started. The log is shared through static calls, so the tests that read its buffer clear it
 * first. XdgShell is given "true" or a name that does not exist, so opening a URL here starts no
 * browser.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/Log.h"
#include "engine/Shell.h"

using namespace std::chrono_literals;

namespace {

TEST(Shell, OnlyWebMailAndStoreUrlsWithoutControlCharactersMayBeOpened) {
    struct Case {
        std::string url;
        bool openable;
    };
    // The case with a zero byte passes its length: 21 characters up to the last slash, the zero
    // and the x make 23. Without the length the string would end at the zero and become an
    // openable URL.
    const Case cases[] = {
        {"https://example.test/contact", true},
        {"http://example.test/privacy", true},
        {"HTTPS://EXAMPLE.TEST/", true},
        {"mailto:support@example.test?subject=Hi", true},
        {"market://details?id=com.example.game", true},
        {"https://example.test/a b;$(reboot)", true},  // harmless: it is one argument, not shell text
        {"file:///etc/passwd", false},
        {"ftp://example.test/", false},
        {"javascript:alert(1)", false},
        {"intent://scan/#Intent;end", false},
        {"--help", false},
        {"example.test/no-scheme", false},
        {"", false},
        {"https://example.test/\n--new-window", false},
        {"https://example.test/\r", false},
        {"https://example.test/\t", false},
        {std::string("https://example.test/\0x", 23), false},
        {"https://example.test/\x7f", false},
    };
    mf::Log::SetEcho(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(mf::IsOpenableUrl(c.url), c.openable);
        mf::RecordingShell recording;
        EXPECT_EQ(recording.OpenUrl(c.url), c.openable);
        EXPECT_EQ(recording.Urls().size(), c.openable ? 1u : 0u);
        mf::XdgShell xdg("true");
        if (!c.openable) {
            mf::Log::Clear();
            EXPECT_FALSE(xdg.OpenUrl(c.url));
            EXPECT_EQ(xdg.RunningChildren(), 0u);
            ASSERT_EQ(mf::Log::Buffered().size(), 1u);
            // The refused URL may hold a line break; written raw, it would split one log entry
            // into two.
            EXPECT_EQ(mf::Log::Buffered()[0].find_first_of("\r\n"), std::string::npos);
        }
    }
    mf::Log::SetEcho(true);
}

TEST(Shell, MailtoEncodesSubjectAndBodySoTheyStayOneField) {
    // A bare & in the body would start another field, so it must arrive as %26.
    EXPECT_EQ(
        mf::MailtoUrl("support@example.test", "Merge Feedback/Bug", "\n\nSystem info:Linux\nCoins:1 & 2+3"),
        "mailto:support@example.test?subject=Merge%20Feedback%2FBug"
        "&body=%0A%0ASystem%20info%3ALinux%0ACoins%3A1%20%26%202%2B3");
    EXPECT_EQ(mf::MailtoUrl("odd?name@example.test", "", ""),
              "mailto:odd%3Fname@example.test?subject=&body=");
    // Encoding turns the line breaks into %0D and %0A, so the result passes the control character
    // check.
    EXPECT_TRUE(mf::IsOpenableUrl(mf::MailtoUrl("a@b.test", "x\ny", "\r\n")));
}

TEST(Shell, StoreUrlsNameTheAppAndTheQuery) {
    EXPECT_EQ(mf::StorePageUrl("com.example.merge"), "market://details?id=com.example.merge");
    EXPECT_EQ(mf::StoreSearchUrl("pub:Example Games"), "market://search?q=pub%3AExample%20Games");
}

TEST(XdgShell, UrlIsPassedAsOneArgumentAsItStands) {
    const std::string url = "https://example.test/?a=1&b=\"2\";rm -rf ~ $(id)";
    EXPECT_EQ(mf::XdgShell::BuildArgv("xdg-open", url), (std::vector<std::string>{"xdg-open", url}));
}

TEST(XdgShell, StartedOpenerIsReapedWithoutWaiting) {
    // "true" stands in for xdg-open: it is started the same way and ends at once.
    mf::XdgShell shell("true");
    EXPECT_TRUE(shell.OpenUrl("https://example.test/"));
    EXPECT_TRUE(shell.OpenUrl("market://details?id=x"));
    // At most 500 rounds of 10 ms, about 5 seconds, so a child that hangs fails the test instead
    // of blocking it.
    for (int i = 0; i < 500 && shell.RunningChildren() > 0; ++i) {
        std::this_thread::sleep_for(10ms);
        shell.Reap();
    }
    EXPECT_EQ(shell.RunningChildren(), 0u);
}

TEST(XdgShell, MissingOpenerIsLoggedAndReportsFailure) {
    mf::Log::SetEcho(false);
    mf::Log::Clear();
    mf::XdgShell shell("mergeforge-no-such-opener");
    EXPECT_FALSE(shell.OpenUrl("https://example.test/"));
    EXPECT_EQ(shell.RunningChildren(), 0u);
    ASSERT_EQ(mf::Log::Buffered().size(), 1u);
    EXPECT_NE(mf::Log::Buffered()[0].find("mergeforge-no-such-opener"), std::string::npos);
    mf::Log::SetEcho(true);
}

}  // namespace
