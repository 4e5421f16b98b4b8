#pragma once
// An image button whose pictures are one source image tinted in up to three colours:
// at rest, under the pointer and pressed. It re-tints when the application switches
// between light and dark, and publishes whether the pointer is over it.
#include <QAbstractButton>
#include <QImage>
#include <optional>

#include "Extension/VxColor.h"
#include "UI/AppearanceWatch.h"
#include "Util/Rx/Relay.h"

class VxImageButton : public QAbstractButton {
    Q_OBJECT
  public:
    explicit VxImageButton(QWidget* parent = nullptr);

    std::optional<VxColor> normalColor;
    std::optional<VxColor> hoverColor;
    std::optional<VxColor> activedColor;
    // The untinted source, taken once from image() by the first updateImages().
    QImage origionalImage;
    QImage normalImage;
    QImage hoverImage;
    // Tint for this appearance instead of the application's current one.
    std::optional<Appearance> lockToApperance;
    // Whether the pointer is over the (enabled) button.
    rx::Relay<bool> mouseIn{false};

    // The image shown at rest and under the pointer, and the one shown while pressed.
    const QImage& image() const { return image_; }
    void setImage(QImage image);
    const QImage& alternateImage() const { return alternateImage_; }
    void setAlternateImage(QImage image);

    // Rebuilds the tinted images from the source with the colours that are set.
    void updateImages();

    // Turns the drawn image about the button's centre, in degrees (negative: anticlockwise).
    qreal rotation() const { return rotation_; }
    void setRotation(qreal degrees);

    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

  private:
    // Shows `preferred`, or keeps the current image when it is empty.
    void showImage(const QImage& preferred);

    QImage image_;
    QImage alternateImage_;
    qreal rotation_ = 0;
    AppearanceWatch appearance_{[this] { updateImages(); }};
};
