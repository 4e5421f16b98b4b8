#pragma once
// The base view of the kit: an optional rounded background and border in colours
// that follow light and dark, a click-inside callback, and optional window dragging.
#include <QWidget>
#include <functional>
#include <optional>

#include "Extension/VxColor.h"
#include "UI/AppearanceWatch.h"

class VxView : public QWidget {
    Q_OBJECT
  public:
    explicit VxView(QWidget* parent = nullptr);

    // Run after each switch between light and dark, before the view repaints.
    std::function<void()> willUpdateLayerBlock;
    // When set, a mouse release inside the view calls it instead of the usual handling;
    // a release outside calls nothing.
    std::function<void(QMouseEvent*)> mouseUpInsideBlock;
    // A press on the view moves its window.
    bool canMoveWindow = false;

    std::optional<VxColor> backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(std::optional<VxColor> color);
    qreal cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(qreal radius);
    // Clips the subviews to the rounded outline.
    bool masksToBounds() const { return masksToBounds_; }
    void setMasksToBounds(bool masks);
    qreal borderWidth() const { return borderWidth_; }
    void setBorderWidth(qreal width);
    std::optional<VxColor> borderColor() const { return borderColor_; }
    void setBorderColor(std::optional<VxColor> color);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void updateMask();

    std::optional<VxColor> backgroundColor_;
    qreal cornerRadius_ = 0;
    bool masksToBounds_ = false;
    qreal borderWidth_ = 0;
    std::optional<VxColor> borderColor_;
    AppearanceWatch appearance_;
};
