#pragma once
// Shows one image filling the whole view, keeping its aspect ratio and
// cropping what overflows.
#include <QImage>
#include <QWidget>

class AspectFillImageView : public QWidget {
    Q_OBJECT
  public:
    explicit AspectFillImageView(QWidget* parent = nullptr) : QWidget(parent) {}

    const QImage& image() const { return image_; }
    void setImage(QImage image);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QImage image_;
};
