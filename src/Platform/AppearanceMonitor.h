#pragma once
// The desktop's light or dark appearance: the settings portal's colour-scheme
// preference, followed as it changes. Without a preference (none stated, or no
// portal) the desktop's own theme decides: dark when its XSETTINGS theme name is
// a dark one ("Adwaita-dark"), else light. The application's own palette never
// counts, as the application darkens it itself. At creation the portal is asked
// only when it already runs (asking would start one and stall the launch), and
// waited for at most 500 ms; a portal that starts later is asked then, without
// waiting, and followed from then on.
#include <QDBusConnection>
#include <QDBusVariant>
#include <QObject>
#include <QVariant>
#include <memory>
#include <optional>

#include "Platform/X11Connection.h"

class XSettingsWatch;

class AppearanceMonitor : public QObject {
    Q_OBJECT
  public:
    // Reads the portal's preference on `bus` and the XSETTINGS on `x11` (none off X11)
    // once and follows both; needs the application object.
    explicit AppearanceMonitor(QDBusConnection bus = QDBusConnection::sessionBus(),
                               xcb_connection_t* x11 = applicationX11Connection());
    ~AppearanceMonitor() override;

    bool isDark() const;

  signals:
    // The desktop reported a change; the text describes the report for the log.
    void changed(const QString& description);

  private slots:
    void portalSettingChanged(const QString& group, const QString& key, const QDBusVariant& value);

  private:
    // Reads the preference of a portal that came onto the bus, with `method`, then Read
    // where a portal before version 2 does not know ReadOne.
    void readStartedPortal(const QString& method);
    bool desktopThemeIsDark() const;
    void xsettingsChanged();

    QDBusConnection bus_;
    std::optional<bool> portalPrefersDark_;
    std::unique_ptr<XSettingsWatch> xsettings_;
    bool themeWasDark_ = false;
};

// The portal's colour-scheme value (1 prefer dark, 2 prefer light), unwrapped from the
// variants the portal nests it in; nothing for "no preference" or anything unexpected.
std::optional<bool> prefersDarkFromColorScheme(const QVariant& value);

// A theme named dark in any case ("Adwaita-dark", "Arc-Dark") is a dark one.
bool isDarkThemeName(const QString& name);
