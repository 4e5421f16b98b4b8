#include <gtest/gtest.h>

#include <QString>

// The test programs install the compiled texts just as the application does.
TEST(Localization, KeysResolveToEnglishTexts) {
    EXPECT_EQ(qtTrId("Alert-OK"), QString("OK"));
    EXPECT_EQ(qtTrId("Menu-PluginsNeedUpdateAll").arg(3), QString("Update 3 Plugins"));
}
