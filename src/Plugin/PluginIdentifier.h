#pragma once
// A plugin identifier names the plugin's folder and files, so only plain names
// are accepted: a letter or digit, then letters, digits, ".", "_" or "-", and no "..",
// at most kMaxPluginIdentifierLength characters.
#include <QStringView>

// A file name holds 255 bytes, and the longest name made from an identifier adds 7
// characters to it (a file saved in place: "<identifier>.XXXXXX" while it is written).
inline constexpr qsizetype kMaxPluginIdentifierLength = 255 - 7;

bool isSafePluginIdentifier(QStringView identifier);
