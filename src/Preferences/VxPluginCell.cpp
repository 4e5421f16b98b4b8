/*
 * Draws the list rows of the plugin panes and turns mouse presses into selection or a button
 * click. The base cell lays out an icon, a title and the accessory button a subclass supplies, and
 * takes its content from a model through subscriptions held in disposeBag. The labels and buttons
 * let the mouse through, so mousePressEvent decides by position what a press means. A click
 * changes the button at once; the subclass then asks its handler to store the change and puts the
 * button back if that was refused.
 */
#include "Preferences/VxPluginCell.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRadioButton>

#include "Extension/VxColor.h"
#include "UI/VxView.h"
#include "Util/Log.h"
#include "Util/PreferKey.h"
#include "Util/ReportingClient.h"

namespace {

constexpr int kPadding = 12;
constexpr int kIconTitleGap = 10;
constexpr int kDotSize = 8;
constexpr int kFocusRingWidth = 2;
constexpr qreal kFocusRingRadius = 4;

// The icon clipped to a circle of the icon view's size.
QPixmap roundIcon(const QPixmap& icon, int size, qreal scale, qreal alpha) {
    // A null pixmap is what the row gets before its icon is there, and it stays null so that the
    // label is blank.
    if (icon.isNull()) return {};
    // Sized in device pixels but painted in logical ones: for size 32 and a ratio of 2 it has 64
    // pixels a side, while the circle and the target rectangle stay 32.
    QPixmap round(QSize(size, size) * scale);
    round.setDevicePixelRatio(scale);
    round.fill(Qt::transparent);
    QPainter painter(&round);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath circle;
    circle.addEllipse(0, 0, size, size);
    painter.setClipPath(circle);
    painter.setOpacity(alpha);
    painter.drawPixmap(QRect(0, 0, size, size), icon);
    return round;
}

QLabel* transparentLabel(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

// The pressed cell hands the click on, so the button takes no press itself.
QRadioButton* makeRadioButton(QWidget* cell) {
    auto* button = new QRadioButton(cell);
    button->setAttribute(Qt::WA_TransparentForMouseEvents);
    button->setFocusPolicy(Qt::NoFocus);
    // Each button stands alone, so a click on one that is on turns it off; the Menu Bar pane needs
    // that to drop a plugin.
    button->setAutoExclusive(false);
    return button;
}

// Logs the click and reports it; a change not taken shows the stored state again.
void reportRadioClick(QRadioButton* button, const RadioStateChanged& changed, const QString& identifier, bool stored) {
    // The click has already flipped the button, so this is the wanted state. When the Dock row in
    // use is clicked, on is false, the Dock pane answers false, and the button goes back to
    // stored, which is true.
    const bool on = button->isChecked();
    logInfo(QStringLiteral("Radio button changed: ") + (on ? QStringLiteral("true") : QStringLiteral("false")));
    trackEvent(VxEvent::prefPluginRadio);
    if (!changed) return;
    const QPointer<QRadioButton> guard(button);
    // The call may remake the rows; the button then goes later, and is checked for.
    if (!changed(identifier, on) && guard) guard->setChecked(stored);
}

}  // namespace

VxPluginCell::VxPluginCell(std::function<Appearance()> appearance, QWidget* parent)
    : QWidget(parent),
      iconView_(transparentLabel(this)),
      titleLabel_(transparentLabel(this)),
      appearance_(std::move(appearance)),
      appearanceWatch_([this] {
          updateTitleColor();
          update();
      }) {
    iconView_->setFixedSize(kIconSize, kIconSize);
    // A title that contains markup is shown literally instead of being laid out as rich text.
    titleLabel_->setTextFormat(Qt::PlainText);
    // In a list a label would draw with the list's text role; the title is drawn in
    // the colour updateTitleColor() gives it.
    titleLabel_->setForegroundRole(QPalette::WindowText);
}

void VxPluginCell::setViewModel(std::shared_ptr<VxPluginCellModel> model) {
    // The subscriptions to the old model end before the model is let go. The new one is stored
    // before bind, whose handlers read viewModel_ for the colours. A null model leaves the cell
    // blank.
    resetContent();
    viewModel_ = std::move(model);
    if (viewModel_) bind(*viewModel_);
}

void VxPluginCell::resetContent() {
    disposeBag.dispose();
    iconView_->clear();
    titleLabel_->clear();
}

void VxPluginCell::bind(VxPluginCellModel& model) {
    // Blank until the icon has been decoded, off the main thread.
    disposeBag.add(model.icon.asObservable().subscribe([this](const QPixmap& icon) {
        // The alpha is painted into the pixmap, so a later change of enabled does not alter an
        // icon already set.
        iconView_->setPixmap(roundIcon(icon, kIconSize, devicePixelRatioF(), contentAlpha()));
    }));
    // Asked for after subscribing, so that the handler is in place when the icon arrives.
    model.requestIcon();
    titleLabel_->setText(model.title);
    disposeBag.add(model.rx_selected.asObservable().subscribe([this](const bool&) {
        // The value is ignored; the title colour and the painting read viewModel_->selected
        // themselves.
        updateTitleColor();
        update();
    }));
}

void VxPluginCell::updateTitleColor() {
    // White suits the selection fill outside the dark appearance; in dark the normal text colour
    // is kept.
    const bool whiteTitle = viewModel_ && viewModel_->selected && appearance_() != Appearance::dark;
    QColor color = whiteTitle ? QColor(Qt::white) : palette().color(QPalette::WindowText);
    // Multiplied, so that transparency in the palette colour survives: an alpha of 0.8 in a
    // disabled row becomes 0.4.
    color.setAlphaF(float(color.alphaF() * contentAlpha()));
    QPalette titlePalette = titleLabel_->palette();
    titlePalette.setColor(QPalette::WindowText, color);
    titleLabel_->setPalette(titlePalette);
}

// A cell without a model, such as the none row, counts as enabled. Nothing in the cells subscribes
// to enabled, so set it before setViewModel.
qreal VxPluginCell::contentAlpha() const { return !viewModel_ || viewModel_->enabled.value() ? 1.0 : 0.5; }

void VxPluginCell::setDrawFocusRing(bool draw) {
    if (drawFocusRing_ == draw) return;
    drawFocusRing_ = draw;
    update();
}

void VxPluginCell::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const bool selected = viewModel_ && viewModel_->selected;
    if (selected) painter.fillRect(rect(), VxColor::named(u"Vx-Plugin-Bg-Selected")->resolved(appearance_()));
    if (!drawFocusRing_) return;
    // On the selection fill the ring is white, elsewhere the highlight colour.
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(selected ? QColor(Qt::white) : palette().color(QPalette::Highlight), kFocusRingWidth));
    // The pen is centred on its path, so a ring 2 wide is moved in by 1 to keep its outer half
    // inside the cell.
    const qreal inset = kFocusRingWidth / 2.0;
    painter.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), kFocusRingRadius, kFocusRingRadius);
}

void VxPluginCell::mousePressEvent(QMouseEvent* event) {
    // Accepted for every button, so the press does not go on to the parent widget.
    event->accept();
    if (event->button() != Qt::LeftButton) return;
    QAbstractButton* button = accessory();
    // The zone runs from the button's left edge to the cell's right edge, at full height. In a
    // cell 300 wide with a button 20 wide it starts at 300 - 12 - 20 = 268. A press there on a
    // disabled button does nothing, not even select the row.
    if (button != nullptr && event->position().x() >= button->x()) {
        if (button->isEnabled()) button->click();
        return;
    }
    if (selectRequested) selectRequested();
}

void VxPluginCell::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int accessoryWidth = accessory() != nullptr ? accessory()->sizeHint().width() : 0;
    if (QAbstractButton* button = accessory()) {
        button->setGeometry(width() - kPadding - accessoryWidth, (height() - button->sizeHint().height()) / 2,
                            accessoryWidth, button->sizeHint().height());
    }
    iconView_->move(kPadding, (height() - kIconSize) / 2);
    const int titleX = kPadding + kIconSize + kIconTitleGap;
    // Two paddings are taken off, one right of the button and one between it and the title. With a
    // width of 300 and a button of 20 the title ends at 256, 12 short of the button at 268. A cell
    // too narrow for a title gets width 0 instead of a negative one.
    titleLabel_->setGeometry(titleX, 0, std::max(0, width() - titleX - accessoryWidth - 2 * kPadding), height());
}

GeneralPluginCell::GeneralPluginCell(std::function<void(const QString&)> toggleEnabled,
                                     std::function<Appearance()> appearance, QWidget* parent)
    : VxPluginCell(std::move(appearance), parent),
      toggleEnabled_(std::move(toggleEnabled)),
      checkBox_(new QCheckBox(this)),
      dotView_(new VxView(this)) {
    checkBox_->setAttribute(Qt::WA_TransparentForMouseEvents);
    checkBox_->setFocusPolicy(Qt::NoFocus);
    // clicked, unlike toggled, is not emitted by setChecked, so a state coming from the model does
    // not call toggleEnabled_ again.
    connect(checkBox_, &QCheckBox::clicked, this, &GeneralPluginCell::onCheckBoxChanged);
    dotView_->setAttribute(Qt::WA_TransparentForMouseEvents);
    dotView_->setFixedSize(kDotSize, kDotSize);
    // A radius of half the side makes the square view a circle.
    dotView_->setCornerRadius(kDotSize / 2.0);
    dotView_->setBackgroundColor(VxColor::named(u"HL"));
    dotView_->hide();
}

QAbstractButton* GeneralPluginCell::accessory() const { return checkBox_; }

void GeneralPluginCell::bind(VxPluginCellModel& model) {
    // The base comes first, and both subscriptions go into the same bag, so resetContent ends them
    // together with the base's.
    VxPluginCell::bind(model);
    disposeBag.add(model.isChecked.asObservable().subscribe([this](const bool& on) { checkBox_->setChecked(on); }));
    disposeBag.add(model.updateDot.asObservable().subscribe([this](const bool& dot) { dotView_->setVisible(dot); }));
}

void GeneralPluginCell::resizeEvent(QResizeEvent* event) {
    // The base has to place the check box first, since the dot is put 6 to the left of it.
    VxPluginCell::resizeEvent(event);
    dotView_->move(checkBox_->x() - kDotSize - kPadding / 2, (height() - kDotSize) / 2);
}

void GeneralPluginCell::onCheckBoxChanged() {
    logInfo(QStringLiteral("Check box changed: ") +
            (checkBox_->isChecked() ? QStringLiteral("true") : QStringLiteral("false")));
    trackEvent(VxEvent::prefPluginCheckBox);
    // Holding the model keeps it alive through toggleEnabled_, which may lead to new rows and the
    // end of this cell; self tells whether the cell is still there afterwards.
    const std::shared_ptr<VxPluginCellModel> model = viewModel();
    if (!model) return;
    const QPointer<GeneralPluginCell> self(this);
    toggleEnabled_(model->identifier);
    // A refused toggle republishes nothing: the box shows the stored state again.
    if (self) checkBox_->setChecked(model->isChecked.value());
}

RadioPluginCell::RadioPluginCell(std::function<Appearance()> appearance, QWidget* parent)
    : VxPluginCell(std::move(appearance), parent), radioButton_(makeRadioButton(this)) {
    connect(radioButton_, &QRadioButton::clicked, this, &RadioPluginCell::onRadioButtonChanged);
}

QAbstractButton* RadioPluginCell::accessory() const { return radioButton_; }

void RadioPluginCell::bind(VxPluginCellModel& model) {
    VxPluginCell::bind(model);
    // A model without a radio state is accepted too; its button then follows nothing.
    if (auto* radio = dynamic_cast<VxRadioPluginCellModel*>(&model)) {
        disposeBag.add(
            radio->radioSelected.asObservable().subscribe([this](const bool& on) { radioButton_->setChecked(on); }));
    }
    // Read once at binding, so a change of enabled needs the cell bound again or remade.
    radioButton_->setEnabled(model.enabled.value());
}

void RadioPluginCell::onRadioButtonChanged() {
    const std::shared_ptr<VxPluginCellModel> model = viewModel();
    const auto* radio = dynamic_cast<const VxRadioPluginCellModel*>(model.get());
    // Without a radio state the click stands.
    const bool stored = radio != nullptr ? radio->radioSelected.value() : radioButton_->isChecked();
    // Without a model there is no identifier to pass, so the handler is left out: the click is
    // logged and reported but changes nothing stored.
    reportRadioClick(radioButton_, model ? radioStateChanged : nullptr, model ? model->identifier : QString(), stored);
}

RadioNoneCell::RadioNoneCell(std::function<Appearance()> appearance, QWidget* parent)
    : VxPluginCell(std::move(appearance), parent),
      pluginID(QString::fromLatin1(kNoDockPluginID)),
      radioButton_(makeRadioButton(this)) {
    titleLabel()->setText(qtTrId("Pref-None"));
    // This binding has its own bag, because resetContent empties disposeBag. The state comes from
    // the cell's own relay, which the owner feeds, as this row needs no model.
    radioBinding_.add(radioSelected.asObservable().subscribe([this](const bool& on) { radioButton_->setChecked(on); }));
    connect(radioButton_, &QRadioButton::clicked, this,
            [this] { reportRadioClick(radioButton_, radioStateChanged, pluginID, radioSelected.value()); });
}

QAbstractButton* RadioNoneCell::accessory() const { return radioButton_; }
