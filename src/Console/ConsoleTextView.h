#pragma once
// The console's text: read-only plain text in a fixed-width font on the
// "console-background" colour. Updates keep the user's selection, follow the
// end when the end was in view and otherwise keep the distance from the end.
// A whole new text is laid in a slice at a time, so a long console never holds
// up the main thread; lines arriving meanwhile queue behind it.
#include <QPlainTextEdit>

#include "Console/MiniConsoleViewModel.h"
#include "UI/AppearanceWatch.h"

class ConsoleTextView : public QPlainTextEdit {
    Q_OBJECT
  public:
    static constexpr int kHorizontalInset = 10;
    static constexpr int kVerticalInset = 5;
    static constexpr int kFontPointSize = 12;
    static constexpr int kLineHeightPercent = 120;
    // Characters laid in per turn of the event loop while a new text fills in.
    static constexpr qsizetype kSliceLength = 256 * 1024;

    explicit ConsoleTextView(QWidget* parent = nullptr);

    void apply(const ConsoleTextUpdate& update);
    // True while part of a new text still waits to be laid in.
    bool isFilling() const { return waitingFrom_ < waiting_.size(); }

    static QFont consoleFont();

  private:
    struct ScrollPlace {
        bool atEnd;
        int distanceFromEnd;
    };

    void applyTheme();
    void layInNextSlice();
    // Adds text at the end, keeping the selection and the scroll place.
    void appendKeepingPlace(const QString& text, const ScrollPlace& place);
    ScrollPlace scrollPlace() const;
    void restore(const ScrollPlace& place);

    struct Selection {
        int anchor;
        int position;
    };

    // A new text and the lines that came after it, laid in up to waitingFrom_.
    QString waiting_;
    qsizetype waitingFrom_ = 0;
    // Taken when a new text starts and brought back once it is all in.
    ScrollPlace fillPlace_{true, 0};
    Selection selectionToRestore_{0, 0};
    AppearanceWatch appearance_;
};
