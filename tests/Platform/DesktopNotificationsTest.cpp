#include <gtest/gtest.h>

#include "Platform/DesktopNotifications.h"

TEST(DesktopNotifications, PluginTextCannotInjectMarkup) {
    const QString text = QStringLiteral("<a href=\"file:///etc\">x</a> & <b>");
    EXPECT_EQ(notificationBody(text, true),
              QStringLiteral("&lt;a href=&quot;file:///etc&quot;&gt;x&lt;/a&gt; &amp; &lt;b&gt;"));
    // A server that shows bodies as plain text gets them unchanged.
    EXPECT_EQ(notificationBody(text, false), text);
}
