#pragma once
// A separator line exactly one device pixel high.
#include <QWidget>

#include "Extension/VxColor.h"
#include "UI/AppearanceWatch.h"

class VxDivider : public QWidget {
    Q_OBJECT
  public:
    explicit VxDivider(QWidget* parent = nullptr);

    VxColor fillColor() const { return fillColor_; }
    void setFillColor(VxColor color);

    // The drawn line's height in logical pixels: one device pixel on this screen.
    qreal lineHeight() const { return 1.0 / devicePixelRatioF(); }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    VxColor fillColor_;
    AppearanceWatch appearance_{[this] { update(); }};
};
