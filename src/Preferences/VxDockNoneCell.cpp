/*
 * A row without a plugin model, whose radio button is on while the stored choice equals its own
 * pluginID.
 */
#include "Preferences/VxDockNoneCell.h"

#include "Extension/NamedImage.h"

VxDockNoneCell::VxDockNoneCell(const rx::Observable<QVariant>& dockPluginID, std::function<Appearance()> appearance,
                               QWidget* parent)
    : RadioNoneCell(std::move(appearance), parent) {
    const qreal scale = devicePixelRatioF();
    // Scaled in device pixels: at a ratio of 2 the pixmap has up to twice kIconSize a side, and
    // setting the ratio afterwards makes it draw at kIconSize.
    QPixmap icon = QPixmap::fromImage(namedImage(u"DockTile-None", scale))
                       .scaled(QSize(kIconSize, kIconSize) * scale, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    icon.setDevicePixelRatio(scale);
    iconView()->setPixmap(icon);
    // An absent choice leaves the button off.
    choiceBinding_.add(dockPluginID.observeOnMain().subscribe(
        [this](const QVariant& stored) { radioSelected.accept(stored.isValid() && stored.toString() == pluginID); }));
}
