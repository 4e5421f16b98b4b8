#pragma once
// Plugin versions are compared as people read them: runs of digits by their
// numeric value ("1.10" after "1.9"), other characters by their code, left to
// right; a version that is the beginning of another orders first.
#include <QString>

// Negative, zero or positive as `a` orders before, with or after `b`.
int comparePluginVersions(const QString& a, const QString& b);

// True only when `remote` orders strictly after `installed`; an empty remote never does.
inline bool isNewerPluginVersion(const QString& remote, const QString& installed) {
    return comparePluginVersions(remote, installed) > 0;
}
