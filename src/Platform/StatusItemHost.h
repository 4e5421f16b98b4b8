#pragma once
// One item in the desktop panel's status area. The item only shows a square
// picture (offered at several sizes, the panel picks one), a label and a tooltip;
// the picture is drawn once per change at most; clicks come back as screen points
// where the owner opens its own menu or popover.
// Panels that draw an item's menu themselves get it from the item instead.
#include <QImage>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QString>
#include <functional>

#include "Platform/MenuEntry.h"

// A picture offered at several square sizes and drawn on demand.
struct StatusItemPicture {
    QList<int> sides;                      // pixels
    std::function<QImage(int side)> draw;  // a null image shows nothing at that size
};

class StatusItemHost : public QObject {
    Q_OBJECT
  public:
    using QObject::QObject;

    // The picture changed: each size is drawn once for this call, not again until
    // the next one: either at once while the item is shown, so that the panel's
    // reads never wait for it, or when the panel first needs it. No sides show nothing.
    virtual void setPicture(StatusItemPicture picture) = 0;
    // The name the panel lists the item under.
    virtual void setTitle(const QString& title) = 0;
    // Text shown beside the image, where the panel supports it.
    virtual void setLabel(const QString& label) = 0;
    virtual void setToolTip(const QString& title, const QString& description) = 0;
    virtual void setVisible(bool visible) = 0;
    virtual bool isVisible() const = 0;
    // The item's menu, for panels that show it themselves on the secondary click;
    // built afresh from `source` each time they are about to show it. Set before the
    // item is first shown: panels read it once. Items whose panel cannot show it
    // report the click as contextMenuRequested.
    virtual void setMenu(MenuSource source) = 0;

  signals:
    // The primary click on the item, at the point the panel tells in the application's
    // screen coordinates; some panels tell one of their own instead (MenuBar/ClickAnchor.h).
    void activated(QPoint screenPoint);
    // The secondary click: the owner shows the item's menu there.
    void contextMenuRequested(QPoint screenPoint);
    // The panel is about to show the menu given by setMenu.
    void menuOpening();
};
