#pragma once
// The console's text: read-only plain text in a fixed-width font on the
// "console-background" colour. Updates keep the user's selection, follow the
// end when the end was in view and otherwise keep the distance from the end.
// Text is laid in a slice at a time, so a long console or a flood of lines never
// holds up the main thread; lines arriving meanwhile queue behind.
#include <QPlainTextEdit>
#include <deque>

#include "Console/MiniConsoleViewModel.h"
#include "UI/AppearanceWatch.h"

class ConsoleTextView : public QPlainTextEdit {
    Q_OBJECT
  public:
    static constexpr int kHorizontalInset = 10;
    static constexpr int kVerticalInset = 5;
    static constexpr int kFontPointSize = 12;
    // Characters laid in per turn of the event loop while a new text fills in.
    static constexpr qsizetype kSliceLength = 256 * 1024;

    explicit ConsoleTextView(QWidget* parent = nullptr);

    void apply(const ConsoleTextUpdate& update);
    // True while part of a new text still waits to be laid in.
    bool isFilling() const { return !waiting_.empty(); }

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

    // What is still to lay in: the rest of a new text, then lines that came after it.
    std::deque<ConsoleLines> waiting_;
    // Taken when laying in starts; the selection is brought back once a new text is all in.
    ScrollPlace fillPlace_{true, 0};
    Selection selectionToRestore_{0, 0};
    bool restoreSelection_ = false;
    AppearanceWatch appearance_;
};
