/*
 * Lays out an icon beside a frameless line edit and routes the edit's key presses through a hook
 * before the edit handles them. The constructor creates both children first, because the theme,
 * resize and event filter code use them without a null test. The owner then drives the field
 * through its text, activity and placeholder setters.
 */
#include "Mini/MiniSearchField.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>

#include "Extension/NamedImage.h"
#include "UI/VxImageView.h"

namespace {
constexpr int kMargin = 12;
constexpr int kIconSize = 20;
constexpr int kIconSpacing = 8;
}  // namespace

MiniSearchField::MiniSearchField(QWidget* parent) : VxView(parent) {
    searchIconView_ = new VxImageView(this);
    searchIconView_->canMoveWindow = true;
    inputView_ = new QLineEdit(this);
    inputView_->setObjectName(QStringLiteral("inputView"));
    inputView_->setFrame(false);
    inputView_->setAttribute(Qt::WA_MacShowFocusRect, false);
    // Key presses go to the focused edit, not to this view, so a filter on the edit is what lets
    // the hook see them first.
    inputView_->installEventFilter(this);
    willUpdateLayerBlock = [this] { applyTheme(); };
    applyTheme();
}

void MiniSearchField::showText(const QString& text) {
    if (inputView_->text() != text) inputView_->setText(text);
}

void MiniSearchField::setActive(bool active) {
    inputView_->setEnabled(active);
    inputView_->setReadOnly(!active);
    inputView_->setVisible(active);
    setVisible(active);
}

void MiniSearchField::showPlaceholderFor(bool clipboardTab) {
    inputView_->setPlaceholderText(qtTrId(clipboardTab ? "Pasteboard-Placeholder" : "Search-Placeholder"));
    searchIconView_->setImage(namedImage(clipboardTab ? u"pasteboard" : u"search"));
}

bool MiniSearchField::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && watched == inputView_ && keyDownBlock) {
        // True ends the event here and the edit never sees the key; false lets it type as usual.
        return keyDownBlock(static_cast<QKeyEvent*>(event));
    }
    return VxView::eventFilter(watched, event);
}

void MiniSearchField::resizeEvent(QResizeEvent* event) {
    VxView::resizeEvent(event);
    searchIconView_->setGeometry(kMargin, (height() - kIconSize) / 2, kIconSize, kIconSize);
    // The edit starts at 12 + 20 + 8 = 40 and takes the remaining width.
    const int fieldLeft = kMargin + kIconSize + kIconSpacing;
    inputView_->setGeometry(fieldLeft, 0, width() - fieldLeft, height());
}

void MiniSearchField::applyTheme() {
    QPalette palette = inputView_->palette();
    palette.setColor(QPalette::Text, VxColor::named(u"MiniWin-TitleColor").value_or(QColor(Qt::red)).current());
    palette.setColor(QPalette::PlaceholderText, VxColor::named(u"FG_3").value_or(QColor(Qt::red)).current());
    // A transparent base lets whatever is behind the edit show through.
    palette.setColor(QPalette::Base, Qt::transparent);
    inputView_->setPalette(palette);
}
