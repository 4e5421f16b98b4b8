#pragma once
// The icon of a mini-window row. Over a plugin row's icon the pointer brings up a
// refresh button on a round background; while the plugin runs again a small
// spinner turns, and it keeps turning for a second after the run has ended so
// that even a run that ends at once is seen. A press on the icon is swallowed:
// it neither selects nor activates the row.
#include <QImage>
#include <QTimer>
#include <QWidget>

#include "UI/AppearanceWatch.h"

class PopUpLoadingIndicator;
class QGraphicsOpacityEffect;
class VxImageButton;
class VxView;

class MiniMainViewCellImageViewDelegate {
  public:
    virtual ~MiniMainViewCellImageViewDelegate() = default;
    virtual void didClickRefreshButton() = 0;
};

class MiniMainViewCellImageView : public QWidget {
    Q_OBJECT
  public:
    // How long the spinner keeps turning after the run has ended.
    static constexpr int kIndicatorHideDelayMs = 1000;

    explicit MiniMainViewCellImageView(QWidget* parent = nullptr);

    // Told of clicks on the refresh button.
    MiniMainViewCellImageViewDelegate* delegate = nullptr;
    // No refresh button for rows that are not a plugin's items.
    bool disableRefresh = false;

    const QImage& image() const { return image_; }
    void setImage(QImage image);
    // The icon's outline: a rounded rectangle of this radius that cuts the picture when `clips`.
    qreal cornerRadius() const { return cornerRadius_; }
    bool clipsToBounds() const { return clipsToBounds_; }
    void setCornerStyle(qreal radius, bool clips);

    // Whether the refresh button and its background are hidden.
    bool isHideFloatButton() const { return isHideFloatButton_; }

    // The plugin runs again: the spinner turns and the refresh button turns
    // transparent (a click on it still starts another run); a pending stop is cancelled.
    void startIndicator();
    // The run has ended: the spinner stops and the button shows again after
    // kIndicatorHideDelayMs, unless another run starts first.
    void restartIndicatorHideTimer();
    // The spinner stops and the button shows again now.
    void stopIndicator();

    VxImageButton* refreshButton() const { return refreshButton_; }
    PopUpLoadingIndicator* updateIndicator() const { return updateIndicator_; }
    VxView* buttonBackground() const { return buttonBackground_; }
    const QTimer& indicatorHideTimer() const { return indicatorHideTimer_; }
    qreal refreshButtonOpacity() const;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

  private:
    void setFloatButtonHidden(bool hidden);
    void applyIndicatorTint();

    QImage image_;
    qreal cornerRadius_ = 0;
    bool clipsToBounds_ = false;
    bool isHideFloatButton_ = true;
    VxView* buttonBackground_;
    PopUpLoadingIndicator* updateIndicator_;
    VxImageButton* refreshButton_;
    QGraphicsOpacityEffect* refreshOpacity_;
    QTimer indicatorHideTimer_;
    AppearanceWatch appearance_{[this] { applyIndicatorTint(); }};
};
