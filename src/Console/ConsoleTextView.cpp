/*
 * Shows console text in a read-only text widget and lets it grow a slice at a time between other
 * events. An update enters through apply, which queues its lines; layInNextSlice takes slices off
 * the queue and passes them to appendKeepingPlace. The scroll place is taken once, when the queue
 * stops being empty, and set again after each slice. A selection saved before a replacement
 * returns only when the queue has run empty.
 */
#include "Console/ConsoleTextView.h"

#include <QScrollBar>
#include <QTextBlock>
#include <QTimer>
#include <algorithm>

#include "Extension/VxColor.h"
#include "UI/MonospaceFont.h"

ConsoleTextView::ConsoleTextView(QWidget* parent) : QPlainTextEdit(parent), appearance_([this] { applyTheme(); }) {
    setReadOnly(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setFrameShape(QFrame::NoFrame);
    setUndoRedoEnabled(false);
    setFont(consoleFont());
    setViewportMargins(kHorizontalInset, kVerticalInset, kHorizontalInset, kVerticalInset);
    // Makes the widget paint its Window colour in the inset margins, which the viewport does not
    // cover.
    setAutoFillBackground(true);
    applyTheme();
}

QFont ConsoleTextView::consoleFont() {
    QFont font = fixedPitchSystemFont();
    font.setPointSize(kFontPointSize);
    font.setWeight(QFont::Light);
    return font;
}

void ConsoleTextView::applyTheme() {
    const QColor background = VxColor::named(u"console-background")->current();
    QPalette colors = palette();
    colors.setColor(QPalette::Window, background);  // the inset margins around the text
    colors.setColor(QPalette::Base, background);
    colors.setColor(QPalette::Text, VxColor::named(u"FG_1")->current());
    setPalette(colors);
}

void ConsoleTextView::apply(const ConsoleTextUpdate& update) {
    // Read before the push below, because a queue that is not empty means a timer is already set.
    // Laying in again then would start a second chain of slices.
    const bool filling = isFilling();
    if (!filling) fillPlace_ = scrollPlace();
    if (update.replacesText) {
        // Read before clear() resets the cursor. A second replacement during a fill keeps the
        // first saved selection, as the text on show is then only partly laid in.
        if (!restoreSelection_) {
            const QTextCursor selection = textCursor();
            selectionToRestore_ = {selection.anchor(), selection.position()};
            restoreSelection_ = true;
        }
        clear();
        waiting_.clear();
    }
    waiting_.push_back(update.lines);
    if (!filling) layInNextSlice();  // else the slices already queued carry on
}

void ConsoleTextView::layInNextSlice() {
    QString slice;
    // If the first batch gives 100,000 characters, the next is asked for the remaining 162,144 of
    // 262,144.
    while (!waiting_.empty() && slice.size() < kSliceLength) {
        ConsoleLines& front = waiting_.front();
        slice += front.take(kSliceLength - slice.size());
        if (front.hasMore()) break;  // the slice is full, or this turn's share of lines is read
        waiting_.pop_front();
    }
    appendKeepingPlace(slice, fillPlace_);
    if (isFilling()) {
        QTimer::singleShot(0, this, &ConsoleTextView::layInNextSlice);
        return;
    }
    if (!restoreSelection_) return;
    // After a new text the selection comes back as far as the text reaches.
    restoreSelection_ = false;
    // The count includes the closing block separator, so an empty document gives 0. With 60
    // characters of new text, a selection from 50 to 80 comes back as 50 to 60.
    const int end = document()->characterCount() - 1;
    QTextCursor restored(document());
    restored.setPosition(std::min(selectionToRestore_.anchor, end));
    restored.setPosition(std::min(selectionToRestore_.position, end), QTextCursor::KeepAnchor);
    setTextCursor(restored);
    // Setting the cursor can scroll it into view, so the place is set again last.
    restore(fillPlace_);
}

void ConsoleTextView::appendKeepingPlace(const QString& text, const ScrollPlace& place) {
    if (text.isEmpty()) return restore(place);
    const QTextCursor selection = textCursor();
    const int anchor = selection.anchor();
    const int position = selection.position();
    QTextCursor end(document());
    end.movePosition(QTextCursor::End);
    // The text ends with a line feed, which would leave an empty last block behind.
    QString lines = text;
    // Each append opens its own block, so a line split between two slices would show as two lines.
    if (lines.endsWith(QLatin1Char('\n'))) lines.chop(1);
    // Each line carries the console's font itself, whatever characters it holds.
    QTextCharFormat characters;
    characters.setFont(consoleFont());
    if (!document()->isEmpty()) end.insertBlock(QTextBlockFormat(), characters);
    end.insertText(lines, characters);
    // A cursor at the very end is carried along by text inserted there, so it is put back.
    if (textCursor().anchor() != anchor || textCursor().position() != position) {
        QTextCursor kept(document());
        kept.setPosition(anchor);
        kept.setPosition(position, QTextCursor::KeepAnchor);
        setTextCursor(kept);
    }
    restore(place);
}

ConsoleTextView::ScrollPlace ConsoleTextView::scrollPlace() const {
    const QScrollBar* bar = verticalScrollBar();
    return {bar->value() == bar->maximum(), bar->maximum() - bar->value()};
}

void ConsoleTextView::restore(const ScrollPlace& place) {
    QScrollBar* bar = verticalScrollBar();
    // A place 20 from the end goes to 130 when the maximum is 150, and to 0 when it is only 10.
    bar->setValue(place.atEnd ? bar->maximum() : std::max(0, bar->maximum() - place.distanceFromEnd));
}
