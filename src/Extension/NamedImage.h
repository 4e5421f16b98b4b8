#pragma once
// Images of the application's resources by name, as the interface code names them
// ("search", "Link"): the drawing ":/images/<name>.svg", else the bitmap
// ":/images/<name>.png".
#include <QImage>
#include <QStringView>

// Drawings are rendered for a screen of `scale` device pixels per point; a null
// image for a name the resources lack.
QImage namedImage(QStringView name, qreal scale = 2.0);
