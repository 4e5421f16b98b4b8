/*
 * Manages a frameless panel's place, height, keys and closing. The first showing sets its
 * position, and only from then on does fitting the height consult the screen. Key hooks run before
 * the base class, and a close is turned into a hide unless the application is quitting. Whether
 * blur is available is read once at construction and decides between a translucent background and
 * a shape mask.
 */
#include "Mini/MiniWindow.h"

#include <QCloseEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QPainterPath>
#include <QScreen>
#include <algorithm>

#include "UI/PanelBackdrop.h"
#include "UI/WindowDrag.h"
#include "Util/ApplicationQuit.h"

MiniWindow::MiniWindow(QWidget* parent)
    : VxPanel(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      translucent_(panelBackdropIsBlurred()) {
    setAttribute(Qt::WA_TranslucentBackground, translucent_);
    setWindowTitle(QStringLiteral("Plugins"));
    resize(kInitialWidth, kInitialHeight);
}

void MiniWindow::setVisible(bool visible) {
    // The first showing picks the place; later ones open where the user left the panel.
    if (visible && !placed_) {
        // Moved before the base class shows it, so the panel does not appear elsewhere first.
        placeOnScreenUnderPointer();
        placed_ = true;
    }
    VxPanel::setVisible(visible);
    if (visible) blurBehindIfSupported(this);
}

void MiniWindow::placeOnScreenUnderPointer() {
    QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
    // The pointer may lie on no screen, for instance in a gap between monitors.
    if (screen == nullptr) screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) return;
    move(firstPlace(screen->availableGeometry(), width()));
}

QPoint MiniWindow::firstPlace(const QRect& area, int width) {
    // An area of 1920 by 1080 at (0, 0) and a width of 640 give (640, 180).
    return {area.left() + (area.width() - width) / 2, area.top() + area.height() / 6};
}

int MiniWindow::fitHeightOnScreen(int height, int least) {
    if (!placed_ || screen() == nullptr) return height;
    const QRect frame = frameInside(pos(), QSize(width(), height), least, screen()->availableGeometry());
    if (frame.topLeft() != pos()) move(frame.topLeft());
    return frame.height();
}

QRect MiniWindow::frameInside(const QPoint& topLeft, const QSize& size, int least, const QRect& area) {
    // QRect::bottom() is one less than top plus height, so the edge is computed here.
    const int bottom = area.top() + area.height();
    // With an area from 0 to 1040, least 200 and a top at 900, the top becomes 840 and a height of
    // 420 is cut to 200. The outer max wins when least exceeds the area's height, so the top never
    // rises above the area.
    const int top = std::max(area.top(), std::min(topLeft.y(), bottom - least));
    return {QPoint(topLeft.x(), top), QSize(size.width(), std::min(size.height(), bottom - top))};
}

void MiniWindow::keyPressEvent(QKeyEvent* event) {
    // An unset hook counts as not consuming the key.
    if (keyDownBlock && keyDownBlock(event)) {
        event->accept();
        return;
    }
    VxPanel::keyPressEvent(event);
}

void MiniWindow::keyReleaseEvent(QKeyEvent* event) {
    if (keyUpBlock && keyUpBlock(event)) {
        event->accept();
        return;
    }
    VxPanel::keyReleaseEvent(event);
}

void MiniWindow::mousePressEvent(QMouseEvent* event) {
    if (moveWindowOnPress(this, event)) {
        event->accept();
        return;
    }
    VxPanel::mousePressEvent(event);
}

void MiniWindow::closeEvent(QCloseEvent* event) {
    // An accepted close would destroy the native window, and the next showing would make a new one.
    // At quit the application closes every window and stops quitting if one refuses.
    if (applicationIsQuitting()) return;
    // Refusing the close keeps the native window; hiding then takes the panel off the screen.
    event->ignore();
    hide();
}

void MiniWindow::resizeEvent(QResizeEvent* event) {
    VxPanel::resizeEvent(event);
    if (translucent_) return;
    QPainterPath outline;
    outline.addRoundedRect(QRectF(rect()), kCornerRadius, kCornerRadius);
    // The mask is fixed in size, so each resize needs a new one, or a grown panel would stay
    // clipped to its old outline.
    setMask(QRegion(outline.toFillPolygon().toPolygon()));
}
