#pragma once
// Orders the version texts of the application's update feed: dot-separated
// parts compared as whole numbers ("1.9" < "1.10"), missing parts counting as
// zero ("1.2" == "1.2.0"). A part's text after its digits marks a pre-release,
// older than the plain number ("2.0b1" < "2.0") and ordered as text otherwise.
#include <QString>

// Negative, zero or positive as `a` is older than, equal to or newer than `b`.
int compareAppcastVersions(const QString& a, const QString& b);
