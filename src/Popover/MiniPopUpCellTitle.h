#pragma once
// The title of a popover row: plain text wrapped at words (inside a word where one is
// wider than the row) on at most two lines, as many as the label's height holds whole,
// centred vertically. When the text goes on past the last line shown, that line ends
// in "…". No line is ever drawn in part, whatever the font's size. Main thread.
#include <QLabel>
#include <QList>
#include <QRect>

struct TitleLine {
    QString text;
    // Where the line is drawn, in the label's coordinates: its whole height, leading excluded.
    QRect rect;
};

// The lines `text` is shown on in `box` with `font`: at most `maxLines`, each whole inside
// `box`; none where the box is lower than one line. Only the text's start is laid out,
// so a title of any length costs what two lines cost.
QList<TitleLine> titleLines(const QString& text, const QFont& font, const QRect& box, int maxLines);

class MiniPopUpCellTitle : public QLabel {
    Q_OBJECT
  public:
    static constexpr int kMaxLines = 2;

    explicit MiniPopUpCellTitle(QWidget* parent = nullptr);

    // The lines drawn at the label's current size.
    QList<TitleLine> shownLines() const;

    // One line of the text as wide as it is (bounded), two lines high: the row gives the width.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
};
