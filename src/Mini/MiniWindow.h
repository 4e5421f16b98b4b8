#pragma once
// The mini window's panel: frameless, floating above ordinary windows, movable
// by its background, and asking its key hooks first. Its first showing centres
// it on the screen under the pointer, its top a sixth of the way down; later
// showings keep it where the user left it. It is never higher than fits between
// its top and the bottom of its screen's available area. Closing it orders it
// out: it keeps its native window, which every later showing maps again; only
// the application's quit (Util/ApplicationQuit.h) closes it for good.
//
// It is translucent only where the window manager blurs behind it; elsewhere its
// colours are opaque anyway, and an opaque window that grows shows its new rows
// in the area it gains at once, where a translucent one shows that area empty
// first. An opaque panel rounds its corners by its shape.
#include <QKeyEvent>
#include <functional>

#include "UI/VxPanel.h"

class MiniWindow : public VxPanel {
    Q_OBJECT
  public:
    static constexpr int kInitialWidth = 640;
    static constexpr int kInitialHeight = 420;
    static constexpr qreal kCornerRadius = 4.0;

    explicit MiniWindow(QWidget* parent = nullptr);

    // Asked first for every key press (release) that reaches the panel; true consumes it.
    std::function<bool(QKeyEvent*)> keyDownBlock;
    std::function<bool(QKeyEvent*)> keyUpBlock;

    void setVisible(bool visible) override;

    // The panel's height for content that wants `height`, on its screen: see frameInside().
    // The panel may be moved for it; before its first showing it has no place yet, and
    // the height is as wanted.
    int fitHeightOnScreen(int height, int least);

    // The panel's frame on a screen's available `area` for content of `size` with the
    // panel's top-left corner at `topLeft`: as high as fits between its top and the
    // area's bottom. A panel with less than `least` of room below its top is moved up
    // to have it, one above the area down into it; its left edge and width stay.
    static QRect frameInside(const QPoint& topLeft, const QSize& size, int least, const QRect& area);
    // The first showing's place on a screen's available `area`: centred, its top a
    // sixth of the way down, in the upper third, where the eyes are.
    static QPoint firstPlace(const QRect& area, int width);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void placeOnScreenUnderPointer();

    bool placed_ = false;
    bool translucent_;
};
