#pragma once
// A plugin identifier names the plugin's folder and files, so only plain names
// are accepted: a letter or digit, then letters, digits, ".", "_" or "-", and no "..".
#include <QStringView>

bool isSafePluginIdentifier(QStringView identifier);
