#pragma once
// The status item on desktops whose panel collects no status-notifier items:
// the classic tray icon. It shows the image and the tooltip only; a title or
// label has nowhere to go, so callers that need the text draw it into the image.
#include <QSystemTrayIcon>

#include "Platform/StatusItemHost.h"

class StatusItemTrayIcon : public StatusItemHost {
    Q_OBJECT
  public:
    explicit StatusItemTrayIcon(QObject* parent = nullptr);

    // The tray draws the picture at the size it shows it, when it shows it.
    void setPicture(StatusItemPicture picture) override;
    void setTitle(const QString&) override {}
    void setLabel(const QString&) override {}
    void setToolTip(const QString& title, const QString& description) override;
    void setVisible(bool visible) override;
    bool isVisible() const override;
    // The tray reports the secondary click; the owner opens the menu there.
    void setMenu(MenuSource) override {}

  private:
    void onActivated(QSystemTrayIcon::ActivationReason reason);

    QSystemTrayIcon icon_;
};
