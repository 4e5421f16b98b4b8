/*
 * Checks how LanguageService picks a Latin keyboard layout for search and later returns to the one
 * used before. Each table row sets up a fake layout list, plays a sequence of steps and compares
 * the indexes the service asked to lock. Separate tests cover a layout that vanishes between
 * switch and restore, and the language code taken from the default locale.
 */
#include <gtest/gtest.h>

#include <QLocale>

#include "Service/LanguageService.h"
#include "Util/PreferKey.h"
#include "support/FakeKeyboardLayouts.h"

namespace {

const KeyboardLayout kRussian{QStringLiteral("Russian"), false};
const KeyboardLayout kUkrainian{QStringLiteral("Ukrainian"), false};
const KeyboardLayout kEnglish{QStringLiteral("English (US)"), true};
const KeyboardLayout kGerman{QStringLiteral("German"), true};

enum class Step { switchOn, restore, settingOff };

struct Case {
    const char* name;
    std::vector<KeyboardLayout> layouts;
    // Index into layouts of the active one; nullopt stands for a layout that cannot be determined.
    std::optional<qsizetype> locked;
    bool setting;
    std::vector<Step> steps;
    // Every lock request in order, including one for a layout that is already active.
    std::vector<qsizetype> expectedLocks;
};

class LanguageServiceTest : public ::testing::TestWithParam<Case> {
  protected:
    void TearDown() override {
        // The standard defaults are shared by the whole process, so the setting must not carry
        // over to the next test.
        EXPECT_TRUE(setPrefer(UserDefaults::standard(), PreferKey::forceEngOnSearch, QVariant()));
    }
};

}  // namespace

TEST_P(LanguageServiceTest, SwitchesToTheFirstLatinLayoutAndBack) {
    const Case& c = GetParam();
    auto owned = std::make_unique<FakeKeyboardLayouts>();
    // The service takes ownership below; this reference stays usable as long as the service lives.
    FakeKeyboardLayouts& layouts = *owned;
    layouts.configured = c.layouts;
    layouts.locked = c.locked;
    EXPECT_TRUE(setPrefer(UserDefaults::standard(), PreferKey::forceEngOnSearch, c.setting));
    LanguageService service(std::move(owned), UserDefaults::standard());
    for (const Step step : c.steps) {
        switch (step) {
            case Step::switchOn: service.switchInputSourceForSearch(); break;
            case Step::restore: service.restoreInputSource(); break;
            case Step::settingOff:
                EXPECT_TRUE(setPrefer(UserDefaults::standard(), PreferKey::forceEngOnSearch, false));
                break;
        }
    }
    EXPECT_EQ(layouts.lockRequests, c.expectedLocks);
}

using enum Step;
// Indexes refer to the row's own layouts. With Russian at 0 and English at 1, two switches lock 1
// twice but keep 0 remembered; the first restore locks 0 and the second finds nothing, giving {1,
// 1, 0}. The setting guards only the switch: once something is remembered, restore works even with
// it off.
INSTANTIATE_TEST_SUITE_P(
    States, LanguageServiceTest,
    ::testing::Values(
        Case{"SettingOffChangesNothing", {kRussian, kEnglish}, 0, false, {switchOn, restore}, {}},
        Case{"NonLatinIsRestored", {kRussian, kEnglish, kGerman}, 0, true, {switchOn, restore}, {1, 0}},
        Case{"AlreadyLatinIsReselected", {kRussian, kEnglish}, 1, true, {switchOn, restore}, {1, 1}},
        Case{"LaterLatinLayoutIsRestored", {kRussian, kGerman, kEnglish}, 2, true, {switchOn, restore}, {1, 2}},
        Case{"TwoSwitchesOneRestoreReturnsToTheFirst",
             {kRussian, kEnglish},
             0,
             true,
             {switchOn, switchOn, restore, restore},
             {1, 1, 0}},
        Case{"RestoreWithoutSwitchDoesNothing", {kRussian, kEnglish}, 0, true, {restore}, {}},
        Case{"SettingTurnedOffStillRestores",
             {kRussian, kEnglish},
             0,
             true,
             {switchOn, settingOff, switchOn, restore},
             {1, 0}},
        Case{"NoLatinLayoutSelectsNothingButRemembers", {kRussian, kUkrainian}, 1, true, {switchOn, restore}, {1}},
        Case{"UnknownLockedLayoutRemembersNothing", {kRussian, kEnglish}, std::nullopt, true, {switchOn, restore}, {1}},
        Case{"NoLayoutsAtAll", {}, std::nullopt, true, {switchOn, restore}, {}}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(LanguageService, RemovedLayoutIsForgottenAtRestore) {
    auto owned = std::make_unique<FakeKeyboardLayouts>();
    FakeKeyboardLayouts& layouts = *owned;
    layouts.configured = {kRussian, kEnglish};
    layouts.locked = 0;
    EXPECT_TRUE(setPrefer(UserDefaults::standard(), PreferKey::forceEngOnSearch, true));
    LanguageService service(std::move(owned), UserDefaults::standard());
    service.switchInputSourceForSearch();
    // Russian, remembered from index 0, is gone. Index 0 is now English, so a restore by bare
    // index would lock the wrong layout.
    layouts.configured = {kEnglish};
    service.restoreInputSource();
    // Russian returns, yet the second restore must request nothing because the first already
    // dropped the memory.
    layouts.configured = {kRussian, kEnglish};
    service.restoreInputSource();
    EXPECT_EQ(layouts.lockRequests, std::vector<qsizetype>{1}) << "the memory went with the first restore";
    EXPECT_TRUE(setPrefer(UserDefaults::standard(), PreferKey::forceEngOnSearch, QVariant()));
}

TEST(LanguageService, LanguageCodeIsTheLocaleNameBeforeTheFirstUnderscore) {
    // Copies the current default locale, which is process-wide and has to be put back at the end.
    const QLocale saved;
    QLocale::setDefault(QLocale(QStringLiteral("zh_Hans_CN")));
    EXPECT_EQ(LanguageService::currentLanguageCode(), QStringLiteral("zh"));
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    EXPECT_EQ(LanguageService(std::make_unique<FakeKeyboardLayouts>(), UserDefaults::standard()).langCode,
              QStringLiteral("en"));
    QLocale::setDefault(saved);
}
