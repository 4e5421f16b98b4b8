#pragma once
// The desktop's light or dark appearance: the settings portal's colour-scheme
// preference, followed as it changes, else the lightness of the palette.
// The portal is asked only when it already runs (asking would start one and
// stall the launch), and waited for at most 500 ms.
#include <QDBusVariant>
#include <QObject>
#include <QPalette>
#include <QVariant>
#include <optional>

class AppearanceMonitor : public QObject {
    Q_OBJECT
  public:
    // Reads the portal's current preference once; needs the application object.
    AppearanceMonitor();

    bool isDark() const;

  signals:
    // The desktop reported a change; the text describes the report for the log.
    void changed(const QString& description);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private slots:
    void portalSettingChanged(const QString& group, const QString& key, const QDBusVariant& value);

  private:
    std::optional<bool> portalPrefersDark_;
};

// The portal's colour-scheme value (1 prefer dark, 2 prefer light), unwrapped from the
// variants the portal nests it in; nothing for "no preference" or anything unexpected.
std::optional<bool> prefersDarkFromColorScheme(const QVariant& value);

// A palette whose window colour is darker than mid-grey is a dark appearance.
bool isDarkPalette(const QPalette& palette);
