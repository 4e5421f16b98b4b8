#pragma once
// The layout of a preferences pane: rows of a title column (right-aligned,
// dimmed) beside a column of controls, in groups parted by separator lines,
// at a fixed width. The window fits itself to a pane's size; a window given less
// height on a small screen scrolls the rows.
#include <QGridLayout>
#include <QLabel>
#include <QScrollArea>

#include "UI/AppearanceWatch.h"

class VxDivider;

class PreferForm : public QScrollArea {
    Q_OBJECT
  public:
    explicit PreferForm(int width, QWidget* parent = nullptr);

    // A row with a title; the title's text is set by the caller. `control` may be a
    // widget holding several controls.
    QLabel* addRow(QWidget* control);
    // A row of controls without a title.
    void addUntitledRow(QWidget* control);
    // A line across the form, in "Vx-Plugin-General-Separator".
    VxDivider* addSeparator();
    // Sizes the form to show all its rows, which it can scroll; call once the rows hold their texts.
    void finish();

  private:
    void applyTheme();

    QWidget* rows_;
    QGridLayout* grid_;
    QList<QLabel*> titles_;
    AppearanceWatch appearance_{[this] { applyTheme(); }};
};

// Controls side by side, left-aligned; a null entry stands for the stretch between them.
QWidget* makeControlRow(std::initializer_list<QWidget*> controls);

// A note below a control: small, dimmed, wrapped plain text.
QLabel* makeNoteLabel(QWidget* parent);
