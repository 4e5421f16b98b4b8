#pragma once
// The desktop's XSETTINGS: the settings a desktop's settings daemon (Xfce's
// xfsettingsd, MATE's and Cinnamon's) publishes to every X client as a property
// of its manager window. Read from that window and followed as the manager
// rewrites them, goes, or is replaced. Main thread, on the application's X
// connection, whose events reach the native event filter.
#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QMap>
#include <QObject>
#include <QVariant>
#include <optional>

// The settings in the manager's property bytes: strings as QString, integers as
// int; colours are passed over. Nothing for bytes that are cut short or of an
// unknown kind: the property is another program's.
std::optional<QMap<QString, QVariant>> parseXSettings(const QByteArray& data);

class XSettingsWatch : public QObject, private QAbstractNativeEventFilter {
    Q_OBJECT
  public:
    // Reads the settings of the first screen's manager, when one runs. The connection
    // must be the application's and outlive the watch.
    explicit XSettingsWatch(xcb_connection_t* connection);
    ~XSettingsWatch() override;

    // A string setting such as "Net/ThemeName"; nothing while it is unset or no manager runs.
    std::optional<QString> string(const QString& name) const;

  signals:
    // The settings were read again: rewritten, or their manager went or came.
    void changed();

  private:
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;
    // Finds the selection's owner and follows its property and its end.
    void findManager();
    void readSettings();
    void selectEvents(xcb_window_t window, uint32_t added);

    xcb_connection_t* connection_;
    xcb_window_t root_;
    xcb_atom_t selection_;
    xcb_atom_t settingsAtom_;
    xcb_atom_t managerAtom_;
    xcb_window_t manager_ = XCB_WINDOW_NONE;
    QMap<QString, QVariant> settings_;
};
