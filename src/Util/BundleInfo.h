#pragma once
// What the running application and system are, for logs, debug information,
// feedback mail, script modules and the upgrade step.
#include <QMap>
#include <QString>

// Version, build number and name fixed when the application was built.
QString appShortVersion();
QString appBuildNumber();
QString appName();
QString appBundleIdentifier();
// " v" + short version + " (" + build number + ")", the leading space included.
QString appVersionString();
QString appVersionString(const QString& shortVersion, const QString& buildNumber);

// One line naming the distribution, its version and the running kernel, e.g.
// "User Platform: Debian GNU/Linux 12 build (6.1.0-13-amd64)". Empty when the
// os-release file is missing or unreadable or lacks VERSION_ID, or the kernel
// release is unknown.
QString systemVersionString();
QString systemVersionString(const QString& osReleasePath, const QString& kernelRelease);

// Facts for debug information and scripts: "bundleID", "appName", "shortVersion",
// "buildNumber", "versionString", "systemVersion" and "stage".
QMap<QString, QString> appInfoDictionary();
