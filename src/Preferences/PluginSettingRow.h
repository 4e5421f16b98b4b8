#pragma once
// One row of a plugin's settings form: the setting's title on the left and, by the
// setting's type, a text field, a number field, a pop-up or a check box on the
// right. A row writes nothing: it reports edits to the notification centre it is
// handed ("pluginSettingsRow.changed" per keystroke, "pluginSettingsRow.endEditing"
// when an edit ends) and hands back its setting with the value it shows on request.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

#include "Plugin/PrefItem.h"
#include "UI/VxView.h"

class NotificationCenter;

class PluginSettingRow : public VxView {
    Q_OBJECT
  public:
    static constexpr int kRowHeight = 28;
    static constexpr int kRowGap = 2;
    static constexpr int kMargin = 10;
    static constexpr double kControlShare = 0.4;
    static constexpr int kTitleGap = 5;
    static constexpr int kFieldHeight = 22;
    static constexpr int kButtonHeight = 26;

    // The row for the setting, by its type, placed as row `index` of the form;
    // its edits are told to `notifications`.
    static PluginSettingRow* make(const PrefItem& pref, QWidget* form, int index, NotificationCenter& notifications);

    const PrefItem& pref() const { return pref_; }
    // The setting with the value the control shows: a text field's text; a number
    // field's number in its shortest C-locale form, or the value as it was while
    // the field holds no finite number; the pop-up's option index ("-1" for none);
    // "1" or "0" for the check box.
    PrefItem updatedPref() const;

    QLabel* titleLabel() const { return titleLabel_; }
    // The text or number field; none in pop-up and check-box rows.
    QLineEdit* textInput() const { return textInput_; }
    QComboBox* selectionButton() const { return selectionButton_; }
    QCheckBox* checkBoxButton() const { return checkBoxButton_; }

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    PluginSettingRow(const PrefItem& pref, QWidget* form, NotificationCenter& notifications);
    void makeTextInput();
    void makeSelectionButton();
    void makeCheckBoxButton();
    // Marks a number field that holds no finite number.
    void markNumber();
    void postChanged();
    void postEndEditing(bool showHud);

    PrefItem pref_;
    NotificationCenter& notifications_;
    QPointer<QLabel> titleLabel_;
    QPointer<QLineEdit> textInput_;
    QPointer<QComboBox> selectionButton_;
    QPointer<QCheckBox> checkBoxButton_;
    QPointer<QWidget> control_;
};

// The normalised text of a number typed in a settings field: a finite number in C
// notation, written in its shortest form ("3.50" gives "3.5"); nothing otherwise.
std::optional<QString> normalisedNumber(const QString& text);
