/*
 * Tests length, pattern and double dots in turn; \z, unlike $, also refuses a trailing newline.
 */
#include "Plugin/PluginIdentifier.h"

#include <QRegularExpression>

bool isSafePluginIdentifier(QStringView identifier) {
    static const QRegularExpression kPattern(QStringLiteral("\\A[A-Za-z0-9][A-Za-z0-9._-]*\\z"));
    return identifier.size() <= kMaxPluginIdentifierLength && kPattern.match(identifier).hasMatch() &&
           !identifier.contains(QStringLiteral(".."));
}
