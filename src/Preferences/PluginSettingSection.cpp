/*
 * Stacks the setting rows of one form and collects their values. reloadData replaces all rows and
 * rebuilds the Tab order from those with a text field; currentPrefs asks each row for its setting,
 * in the order the list was given.
 */
#include "Preferences/PluginSettingSection.h"

#include <QLineEdit>

#include "Preferences/PluginSettingRow.h"

PluginSettingSection::PluginSettingSection(NotificationCenter& notifications, QWidget* parent)
    : VxView(parent), notifications_(notifications) {
    setBackgroundColor(VxColor::named(u"Vx-Setting-Bg"));
}

void PluginSettingSection::reloadData(const QList<PrefItem>& prefs) {
    qDeleteAll(rows_);
    rows_.clear();
    // The old fields were deleted with their rows, so the loop must be emptied before it is filled
    // again.
    tabLoop_.clear();
    for (int i = 0; i < prefs.size(); ++i) {
        PluginSettingRow* row = PluginSettingRow::make(prefs[i], this, i, notifications_);
        row->show();
        rows_.append(row);
        if (row->textInput() != nullptr) tabLoop_.append(row->textInput());
    }
    setMinimumHeight(contentHeight());
}

QList<PrefItem> PluginSettingSection::currentPrefs() const {
    QList<PrefItem> prefs;
    prefs.reserve(rows_.size());
    for (const PluginSettingRow* row : rows_) prefs.append(row->updatedPref());
    return prefs;
}

int PluginSettingSection::contentHeight() const {
    if (rows_.isEmpty()) return 0;
    // Gaps lie only between rows: three rows need 20 + 3 * 28 + 2 * 2 = 108.
    return 2 * PluginSettingRow::kMargin + int(rows_.size()) * PluginSettingRow::kRowHeight +
           int(rows_.size() - 1) * PluginSettingRow::kRowGap;
}

bool PluginSettingSection::focusNextPrevChild(bool next) {
    // When the focus is not in a line edit the cast gives null, which is not in the loop, and Qt's
    // usual order applies.
    const qsizetype at = tabLoop_.indexOf(qobject_cast<QLineEdit*>(focusWidget()));
    if (at < 0) return VxView::focusNextPrevChild(next);
    const qsizetype count = tabLoop_.size();
    // Adding count - 1 steps back without going negative: from field 0 of three, (0 + 2) % 3 = 2,
    // the last.
    const qsizetype to = (at + (next ? 1 : count - 1)) % count;
    tabLoop_[to]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

void PluginSettingSection::resizeEvent(QResizeEvent* event) {
    VxView::resizeEvent(event);
    for (PluginSettingRow* row : rows_) {
        row->resize(width() - 2 * PluginSettingRow::kMargin, PluginSettingRow::kRowHeight);
    }
}
