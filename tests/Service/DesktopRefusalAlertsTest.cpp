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

}  // namespace
