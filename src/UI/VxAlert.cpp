#include "UI/VxAlert.h"

#include <QCursor>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>

#include "Extension/ImageOps.h"
#include "UI/ApplicationIcon.h"
#include "UI/FloatingDialogs.h"
#include "UI/ScreenFit.h"
#include "UI/WindowFrame.h"
#include "Util/BundleInfo.h"
#include "Util/Log.h"
#include "Util/MainThread.h"

namespace {

constexpr int kIconSide = 64;
// A readable line, as Qt's own wrapping labels choose one: eighty average characters.
constexpr int kReadableLineCharacters = 80;
// On a screen too short for the texts, at least this many lines of them stay in view.
constexpr int kLeastShownLines = 3;

QLabel* plainLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);  // texts may carry plugin names: never rich text
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

struct FittedWords {
    QString text;
    int widestWord = 0;  // the advance of its widest word
};

// The text with each word wider than `width` elided in its middle, so that a link or a
// path keeps its start and end on one line instead of breaking across many.
FittedWords withWordsWithin(const QString& text, const QFontMetrics& metrics, int width) {
    static const QRegularExpression word(QStringLiteral("\\S+"));
    FittedWords fitted;
    qsizetype from = 0;
    for (const QRegularExpressionMatch& match : word.globalMatch(text)) {
        fitted.text += QStringView(text).mid(from, match.capturedStart() - from);
        QString found = match.captured();
        int advance = metrics.horizontalAdvance(found);
        if (advance > width) {
            found = metrics.elidedText(found, Qt::ElideMiddle, width);
            advance = metrics.horizontalAdvance(found);
        }
        fitted.text += found;
        fitted.widestWord = std::max(fitted.widestWord, advance);
        from = match.capturedEnd();
    }
    fitted.text += QStringView(text).mid(from);
    return fitted;
}

QPushButton* addButton(QHBoxLayout* row, const QString& title, const QString& name, QDialog* alert, int response) {
    auto* button = new QPushButton(title, alert);
    button->setObjectName(name);
    QObject::connect(button, &QPushButton::clicked, alert, [alert, response] { alert->done(response); });
    row->addWidget(button);
    return button;
}

// Runs the closure picked for the dialog's ending once, then lets the dialog go.
void answerWhenFinished(VxAlert* alert, std::function<void(int)> answer) {
    alert->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(alert, &QDialog::finished, alert, std::move(answer), Qt::SingleShotConnection);
}

}  // namespace

VxAlert::VxAlert(const AlertRequest& request, const QImage& shownIcon, QWidget* parent)
    : QDialog(parent), shownIcon_(shownIcon), textArea_(new QScrollArea(this)), fittedFrame_(kAssumedWindowFrame) {
    setObjectName("VxAlert");
    setWindowTitle(appName());  // untitled, the window manager would show the program's file name
    auto* columns = new QHBoxLayout(this);
    auto* icon = new QLabel(this);
    icon->setObjectName("iconView");
    icon->setFixedSize(kIconSide, kIconSide);
    if (!shownIcon_.isNull()) {
        icon->setPixmap(
            QPixmap::fromImage(shownIcon_).scaled(kIconSide, kIconSide, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
    columns->addWidget(icon, 0, Qt::AlignTop);

    auto* rightColumn = new QVBoxLayout;
    columns->addLayout(rightColumn, 1);
    auto* texts = new QWidget;
    auto* textLines = new QVBoxLayout(texts);
    textLines->setContentsMargins(0, 0, 0, 0);
    if (!request.title.isEmpty()) {
        QLabel* title = plainLabel(request.title, texts);
        QFont bold = title->font();
        bold.setBold(true);
        title->setFont(bold);
        labels_.append(title);
    }
    if (!request.content.isEmpty()) labels_.append(plainLabel(request.content, texts));
    for (QLabel* label : labels_) {
        textLines->addWidget(label);
        texts_.append(label->text());
    }
    textLines->addStretch();
    textArea_->setObjectName("textArea");
    textArea_->setFrameShape(QFrame::NoFrame);
    textArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    textArea_->setWidgetResizable(true);
    textArea_->setWidget(texts);
    textArea_->viewport()->setAutoFillBackground(false);
    texts->setAutoFillBackground(false);
    rightColumn->addWidget(textArea_);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    QPushButton* confirm = addButton(buttons, request.confirmTitle, "confirmButton", this, confirmed);
    confirm->setDefault(true);
    if (request.cancelTitle) addButton(buttons, *request.cancelTitle, "cancelButton", this, cancelled);
    rightColumn->addLayout(buttons);
}

void VxAlert::setVisible(bool visible) {
    if (visible && !isVisible()) {
        if (const QRect area = availableArea(); area.isValid()) fitInto(area, windowFrame(*this));
    }
    QDialog::setVisible(visible);
}

bool VxAlert::event(QEvent* event) {
    const bool handled = QDialog::event(event);
    // The window manager's frame is known once it has framed the alert, which moves it.
    if (event->type() == QEvent::Move && isVisible() && windowFrame(*this) != fittedFrame_) {
        if (const QRect area = availableArea(); area.isValid()) {
            fitInto(area, windowFrame(*this));
            const QPoint inside = topLeftInside(QRect(pos(), size().grownBy(fittedFrame_)), area);
            if (inside != pos()) move(inside);
        }
    }
    return handled;
}

// The screen QDialog centres the alert on: its window's, else the one under the pointer;
// scaled, the part of its area whole pixels of the application hold (UI/ScreenFit.h).
QRect VxAlert::availableArea() const {
    const QWindow* owner = parentWidget() != nullptr ? parentWidget()->window()->windowHandle() : nullptr;
    if (owner == nullptr && windowHandle() != nullptr) owner = windowHandle()->transientParent();
    const QScreen* shownOn = owner != nullptr ? owner->screen() : QGuiApplication::screenAt(QCursor::pos());
    if (shownOn == nullptr) shownOn = screen();
    return shownOn != nullptr ? fittingArea(shownOn->availableGeometry(), shownOn->devicePixelRatio()) : QRect();
}

void VxAlert::fitInto(const QRect& area, const QMargins& frame) {
    fittedFrame_ = frame;
    auto* columns = static_cast<QHBoxLayout*>(layout());
    const QMargins margins = columns->contentsMargins();
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, textArea_->verticalScrollBar());
    const int besideTexts = margins.left() + margins.right() + kIconSide + columns->spacing() + scrollBar;
    const int room = area.width() - frame.left() - frame.right() - besideTexts;
    const int widest = std::max(kIconSide, std::min(fontMetrics().averageCharWidth() * kReadableLineCharacters, room));

    // As wide as the widest text wants and its widest word, up to a readable line that the screen holds.
    int textWidth = 0;
    for (qsizetype i = 0; i < labels_.size(); ++i) {
        const FittedWords fitted = withWordsWithin(texts_[i], labels_[i]->fontMetrics(), widest);
        labels_[i]->setText(fitted.text);
        textWidth = std::max(
            {textWidth, fitted.widestWord, labels_[i]->sizeHint().width(), labels_[i]->minimumSizeHint().width()});
    }
    textWidth = std::min(textWidth, widest);
    const int textsHeight = textArea_->widget()->heightForWidth(textWidth);

    // As high as the texts where the screen holds them with the buttons and the frame;
    // else the texts scroll in what the screen leaves them.
    textArea_->setFixedSize(textWidth, textsHeight);
    columns->activate();
    const QSize wanted = sizeHint();
    const int leastTexts = std::min(textsHeight, kLeastShownLines * fontMetrics().lineSpacing());
    const QSize least(wanted.width(), wanted.height() - (textsHeight - leastTexts));
    const int shownHeight = textsHeight - (wanted.height() - sizeInside(wanted, least, frame, area).height());
    // Told, not left to the scroll area: a scroll bar shown as needed narrows the texts,
    // which then need more height, and would stay where they fit without it.
    const bool scrolls = shownHeight < textsHeight;
    textArea_->setVerticalScrollBarPolicy(scrolls ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    textArea_->setFixedSize(textWidth + (scrolls ? scrollBar : 0), shownHeight);
    columns->activate();
    resize(sizeHint());
}

void showAlertWindow(AlertRequest request) {
    logInfo("show alert sheet modal");
    postToMain([request = std::move(request)] {
        const QImage icon = request.icon.isNull() ? applicationIconImage(kIconSide) : circleCropped(request.icon);
        auto* alert = new VxAlert(request, icon);
        alert->setWindowModality(Qt::ApplicationModal);
        openAboveFloatingWindows(alert);
        answerWhenFinished(alert, [onConfirmed = request.onConfirmed, onCancelled = request.onCancelled](int response) {
            if (response == VxAlert::confirmed && onConfirmed) onConfirmed();
            if (response == VxAlert::cancelled && onCancelled) onCancelled();
        });
        alert->show();
        alert->raise();
        alert->activateWindow();
    });
}

void showAlertSheet(QWidget* window, AlertRequest request) {
    logInfo("show alert sheet window");
    const QImage icon = request.icon.isNull() ? applicationIconImage(kIconSide) : request.icon;
    auto* alert = new VxAlert(request, icon, window);
    alert->setWindowFlag(Qt::Sheet);
    answerWhenFinished(alert, [onConfirmed = request.onConfirmed, onCancelled = request.onCancelled](int response) {
        if (response == VxAlert::confirmed) {
            if (onConfirmed) onConfirmed();
        } else if (onCancelled) {
            onCancelled();
        }
    });
    alert->open();  // modal to its window only
}
