/*
 * Lays titles and controls out in a two-column grid on an inner widget that the scroll area shows.
 * Each add call appends below the last grid row, so call order is screen order. Titles are
 * coloured as they are added and again when the appearance changes. The final sizing reads the
 * grid's hints, so it must follow the last row and text.
 */
#include "Preferences/PreferForm.h"

#include <QHBoxLayout>

#include "Extension/VxColor.h"
#include "UI/VxDivider.h"

namespace {
constexpr int kTitleColumnWidth = 150;
constexpr int kMargin = 24;
constexpr int kRowSpacing = 10;
constexpr int kColumnSpacing = 14;
constexpr qreal kNoteFontScale = 0.88;

QColor named(const char16_t* name) { return VxColor::named(name)->current(); }
}  // namespace

PreferForm::PreferForm(int width, QWidget* parent)
    : QScrollArea(parent), rows_(new QWidget), grid_(new QGridLayout(rows_)) {
    setFixedWidth(width);
    setFrameShape(QFrame::NoFrame);
    // The keyboard goes to the controls, which the form scrolls into view as they get it.
    setFocusPolicy(Qt::NoFocus);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidget(rows_);
    grid_->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    grid_->setHorizontalSpacing(kColumnSpacing);
    grid_->setVerticalSpacing(kRowSpacing);
    // Column 1 takes what is left: a 600 wide form less 48 of margins, 14 of spacing and a 150
    // title column leaves 388 for the controls.
    grid_->setColumnMinimumWidth(0, kTitleColumnWidth);
    grid_->setColumnStretch(1, 1);
}

QLabel* PreferForm::addRow(QWidget* control) {
    auto* title = new QLabel(rows_);
    title->setTextFormat(Qt::PlainText);
    title->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    const int row = grid_->rowCount();
    // Top-aligned, with the text centred in the label's own height: a 22 high control gives a 22
    // high title, a 90 high one stops at 28, level with its first line.
    grid_->addWidget(title, row, 0, Qt::AlignRight | Qt::AlignTop);
    grid_->addWidget(control, row, 1);
    // The title sits on the first line of its controls, however many lines they have.
    title->setMinimumHeight(control->sizeHint().height() > 0 ? std::min(control->sizeHint().height(), 28) : 0);
    titles_ << title;
    applyTheme();
    return title;
}

void PreferForm::addUntitledRow(QWidget* control) { grid_->addWidget(control, grid_->rowCount(), 1); }

VxDivider* PreferForm::addSeparator() {
    auto* line = new VxDivider(rows_);
    line->setFillColor(VxColor::named(u"Vx-Plugin-General-Separator").value_or(QColor(Qt::gray)));
    grid_->addWidget(line, grid_->rowCount(), 0, 1, 2);
    return line;
}

void PreferForm::finish() {
    // Wrapped notes need the height they take at the form's width, at least.
    grid_->activate();
    // The plain size hint doesn't account for wrapping at this width: a hint of 400 with 430
    // needed at the width gives 430.
    const int atWidth = grid_->hasHeightForWidth() ? grid_->totalHeightForWidth(width()) : 0;
    resize(width(), std::max(grid_->sizeHint().height(), atWidth));
}

void PreferForm::applyTheme() {
    for (QLabel* title : titles_) {
        QPalette colors = title->palette();
        colors.setColor(QPalette::WindowText, named(u"FG_2"));
        title->setPalette(colors);
    }
}

QWidget* makeControlRow(std::initializer_list<QWidget*> controls) {
    auto* row = new QWidget();
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget* control : controls) {
        if (control == nullptr) {
            layout->addStretch();
        } else {
            layout->addWidget(control);
        }
    }
    // Without a null entry a trailing stretch keeps the controls left; with {a, nullptr, b} the
    // inner stretch alone takes the slack and pushes b to the right edge.
    if (std::find(controls.begin(), controls.end(), nullptr) == controls.end()) layout->addStretch();
    return row;
}

QLabel* makeNoteLabel(QWidget* parent) {
    auto* note = new QLabel(parent);
    note->setTextFormat(Qt::PlainText);
    note->setWordWrap(true);
    QFont font = note->font();
    font.setPointSizeF(font.pointSizeF() * kNoteFontScale);
    note->setFont(font);
    note->setForegroundRole(QPalette::PlaceholderText);
    // A note that comes and goes keeps its place, so the pane never changes its size.
    QSizePolicy policy = note->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    note->setSizePolicy(policy);
    return note;
}
