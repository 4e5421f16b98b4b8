#pragma once
// The mini window's panel: frameless, floating above ordinary windows, movable
// by its background, and asking its key hooks first. Its first showing centres
// it on the screen under the pointer, its top a sixth of the way down; later
// showings keep it where the user left it.
#include <QKeyEvent>
#include <functional>

#include "UI/VxPanel.h"

class MiniWindow : public VxPanel {
    Q_OBJECT
  public:
    static constexpr int kInitialWidth = 640;
    static constexpr int kInitialHeight = 420;

    explicit MiniWindow(QWidget* parent = nullptr);

    // Asked first for every key press (release) that reaches the panel; true consumes it.
    std::function<bool(QKeyEvent*)> keyDownBlock;
    std::function<bool(QKeyEvent*)> keyUpBlock;

    void setVisible(bool visible) override;

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

  private:
    void placeOnScreenUnderPointer();

    bool placed_ = false;
};
