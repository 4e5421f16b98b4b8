/*
 * Turns the text of a desktop entry into a DesktopEntry in two stages. desktopEntryGroup()
 * collects the raw key and value pairs of one group, then parseDesktopEntry() rejects what is not
 * to be shown and copies out the rest. Name, Icon, Exec and Path are unescaped as they are read
 * out, while categories are split as they stand. Localized values are looked up in the order of
 * the caller's locale keys, which desktopLocaleKeys() produces.
 */
#include "Util/AppSearch/DesktopEntry.h"

#include <QHash>

namespace {
// The escapes of string values: \s \n \t \r and \\.
QString unescaped(QStringView value) {
    QString result;
    result.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        // A backslash at the very end has nothing to escape and is kept.
        if (value[i] != u'\\' || i + 1 == value.size()) {
            result.append(value[i]);
            continue;
        }
        // Consuming both characters keeps an escaped backslash from starting another escape: two
        // backslashes and an s give one backslash and an s, not a space.
        const QChar next = value[++i];
        switch (next.unicode()) {
            case 's': result.append(u' '); break;
            case 'n': result.append(u'\n'); break;
            case 't': result.append(u'\t'); break;
            case 'r': result.append(u'\r'); break;
            case '\\': result.append(u'\\'); break;
            default: result.append(u'\\').append(next);  // kept for the command line's own quoting
        }
    }
    return result;
}

QHash<QString, QString> desktopEntryGroup(QStringView content) {
    QHash<QString, QString> values;
    bool inGroup = false;
    for (QStringView line : content.split(u'\n')) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(u'#')) continue;
        if (line.startsWith(u'[')) {
            // Any other header ends the group, so a Name or Exec under [Desktop Action new] is not
            // taken for the application's own.
            inGroup = line == u"[Desktop Entry]";
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        // Drops lines without "=" and lines with nothing before it.
        if (!inGroup || equals <= 0) continue;
        const QString key = line.first(equals).trimmed().toString();
        // The first occurrence of a key counts.
        if (!values.contains(key)) values.insert(key, line.sliced(equals + 1).trimmed().toString());
    }
    return values;
}

QString localizedValue(const QHash<QString, QString>& group, const QString& key, const QStringList& localeKeys) {
    for (const QString& locale : localeKeys) {
        // Tries keys such as Name[de_DE]. A localized value that is present but empty still wins
        // over the plain key.
        const auto found = group.constFind(key + u'[' + locale + u']');
        if (found != group.constEnd()) return unescaped(*found);
    }
    return unescaped(group.value(key));
}
}  // namespace

QStringList desktopLocaleKeys(QStringView localeName) {
    QStringView rest = localeName;
    QStringView modifier;
    // The modifier is cut off first because it stands after the encoding: de_DE.UTF-8@euro gives
    // @euro, the cut at the dot leaves de_DE, and the part before the underscore is de.
    if (const qsizetype at = rest.indexOf(u'@'); at >= 0) {
        modifier = rest.sliced(at);
        rest = rest.first(at);
    }
    if (const qsizetype dot = rest.indexOf(u'.'); dot >= 0) rest = rest.first(dot);
    const QStringView language = rest.first(rest.indexOf(u'_') >= 0 ? rest.indexOf(u'_') : rest.size());
    // With no keys, localizedValue() goes straight to the plain key.
    if (language.isEmpty() || language == u"C" || language == u"POSIX") return {};

    QStringList keys;
    auto add = [&keys](QString key) {
        // Without a country the full name equals the language, so sr@latin would add each key
        // twice; this leaves sr@latin, sr.
        if (!keys.contains(key)) keys.append(key);
    };
    if (!modifier.isEmpty()) add(rest.toString() + modifier.toString());
    add(rest.toString());
    if (!modifier.isEmpty()) add(language.toString() + modifier.toString());
    add(language.toString());
    return keys;
}

std::optional<DesktopEntry> parseDesktopEntry(QStringView content, const QString& id, const QString& path,
                                              const QStringList& localeKeys) {
    const auto group = desktopEntryGroup(content);
    if (group.value("Type") != u"Application") return std::nullopt;
    if (group.value("Hidden") == u"true" || group.value("NoDisplay") == u"true") return std::nullopt;
    DesktopEntry entry;
    entry.exec = unescaped(group.value("Exec"));
    // Tested after unescaping, so a command made only of escaped blanks counts as empty too.
    if (entry.exec.trimmed().isEmpty()) return std::nullopt;
    entry.id = id;
    entry.path = path;
    entry.name = localizedValue(group, "Name", localeKeys);
    entry.icon = localizedValue(group, "Icon", localeKeys);
    entry.workingDirectory = unescaped(group.value("Path"));
    entry.categories = group.value("Categories").split(u';', Qt::SkipEmptyParts);
    return entry;
}
