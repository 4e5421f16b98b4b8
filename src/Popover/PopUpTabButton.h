#pragma once
// One tab of the tab strip: its title in the highlight colour and a short bar
// ("nob") under it while chosen, the second text colour otherwise. Resting
// the pointer on it chooses it, as a click does.
#include <QFont>

#include "UI/VxHoverActionButton.h"
#include "UI/VxView.h"

class PopUpTabButton : public VxHoverActionButton {
    Q_OBJECT
  public:
    static constexpr int kNobWidth = 16;
    static constexpr int kNobHeight = 2;

    explicit PopUpTabButton(QWidget* parent = nullptr);

    int index = 0;
    QFont vx_font;

    bool isSelected() const { return selected_; }
    // Shows the nob and the highlight colour while selected; keeps the width.
    void setSelected(bool selected);
    QString title() const { return text(); }
    // Sets the text and fits the width to it.
    void setTitle(const QString& title);
    // At least as wide as the nob; the nob sits centred at the bottom.
    void setFrame(const QRect& frame);
    VxView* nobView() const { return nobView_; }

    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void placeNob();

    bool selected_ = false;
    VxView* nobView_;
    AppearanceWatch appearance_{[this] { update(); }};
};
