#include "UI/VxAlert.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "Extension/ImageOps.h"
#include "UI/FloatingDialogs.h"
#include "Util/BundleInfo.h"
#include "Util/Log.h"
#include "Util/MainThread.h"

namespace {

constexpr int kIconSide = 64;

QImage applicationIcon() { return QApplication::windowIcon().pixmap(kIconSide).toImage(); }

QLabel* plainLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);  // texts may carry plugin names: never rich text
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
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
    : QDialog(parent), shownIcon_(shownIcon) {
    setObjectName("VxAlert");
    setWindowTitle(appName());  // untitled, the window manager would show the program's file name
    auto* columns = new QHBoxLayout(this);
    auto* icon = new QLabel(this);
    icon->setPixmap(
        QPixmap::fromImage(shownIcon_).scaled(kIconSide, kIconSide, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    columns->addWidget(icon, 0, Qt::AlignTop);

    auto* texts = new QVBoxLayout;
    columns->addLayout(texts, 1);
    if (!request.title.isEmpty()) {
        QLabel* title = plainLabel(request.title, this);
        QFont bold = title->font();
        bold.setBold(true);
        title->setFont(bold);
        texts->addWidget(title);
    }
    if (!request.content.isEmpty()) texts->addWidget(plainLabel(request.content, this));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    QPushButton* confirm = addButton(buttons, request.confirmTitle, "confirmButton", this, confirmed);
    confirm->setDefault(true);
    if (request.cancelTitle) addButton(buttons, *request.cancelTitle, "cancelButton", this, cancelled);
    texts->addLayout(buttons);
}

void showAlertWindow(AlertRequest request) {
    logInfo("show alert sheet modal");
    postToMain([request = std::move(request)] {
        const QImage icon = request.icon.isNull() ? applicationIcon() : circleCropped(request.icon);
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
    const QImage icon = request.icon.isNull() ? applicationIcon() : request.icon;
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
