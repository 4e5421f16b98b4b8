#pragma once
// A small spinning arc shown while a page loads, drawn in one tint colour.
#include <QTimer>
#include <QWidget>

class PopUpLoadingIndicator : public QWidget {
    Q_OBJECT
  public:
    explicit PopUpLoadingIndicator(QWidget* parent = nullptr);

    void setTint(const QColor& color);
    QColor tint() const { return tint_; }
    void startAnimation();
    void stopAnimation();
    bool isAnimating() const { return timer_.isActive(); }

    QSize sizeHint() const override { return {14, 14}; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QTimer timer_;
    int angle_ = 0;
    QColor tint_{Qt::gray};
};
