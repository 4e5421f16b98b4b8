#pragma once
// The application's logo turning clockwise about its centre, one turn in 1.84 s,
// endlessly while shown; hidden, it rests. Each showing starts from the resting
// position.
#include <QImage>
#include <QVariantAnimation>
#include <QWidget>

class TurningLogo : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kTurnMs = 1840;

    explicit TurningLogo(int side, QWidget* parent = nullptr);

    void setImage(QImage image);
    bool isTurning() const { return turn_.state() == QAbstractAnimation::Running; }
    // Degrees clockwise from the resting position.
    qreal angle() const { return angle_; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    QImage image_;
    qreal angle_ = 0;
    QVariantAnimation turn_;
};
