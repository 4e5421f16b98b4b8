#pragma once
// A popover row with a picture at its right end, loaded from a web address or
// a file of the plugin, in an optionally rounded container. While it loads a
// placeholder swatch shows through an almost transparent container.
#include <QGraphicsOpacityEffect>
#include <functional>

#include "Extension/VxColor.h"
#include "Popover/AspectFillImageView.h"
#include "Popover/MiniPopUpCell.h"
#include "UI/VxView.h"

class PopUpImageLoader;

class MainImagePopUpCell : public MiniPopUpCell {
    Q_OBJECT
  public:
    static constexpr qreal kLoadingAlpha = 0.05;
    static constexpr int kImageSize = 32;

    // Without a loader no picture is loaded. The placeholder suits the appearance `appearance` tells.
    MainImagePopUpCell(PopUpImageLoader* images, std::function<Appearance()> appearance, QWidget* parent = nullptr);

    VxView* imageContainer() const { return imageContainer_; }
    AspectFillImageView* mainImageView() const { return mainImageView_; }
    qreal containerAlpha() const { return opacity_->opacity(); }

    // The placeholders shown while a picture loads: white, or black in dark mode.
    static const QImage& placeholder(bool dark);

  protected:
    void viewModelDidSet() override;

  private:
    void loadImage(const QUrl& url);

    PopUpImageLoader* images_;
    std::function<Appearance()> appearance_;
    VxView* imageContainer_;
    AspectFillImageView* mainImageView_;
    QGraphicsOpacityEffect* opacity_;
};
