#pragma once
// The base of every status item of the application. A subclass answers images()
// with what to show; render() installs them on the panel item as template images:
// only their shape counts, drawn in the appearance's colour and ringed by the
// opposite one. The panel's own colour is unknown (a dark application may sit on
// a light panel), so the ring keeps the shape readable on either.
#include <QColor>
#include <QImage>
#include <QList>
#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>

#include "Platform/StatusItemHost.h"

class VxMenuExtraBase : public QObject {
    Q_OBJECT
  public:
    using HostFactory = std::function<std::unique_ptr<StatusItemHost>(const QString& identifier)>;

    // The identifier names the item to the panel, which may remember its place by it.
    // Without a factory the item suited to the desktop is made.
    explicit VxMenuExtraBase(QString identifier, HostFactory factory = {}, QObject* parent = nullptr);
    ~VxMenuExtraBase() override;

    // Shows the panel item, made on the first call only. A positive interval (seconds)
    // (re)starts a timer that renders repeatedly; 0 or less leaves a running timer alone.
    void configDisplay(double interval);
    // Stops the redraw timer.
    void willUnload();
    // The panel item; absent before configDisplay().
    StatusItemHost* vxGetStatusItem() const { return statusItem_.get(); }
    // Installs the subclass's current pictures.
    void render();
    // The shape (alpha) of `image` in the appearance's colour with a ring of the
    // opposite colour around it; a null image stays null.
    static QImage templateImage(const QImage& image);
    // The panel never reports whether the item's menu is open.
    bool isMenuVisible() const { return false; }

  protected:
    // What the item shows now, one square picture at each size offered to the
    // panel; none shows nothing.
    virtual QList<QImage> images() = 0;

  private:
    const QString identifier_;
    HostFactory factory_;
    std::unique_ptr<StatusItemHost> statusItem_;
    QTimer updateTimer_;
};
