#pragma once
// A thin scroll bar without a track whose knob is a translucent bar: black in light
// mode, white in dark mode, decided at each paint.
#include <QScrollBar>

class VxScroller : public QScrollBar {
    Q_OBJECT
  public:
    static constexpr int kThickness = 4;

    explicit VxScroller(Qt::Orientation orientation = Qt::Vertical, QWidget* parent = nullptr);

    // The knob's colour for the application's current appearance.
    static QColor knobColor();

  protected:
    void paintEvent(QPaintEvent* event) override;
};
