#pragma once
// The product's web site: the About pane's links, the help page, Get Plugins
// and the application's update feed.
// Its address is the setting "productSite"; only an https address with a host is
// used, so an edited setting can never send the browser elsewhere.
#include <QString>
#include <QUrl>
#include <optional>

#include "Util/UserDefaults.h"

namespace ProductSite {

inline constexpr const char* kSettingKey = "productSite";
inline constexpr const char* kDefaultAddress = "https://tavo.app";

// The home page; none when the setting holds no https address.
std::optional<QUrl> home(const UserDefaults& settings);
// A page below the home page, `path` starting with "/" ("/link/github").
std::optional<QUrl> page(const QString& path, const UserDefaults& settings);

}  // namespace ProductSite
