/*
 * Shows a translated notice and the reason in a centred label that fills the view. Loading only
 * records the address, so url() still answers.
 */
#include "Popover/UnavailableWebPageView.h"

#include <QLabel>
#include <QVBoxLayout>

UnavailableWebPageView::UnavailableWebPageView(const QString& reason, QWidget* parent)
    : WebPageView(parent), label_(new QLabel(this)) {
    label_->setText(qtTrId("WebView-Unavailable") + QStringLiteral("\n\n") + reason);
    // Plain text keeps markup characters in the reason as they are; left to detect the format, the
    // label could render them as rich text.
    label_->setTextFormat(Qt::PlainText);
    label_->setWordWrap(true);
    label_->setAlignment(Qt::AlignCenter);
    label_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->addWidget(label_);
}

void UnavailableWebPageView::load(const QUrl& url, const std::optional<QString>&) { url_ = url; }

// A page that never loaded has no script to run; the caller still hears back.
void UnavailableWebPageView::runJavaScript(const QString&, std::function<void(const QVariant&)> done) {
    if (done) done(QVariant());
}

QString UnavailableWebPageView::message() const { return label_->text(); }
