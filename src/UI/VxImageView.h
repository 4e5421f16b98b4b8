#pragma once
// Shows one image, scaled down to fit and centred, never scaled up.
#include <QImage>

#include "UI/VxView.h"

class VxImageView : public VxView {
    Q_OBJECT
  public:
    explicit VxImageView(QWidget* parent = nullptr);

    const QImage& image() const { return image_; }
    void setImage(QImage image);

    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QImage image_;
};
