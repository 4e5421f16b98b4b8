/*
 * Checks the feedback mail from its text to its launch: the device lines, the mailto link that
 * carries them, and the handover to the desktop. The first two tests call the pure builders, and
 * the others run the whole command with settings from the shared UserDefaults. In most of those a
 * stub xdg-open takes the link and reports a chosen exit status. The outcome comes back through a
 * callback, and failures also show in the log.
 */
#include <gtest/gtest.h>

#include <QTest>
#include <QUrlQuery>

#include "App/FeedbackMail.h"
#include "Util/PreferKey.h"
#include "support/LogCapture.h"
#include "support/SentEvents.h"
#include "support/StubXdgOpen.h"

namespace {

// Runs a mail command and waits for its outcome.
std::optional<bool> outcomeOf(const std::function<void(const std::function<void(bool)>&)>& command) {
    // This stays empty if the command does not answer within five seconds, and an empty value
    // equals neither true nor false, so the comparing test fails.
    std::optional<bool> opened;
    command([&opened](bool result) { opened = result; });
    (void)QTest::qWaitFor([&opened] { return opened.has_value(); }, 5000);
    return opened;
}

QString queryValue(const QUrl& link, const QString& key) {
    return QUrlQuery(link).queryItemValue(key, QUrl::FullyDecoded);
}

}  // namespace

TEST(FeedbackMail, DeviceInfoLines) {
    // Sizes are printed with one decimal, so 2880 becomes 2880.0 and 1366.5 stays as it is. A
    // missing model or size reads Unknown, while an empty version is left blank, which gives the
    // two spaces in "Version:  (1)".
    const DeviceInfo known{QStringLiteral("LENOVO 20XW"), QStringLiteral("14-inch"), QSizeF(2880, 1800)};
    EXPECT_EQ(FeedbackMail::deviceInfoString(known, "1.4", "87"),
              QStringLiteral("\n\n----\nVersion: 1.4 (87)\nModel: LENOVO 20XW\nSize: 14-inch\n"
                             "Resolution: Unknown (2880.0, 1800.0)\n----"));
    EXPECT_EQ(FeedbackMail::deviceInfoString(DeviceInfo{std::nullopt, std::nullopt, QSizeF(1366.5, 768)}, "", "1"),
              QStringLiteral("\n\n----\nVersion:  (1)\nModel: Unknown\nSize: Unknown\n"
                             "Resolution: Unknown (1366.5, 768.0)\n----"));
    EXPECT_TRUE(FeedbackMail::deviceInfoString(DeviceInfo{}, "1", "1").contains("Resolution: Unknown (0.0, 0.0)"))
        << "no screen";
}

TEST(FeedbackMail, LinkCarriesEveryValueIntact) {
    // The body is full of characters with a meaning in links: an unescaped & would end the value,
    // # would start a fragment and % would begin an escape. The + must come back as a plus and not
    // as a space.
    const QString body = QStringLiteral("Line one & more\n# not a fragment\n1+1 = 2 ?x=y; ünïcødé ✓ 100%");
    const std::optional<QUrl> link = FeedbackMail::mailLink("team+tavo@example.org", "Tavo App Feedback", body);
    ASSERT_TRUE(link);
    // The link is written out and parsed again in strict mode, so the checks see what a mail
    // program would receive and not the object that was built.
    const QUrl reread(link->toString(QUrl::FullyEncoded), QUrl::StrictMode);
    EXPECT_EQ(reread.scheme(), QStringLiteral("mailto"));
    EXPECT_EQ(reread.path(), QStringLiteral("team+tavo@example.org"));
    EXPECT_EQ(reread.fragment(), QString());
    EXPECT_EQ(queryValue(reread, "Subject"), QStringLiteral("Tavo App Feedback"));
    EXPECT_EQ(queryValue(reread, "body"), body);
    // Exactly two items shows that the & and = in the body did not split off a third.
    EXPECT_EQ(QUrlQuery(reread).queryItems().size(), 2);
    EXPECT_TRUE(FeedbackMail::mailLink("", "S", "B")) << "no address set: the user fills it in";

    for (const char* address : {"a b@example.org", "a@example.org?cc=x@y", "a@example.org\n", "a\t@b"}) {
        EXPECT_FALSE(FeedbackMail::mailLink(address, "S", "B")) << address;
    }
}

TEST(FeedbackMail, DesktopOpensTheLinkOrTheFailureIsTold) {
    ASSERT_TRUE(setPrefer(UserDefaults::standard(), PreferKey::feedbackMailAddress, "team@example.org"));
    struct Case {
        std::optional<int> exitStatus;
        bool opened;
    };
    // Exit status 0 counts as opened and 3 as a failure. The case without a status must fail as
    // well; it shows as -1 in the trace and is left out of the argument checks.
    for (const Case& c : {Case{0, true}, Case{3, false}, Case{std::nullopt, false}}) {
        SCOPED_TRACE(c.exitStatus.value_or(-1));
        StubXdgOpen xdgOpen(c.exitStatus);
        LogCapture log;
        const qsizetype failures = sentEventCount(QStringLiteral("cantSendFeedbackMail"));
        EXPECT_EQ(outcomeOf([](const auto& done) { FeedbackMail::sendEmail(UserDefaults::standard(), done); }),
                  c.opened);
        EXPECT_EQ(log.errors().contains(QStringLiteral("Can't send feedback email.")), !c.opened);
        // A failed launch adds exactly one event and a successful one adds none.
        EXPECT_EQ(sentEventCount(QStringLiteral("cantSendFeedbackMail")), failures + (c.opened ? 0 : 1));
        if (!c.exitStatus) continue;
        const QStringList arguments = xdgOpen.arguments();
        // The stub records the number of arguments first and then the link, so "1" shows that the
        // link arrived in one piece.
        ASSERT_EQ(arguments.size(), 2);
        EXPECT_EQ(arguments[0], QStringLiteral("1")) << "one argument";
        const QUrl link(arguments[1], QUrl::StrictMode);
        EXPECT_EQ(link.path(), QStringLiteral("team@example.org"));
        EXPECT_TRUE(queryValue(link, "body").startsWith(QStringLiteral("\n\n----\nVersion: ")));
    }
    // The address sits in the standard defaults that other tests share, so it is removed again.
    ASSERT_TRUE(removePrefers(UserDefaults::standard(), {PreferKey::feedbackMailAddress}));
}

TEST(FeedbackMail, ProblemReportFallsBackToTheFeedbackMail) {
    StubXdgOpen xdgOpen(0);
    LogCapture log;
    // The report still counts as opened, because the text mail that replaces it reaches the
    // desktop. It carries the same subject as ordinary feedback.
    EXPECT_EQ(outcomeOf([](const auto& done) { FeedbackMail::bugReport(UserDefaults::standard(), done); }), true);
    EXPECT_TRUE(log.contains(QStringLiteral("Can't send attachement, fall back to text mail.")));
    const QUrl link(xdgOpen.arguments().value(1), QUrl::StrictMode);
    EXPECT_EQ(queryValue(link, "Subject"), QStringLiteral("Tavo App Feedback"));
    EXPECT_FALSE(link.toString().contains(QStringLiteral("attach"))) << "never attaches the log";
}

TEST(FeedbackMail, AddressThatWouldBreakTheLinkIsRefused) {
    ASSERT_TRUE(setPrefer(UserDefaults::standard(), PreferKey::feedbackMailAddress, "x@example.org?bcc=someone@else"));
    LogCapture log;
    const qsizetype failures = sentEventCount(QStringLiteral("cantSendFeedbackMail"));
    // The answer is false, as for a failed launch, but the log tells the two apart: here the
    // message concerns the link itself.
    EXPECT_EQ(outcomeOf([](const auto& done) { FeedbackMail::sendEmail(UserDefaults::standard(), done); }), false);
    EXPECT_TRUE(log.errors().contains(QStringLiteral("Mail link url init failed.")));
    EXPECT_EQ(sentEventCount(QStringLiteral("cantSendFeedbackMail")), failures) << "no event for a bad link";
    ASSERT_TRUE(removePrefers(UserDefaults::standard(), {PreferKey::feedbackMailAddress}));
}
