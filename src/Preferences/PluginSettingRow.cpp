/*
 * Builds one settings row and reads its value back. make picks the control by the setting's type,
 * and the control starts from the saved value or else the default. User edits are only announced
 * through the notification centre; the new value is worked out when updatedPref is called, from a
 * copy of the setting, so the row's own setting keeps what it was built with.
 */
#include "Preferences/PluginSettingRow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <cmath>

#include "Util/Log.h"
#include "Util/NotificationCenter.h"
#include "Util/VxAppNotifications.h"

namespace {

constexpr int kFontSize = 13;

// Missing text and text that is no whole decimal number both give nothing, so callers can fall
// back the same way for "2.5" as for no value.
std::optional<qlonglong> integerValue(const std::optional<QString>& text) {
    if (!text) return std::nullopt;
    bool ok = false;
    const qlonglong value = text->toLongLong(&ok, 10);
    return ok ? std::optional(value) : std::nullopt;
}

QFont rowFont() {
    QFont font;
    font.setPixelSize(kFontSize);
    return font;
}

}  // namespace

std::optional<QString> normalisedNumber(const QString& text) {
    bool ok = false;
    const double value = QLocale::c().toDouble(text.trimmed(), &ok);
    // Parsing can succeed for "inf" and "nan", which are no usable settings, hence the second
    // test.
    if (!ok || !std::isfinite(value)) return std::nullopt;
    return QLocale::c().toString(value, 'g', QLocale::FloatingPointShortest);
}

PluginSettingRow::PluginSettingRow(const PrefItem& pref, QWidget* form, NotificationCenter& notifications)
    : VxView(form), pref_(pref), notifications_(notifications) {
    titleLabel_ = new QLabel(pref.title + QLatin1Char(':'), this);
    titleLabel_->setFont(rowFont());
    titleLabel_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

PluginSettingRow* PluginSettingRow::make(const PrefItem& pref, QWidget* form, int index,
                                         NotificationCenter& notifications) {
    auto* row = new PluginSettingRow(pref, form, notifications);
    // Each branch must set control_, which the font call below and resizeEvent use without a
    // check.
    switch (pref.type) {
        case PrefType::text:
        case PrefType::number: row->makeTextInput(); break;
        case PrefType::popup: row->makeSelectionButton(); break;
        case PrefType::checkbox: row->makeCheckBoxButton(); break;
    }
    row->control_->setFont(rowFont());
    // Row 2 in a form 400 wide starts at y = 10 + (2 + 28) * 2 = 70 and is 400 - 20 = 380 wide.
    row->setGeometry(kMargin, kMargin + (kRowGap + kRowHeight) * index, form->width() - 2 * kMargin, kRowHeight);
    return row;
}

void PluginSettingRow::makeTextInput() {
    // A saved empty string counts as a value and is shown as empty; the default applies only when
    // nothing is saved.
    textInput_ = new QLineEdit(pref_.value.value_or(pref_.defaultValue.value_or(QString())), this);
    control_ = textInput_;
    // textEdited reports typing but not setText, so text set by code posts no change.
    connect(textInput_, &QLineEdit::textEdited, this, [this] {
        if (pref_.type == PrefType::number) markNumber();
        postChanged();
    });
    connect(textInput_, &QLineEdit::editingFinished, this, [this] { postEndEditing(true); });
    // Checked once at the start as well, so a saved value that is no number is marked before any
    // edit.
    if (pref_.type == PrefType::number) markNumber();
}

void PluginSettingRow::markNumber() {
    const bool valid = normalisedNumber(textInput_->text()).has_value();
    textInput_->setStyleSheet(valid ? QString() : QStringLiteral("QLineEdit { border: 1px solid #E5484D; }"));
    textInput_->setToolTip(valid ? QString() : qtTrId("Pref-NotANumber"));
}

void PluginSettingRow::makeSelectionButton() {
    selectionButton_ = new QComboBox(this);
    control_ = selectionButton_;
    // Repeated titles stay: the index saved is the option's place in the list.
    selectionButton_->addItems(pref_.options);
    // A saved value that is no integer falls back to the default, then to 0. An integer outside
    // the list does not fall back: "7" with three options selects nothing.
    const qlonglong index = integerValue(pref_.value).value_or(integerValue(pref_.defaultValue).value_or(0));
    selectionButton_->setCurrentIndex(index >= 0 && index < pref_.options.size() ? int(index) : -1);
    // activated is emitted for the user's choice only, so setting the index above or from code
    // announces no edit.
    connect(selectionButton_, &QComboBox::activated, this, [this] { postEndEditing(false); });
}

void PluginSettingRow::makeCheckBoxButton() {
    checkBoxButton_ = new QCheckBox(pref_.title, this);
    control_ = checkBoxButton_;
    std::optional<qlonglong> value = integerValue(pref_.value);
    if (!value) value = integerValue(pref_.defaultValue);
    if (!value) logError(QStringLiteral("No value or default value found."));
    // An empty optional never equals 1, so a box without a readable value starts unchecked, as
    // does any integer other than 1.
    checkBoxButton_->setChecked(value == 1);
    connect(checkBoxButton_, &QCheckBox::clicked, this, [this] { postEndEditing(false); });
}

void PluginSettingRow::postChanged() { notifications_.post(VxAppNotification::pluginSettingsRowChanged); }

void PluginSettingRow::postEndEditing(bool showHud) {
    VxAppNotification::PluginSettingsEndEditing{showHud}.post(notifications_);
}

PrefItem PluginSettingRow::updatedPref() const {
    PrefItem item = pref_;
    switch (pref_.type) {
        case PrefType::text: item.value = textInput_->text(); break;
        case PrefType::number:
            // While the text is no finite number, the copy keeps the value the row was built with,
            // not the last valid one typed.
            if (auto number = normalisedNumber(textInput_->text())) item.value = *number;
            break;
        case PrefType::popup: item.value = QString::number(selectionButton_->currentIndex()); break;
        case PrefType::checkbox:
            item.value = checkBoxButton_->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
            break;
    }
    return item;
}

void PluginSettingRow::resizeEvent(QResizeEvent* event) {
    VxView::resizeEvent(event);
    // Title and control get the same width: in a row 500 wide the title takes 0 to 200 and the
    // control 205 to 405. A field 22 high is centred at y = (28 - 22) / 2 = 3.
    const int share = int(width() * kControlShare);
    titleLabel_->setGeometry(0, 0, share, height());
    const int controlHeight = textInput_ ? kFieldHeight : kButtonHeight;
    control_->setGeometry(share + kTitleGap, (height() - controlHeight) / 2, share, controlHeight);
}
