/*
 * Checks how a desktop entry is read and how its command line becomes an argument list. Fixture
 * files go through the parser with a list of locale keys, which picks the translated name. The
 * resulting entry then feeds execArguments(), which splits the command, resolves quotes and field
 * codes, and gives no value when no usable command results.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "Util/AppSearch/DesktopEntry.h"
#include "Util/AppSearch/DesktopExec.h"

namespace {
const QString kSystem = TAVO_TEST_FIXTURES "/appsearch/system/applications/";

// An entry that the parser rejects and a file that cannot be opened both come back empty.
std::optional<DesktopEntry> fixtureEntry(const QString& name, const QStringList& localeKeys = {}) {
    QFile file(kSystem + name + ".desktop");
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    return parseDesktopEntry(QString::fromUtf8(file.readAll()), name, file.fileName(), localeKeys);
}
}  // namespace

TEST(DesktopEntry, LocaleKeysGoFromMostToLeastSpecific) {
    // The encoding is dropped and the modifier kept: "de_CH.UTF-8@euro" is tried as language,
    // country and modifier first, then with one part fewer at a time, down to "de". The C locale
    // and an empty one give no keys.
    const struct {
        QString locale;
        QStringList keys;
    } cases[] = {
        {"de_CH.UTF-8@euro", {"de_CH@euro", "de_CH", "de@euro", "de"}},
        {"de_DE", {"de_DE", "de"}},
        {"sr@latin", {"sr@latin", "sr"}},
        {"fr", {"fr"}},
        {"C", {}},
        {"", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(desktopLocaleKeys(c.locale), c.keys) << c.locale.toStdString();
}

TEST(DesktopEntry, OnlyShownApplicationsWithACommandAreRead) {
    const struct {
        QString file;
        QStringList localeKeys;
        std::optional<QString> name;
    } cases[] = {
        {"org.example.Calendar", {}, "Calendar"},
        {"org.example.Calendar", {"de_CH", "de"}, "Kalender CH"},
        {"org.example.Calendar", {"de_AT", "de"}, "Kalender"},
        {"org.example.Hostile", {}, "Hostile"},  // a later group's Name does not count
        {"org.example.Nameless", {}, ""},
        {"org.example.Hidden", {}, std::nullopt},
        {"org.example.Background", {}, std::nullopt},
        {"org.example.NoExec", {}, std::nullopt},
        {"org.example.Link", {}, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto entry = fixtureEntry(c.file, c.localeKeys);
        // An entry without a name is still an entry and yields "", which differs from no value for
        // an entry that is not listed.
        EXPECT_EQ(entry ? std::optional(entry->name) : std::nullopt, c.name) << c.file.toStdString();
    }
    EXPECT_TRUE(fixtureEntry("org.example.NetworkPanel")->isSettingsPanel());
    EXPECT_FALSE(fixtureEntry("org.example.Calendar")->isSettingsPanel());

    // After the C++ escapes the file text is A\sB\\C. The parser turns \s into a space and the
    // double backslash into one.
    const auto escaped =
        parseDesktopEntry(u"[Desktop Entry]\nType=Application\nName=A\\sB\\\\C\nExec=x\n", "id", "p", {});
    EXPECT_EQ(escaped->name, "A B\\C");
}

// Shell syntax in a command line is never interpreted: it reaches the program as literal arguments.
TEST(DesktopEntry, HostileCommandLineBecomesLiteralArguments) {
    const auto entry = fixtureEntry("org.example.Hostile");
    ASSERT_TRUE(entry);
    // Even ; and `reboot` arrive as plain arguments. "a b" stays whole, while the icon becomes two
    // arguments, the option and its value.
    EXPECT_EQ(execArguments(*entry),
              QStringList({"tool", ";", "rm", "-rf", "~", "`reboot`", "$(id)", "a b", "quoted \"$HOME\" `x`",
                           "--name=Hostile", "%done", "--icon", "hostile-icon"}));
}

TEST(DesktopEntry, CommandLineQuotingAndFieldCodes) {
    // No files are passed, so %U vanishes and --file=%f shrinks to "--file=", while %k becomes the
    // entry's path. An unclosed quote, or a program name that is missing or empty, gives no value.
    const struct {
        QString exec;
        std::optional<QStringList> arguments;
    } cases[] = {
        {"app %U", QStringList{"app"}},
        {"app --file=%f -x", QStringList{"app", "--file=", "-x"}},
        {"\"/opt/My App/bin/app\" --new-window", QStringList{"/opt/My App/bin/app", "--new-window"}},
        {"app \"back\\\\slash\"", QStringList{"app", "back\\slash"}},
        {"app  \t two", QStringList{"app", "two"}},
        {"app %k", QStringList{"app", "/apps/x.desktop"}},
        {"app %i", QStringList{"app"}},  // no icon: no icon arguments
        {"app \"unclosed", std::nullopt},
        {"%U", std::nullopt},
        {"\"\" arg", std::nullopt},
    };
    for (const auto& c : cases) {
        DesktopEntry entry;
        entry.exec = c.exec;
        entry.path = "/apps/x.desktop";
        EXPECT_EQ(execArguments(entry), c.arguments) << c.exec.toStdString();
    }
}
