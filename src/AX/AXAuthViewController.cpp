/*
 * Builds the permission content in two passes: the first makes and lays out the widgets, mostly
 * without text, the second fills in wording, colours and the check box state. Both share the
 * member pointers, so recolouring needs the widgets to exist already. The feature rows are read
 * from the view model once, while the panel is built, and keep that wording; the check box asks
 * the session again at each click.
 */
#include "AX/AXAuthViewController.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "Extension/VxColor.h"
#include "UI/ApplicationIcon.h"
#include "UI/VxAlert.h"
#include "UI/VxImageView.h"
#include "Util/Log.h"
#include "Util/ReportingClient.h"

namespace {

constexpr int kLogoSide = 64;
constexpr int kTitlePixels = 18;
constexpr int kTextPixels = 13;
constexpr int kPanelRadius = 8;

// The label starts without a parent; the widget whose layout it joins becomes its owner. Plain
// text keeps Qt from taking a translation for rich text.
QLabel* wrappingLabel(const QString& text, int pixels, bool bold = false) {
    auto* label = new QLabel(text);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    font.setPixelSize(pixels);
    font.setBold(bold);
    label->setFont(font);
    return label;
}

void setTextColor(QLabel* label, const QColor& color) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

}  // namespace

// viewModel_ keeps a reference to `capabilities`, so that object must outlive this controller.
AXAuthViewController::AXAuthViewController(InputCapabilities& capabilities, std::function<Appearance()> appearance,
                                           QObject* parent)
    : VxViewController(parent), viewModel_(capabilities), appearance_(std::move(appearance)) {}

AXAuthViewController::~AXAuthViewController() = default;

QWidget* AXAuthViewController::loadView() {
    auto* root = new VxView();
    auto* layout = new QVBoxLayout(root);
    layout->setContentsMargins(24, 20, 24, 20);
    layout->setSpacing(12);

    auto* header = new QHBoxLayout();
    logoView_ = new VxImageView();
    logoView_->setFixedSize(kLogoSide, kLogoSide);
    titleLabel_ = wrappingLabel(QString(), kTitlePixels, true);
    header->addWidget(logoView_);
    header->addWidget(titleLabel_, 1);
    layout->addLayout(header);

    needsPermissionLabel_ = wrappingLabel(QString(), kTextPixels);
    layout->addWidget(needsPermissionLabel_);
    layout->addWidget(makeExamplePanel());
    ifDisabledLabel_ = wrappingLabel(QString(), kTextPixels);
    layout->addWidget(ifDisabledLabel_);

    openPrefsButton_ = new QPushButton();
    // Hidden explicitly, it stays so when the window is shown, and the layout gives it no room.
    openPrefsButton_->hide();
    layout->addWidget(openPrefsButton_, 0, Qt::AlignRight);
    layout->addStretch();
    return root;
}

QWidget* AXAuthViewController::makeExamplePanel() {
    bgView_ = new VxView();
    bgView_->setCornerRadius(kPanelRadius);
    auto* layout = new QVBoxLayout(bgView_);
    layout->setContentsMargins(16, 12, 16, 14);
    layout->setSpacing(8);
    howLookLabel_ = wrappingLabel(QString(), kTextPixels);
    layout->addWidget(howLookLabel_);
    checkBox_ = new QCheckBox(qtTrId("AX-ExampleLabel"));
    layout->addWidget(checkBox_);

    auto* rows = new QGridLayout();
    rows->setHorizontalSpacing(16);
    rows->setColumnStretch(1, 1);
    for (const AXFeatureState& feature : viewModel_.features()) {
        const int row = static_cast<int>(featureLabels_.size());
        QLabel* title = wrappingLabel(feature.title, kTextPixels, true);
        // Unwrapped titles hold column 0 at the width of the longest one; the stretch on column 1
        // leaves the rest to the wrapping status.
        title->setWordWrap(false);
        QLabel* status = wrappingLabel(feature.status, kTextPixels);
        rows->addWidget(title, row, 0, Qt::AlignTop);
        rows->addWidget(status, row, 1, Qt::AlignTop);
        featureLabels_.emplace_back(title, status);
    }
    layout->addLayout(rows);
    return bgView_;
}

void AXAuthViewController::viewDidLoad() {
    VxViewController::viewDidLoad();
    titleLabel_->setText(qtTrId("AX-Title"));
    needsPermissionLabel_->setText(qtTrId("AX-Message"));
    openPrefsButton_->setText(qtTrId("AX-OpenPrefs"));
    howLookLabel_->setText(qtTrId("AX-HowLook"));
    ifDisabledLabel_->setText(qtTrId("AX-IfDisabled"));

    // Coloured for the appearance now, and again at every switch.
    const auto recolour = [this] { applyAppearance(appearance_() == Appearance::dark); };
    recolour();
    // The callback holds `this`. The watch is the last member declared and so the first destroyed,
    // before the appearance_ and featureLabels_ that the callback reads.
    appearanceWatch_ = std::make_unique<AppearanceWatch>(recolour);

    checkBox_->setChecked(viewModel_.isTrusted());
    // `clicked` comes from the user's clicks and not from setChecked(), so the handler can set the
    // box without calling itself again.
    connect(checkBox_, &QCheckBox::clicked, this, &AXAuthViewController::onCheckBoxCilcked);
    logoView_->setImage(applicationIconImage(kLogoSide));
}

void AXAuthViewController::applyAppearance(bool dark) {
    const QColor ink = dark ? Qt::white : Qt::black;
    const auto faded = [&ink](double opacity) {
        QColor color = ink;
        color.setAlphaF(static_cast<float>(opacity));
        return color;
    };
    setTextColor(titleLabel_, faded(0.8));
    for (QLabel* label : {needsPermissionLabel_.data(), howLookLabel_.data(), ifDisabledLabel_.data()}) {
        setTextColor(label, faded(0.6));
    }
    for (const auto& [title, status] : featureLabels_) {
        setTextColor(title, faded(0.8));
        setTextColor(status, faded(0.6));
    }
    // Dark gives black at a tenth of full opacity, so what lies behind shows through; light gives
    // opaque white.
    QColor panel = dark ? QColor(Qt::black) : QColor(Qt::white);
    if (dark) panel.setAlphaF(0.1F);
    bgView_->setBackgroundColor(VxColor(panel));
    // The style draws the box in the base colour, which vanishes on a dark panel.
    QPalette boxPalette = checkBox_->palette();
    boxPalette.setColor(QPalette::Base, dark ? QColor(0x4a, 0x4a, 0x4c) : QColor(Qt::white));
    boxPalette.setColor(QPalette::WindowText, faded(0.8));
    checkBox_->setPalette(boxPalette);
}

void AXAuthViewController::onCheckBoxCilcked() {
    trackEvent(VxEvent::AXClickedExampleCheckBox);
    // Qt has already flipped the box when the click arrives. With something missing, an empty box
    // is ticked by now and this clears it; the answer is asked afresh, so it may differ from the
    // one at loading.
    checkBox_->setChecked(viewModel_.isTrusted());
    QWidget* window = view()->window();
    // QWidget::window() returns the widget itself when it has no parent window, so equality means
    // there is no window to attach the sheet to.
    if (window == view()) {
        logError(QStringLiteral("no view.window found."));
        return;
    }
    showAlertSheet(window, {qtTrId("AX-ClickOnExample"), qtTrId("AX-Checkbox"), QStringLiteral("Close"), std::nullopt,
                            QImage(), nullptr, nullptr});
}
