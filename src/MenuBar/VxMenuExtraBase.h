#pragma once
// The base of every status item of the application. A subclass answers image()
// with what to show; render() installs it on the panel item as a template image:
// only its shape counts, and it is tinted to suit the light or dark appearance.
#include <QColor>
#include <QImage>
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
    // Installs the subclass's current image.
    void render();
    // The canvas that shows newImage: old itself, redrawn, when the sizes match, else a new
    // image of the new size; no image when that size is empty. Tinted for the appearance.
    QImage updateCanvas(QImage old, const QImage& newImage) const;
    // The panel never reports whether the item's menu is open.
    bool isMenuVisible() const { return false; }

protected:
    // What the item shows now; an empty image shows nothing.
    virtual QImage image() = 0;

private:
    static QColor templateTint();

    const QString identifier_;
    HostFactory factory_;
    std::unique_ptr<StatusItemHost> statusItem_;
    QImage canvas_;
    QTimer updateTimer_;
};
