#pragma once
// The Get Plugins buttons of the preference panes: the product's web site, opened
// with a usage event that names the pane it came from.
#include <QString>
#include <QUrl>
#include <functional>

class UserDefaults;

// The site `settings` names; opens nothing when the setting holds no usable address.
void openGetPlugins(const QString& from, const UserDefaults& settings, const std::function<void(const QUrl&)>& openUrl);
