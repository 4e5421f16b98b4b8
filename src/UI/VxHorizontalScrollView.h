#pragma once
// A scroll area without visible scroll bars that turns a plain mouse wheel into
// horizontal scrolling; touchpad gestures keep their own axes.
#include <QScrollArea>

class VxHorizontalScrollView : public QScrollArea {
    Q_OBJECT
  public:
    explicit VxHorizontalScrollView(QWidget* parent = nullptr);

  protected:
    void wheelEvent(QWheelEvent* event) override;
};
