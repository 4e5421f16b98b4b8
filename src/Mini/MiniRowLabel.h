#pragma once
// A one-line text (a mini-window row's, the Plugins pane's header name): plain text
// (plugin texts are never read as markup), cut at the end with "…" when it does not
// fit, in a colour that follows light and dark.
#include <QLabel>
#include <optional>

#include "Extension/VxColor.h"
#include "UI/AppearanceWatch.h"

class MiniRowLabel : public QLabel {
    Q_OBJECT
  public:
    explicit MiniRowLabel(QWidget* parent = nullptr);

    const std::optional<VxColor>& textColor() const { return textColor_; }
    void setTextColor(const VxColor& color);
    void setPixelSize(int pixels);
    // The text shown in the current width.
    QString shownText() const;

    // One line of the whole text; any width will do, the text is cut instead of widening the row.
    QSize sizeHint() const override;
    // One line's height, without measuring the text.
    QSize minimumSizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QString oneLineText() const;

    std::optional<VxColor> textColor_;
    AppearanceWatch appearance_{[this] { update(); }};
};
