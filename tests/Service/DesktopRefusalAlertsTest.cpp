#include "Service/DesktopRefusalAlerts.h"

#include <gtest/gtest.h>

#include <QList>

namespace {

// The user is told what was not opened, once per alert: while one is up, more
// refusals (a plugin opening links in a loop) put up no other.
TEST(DesktopRefusalAlerts, NamesWhatWasNotOpenedOneAlertAtATime) {
    QList<AlertRequest> shown;
    DesktopRefusalAlerts alerts([&](AlertRequest request) { shown.append(std::move(request)); });

    alerts.refused(QStringLiteral("/home/user/plugins/weather"));
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].title, QStringLiteral("Could not open /home/user/plugins/weather"));
    EXPECT_FALSE(shown[0].content.isEmpty());
    EXPECT_EQ(shown[0].confirmTitle, QStringLiteral("OK"));
    EXPECT_FALSE(shown[0].cancelTitle.has_value());

    for (int refusal = 0; refusal < 50; ++refusal)
        alerts.refused(QStringLiteral("https://example.org/%1").arg(refusal));
    EXPECT_EQ(shown.size(), 1) << "the first alert is still up";

    // Answered or dismissed, the alert lets its actions go.
    shown.clear();
    alerts.refused(QStringLiteral("mailto:team@example.org"));
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].title, QStringLiteral("Could not open mailto:team@example.org"));
    const QString withMarker = QStringLiteral("/tmp/%1 %2");
    shown.clear();
    alerts.refused(withMarker);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].title, QStringLiteral("Could not open ") + withMarker) << "a name is shown as it is";
}

// A long link or path is named by its start and end (host, file name) around "…",
// so that the alert's title stays a line or two; a short one is named whole.
TEST(DesktopRefusalAlerts, NamesALongLinkByItsStartAndEnd) {
    const QString longQuery =
        QStringLiteral("https://example.org/") + QString(3000, u'a') + QStringLiteral("/end.html");
    const QString emoji = QStringLiteral("\U0001F600");
    const QString emojiAtTheCut = QString(59, u'p') + emoji + QString(3000, u'q') + emoji + QString(58, u'r');
    const struct {
        const char* what;
        QString shown;
        QString named;
    } cases[] = {
        {"at the bound", QString(120, u'x'), QString(120, u'x')},
        {"3,000 characters", longQuery, longQuery.left(60) + QStringLiteral("\u2026") + longQuery.right(59)},
        {"a surrogate pair at each cut", emojiAtTheCut,
         QString(59, u'p') + QStringLiteral("\u2026") + QString(58, u'r')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QList<AlertRequest> shown;
        DesktopRefusalAlerts alerts([&](AlertRequest request) { shown.append(std::move(request)); });
        alerts.refused(c.shown);
        ASSERT_EQ(shown.size(), 1);
        EXPECT_TRUE(shown[0].title == QStringLiteral("Could not open ") + c.named) << shown[0].title.toStdString();
    }
}

}  // namespace
