#pragma once
// The base of every status item of the application. A subclass answers
// picture() with what to show at one size; render() tells the panel item that
// the picture changed, and the panel item draws it when the panel reads it, as
// a template image: only its shape counts, drawn in the appearance's colour and
// ringed by the opposite one. The panel's own colour is unknown (a dark application may sit on
// a light panel), so the ring keeps the shape readable on either.
#include <QColor>
#include <QImage>
#include <QList>
#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>

#include "Extension/VxColor.h"
#include "Platform/StatusItemHost.h"

class VxMenuExtraBase : public QObject {
    Q_OBJECT
  public:
    using HostFactory = std::function<std::unique_ptr<StatusItemHost>(const QString& identifier)>;

    // The identifier names the item to the panel, which may remember its place by it.
    // The picture is drawn for the appearance `appearance` tells when the panel reads it.
    // Without a factory the item suited to the desktop is made.
    VxMenuExtraBase(QString identifier, std::function<Appearance()> appearance, HostFactory factory = {},
                    QObject* parent = nullptr);
    ~VxMenuExtraBase() override;

    // Shows the panel item on the first call only, made unless madeStatusItem() made it,
    // and drawn first: a panel may read an item's picture once, when it registers.
    // A positive interval (seconds) (re)starts a timer that renders repeatedly; 0 or
    // less leaves a running timer alone.
    void configDisplay(double interval);
    // Stops the redraw timer.
    void willUnload();
    // The panel item; absent until it is made.
    StatusItemHost* vxGetStatusItem() const { return statusItem_.get(); }
    // The subclass's picture changed: the panel item draws it anew when next read.
    void render();
    // The shape (alpha) of `image` in the appearance's colour with a ring of the
    // opposite colour around it; a null image stays null.
    static QImage templateImage(const QImage& image, Appearance appearance);
    // The panel never reports whether the item's menu is open.
    bool isMenuVisible() const { return false; }

  protected:
    // The panel item, made on the first call and hidden until configDisplay(): a
    // subclass tells it its texts in between, so that the panel's first read finds them.
    StatusItemHost& madeStatusItem();
    // The square sizes (pixels) the picture is offered at.
    virtual QList<int> pictureSides() const = 0;
    // What the item shows now in a square of `side` pixels; a null image shows nothing.
    virtual QImage picture(int side) = 0;

  private:
    const QString identifier_;
    std::function<Appearance()> appearance_;
    HostFactory factory_;
    std::unique_ptr<StatusItemHost> statusItem_;
    bool shown_ = false;
    QTimer updateTimer_;
};
