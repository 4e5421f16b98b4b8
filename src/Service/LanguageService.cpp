/*
 * Switches the keyboard to the first Latin layout for a search and back afterwards.
 * switchInputSourceForSearch() remembers the locked layout in cachedSource_, which
 * restoreInputSource() empties as it selects that layout again; with nothing remembered, restoring
 * does nothing.
 */
#include "Service/LanguageService.h"

#include <QLocale>
#include <algorithm>
#include <utility>

#include "Util/PreferKey.h"

namespace {

// The position of the first layout that passes `matches`; nothing when none does.
template <typename Predicate>
std::optional<qsizetype> firstLayout(const std::vector<KeyboardLayout>& layouts, Predicate matches) {
    const auto found = std::find_if(layouts.begin(), layouts.end(), matches);
    if (found == layouts.end()) return std::nullopt;
    return std::distance(layouts.begin(), found);
}

}  // namespace

LanguageService::LanguageService(std::unique_ptr<KeyboardLayouts> layouts, const UserDefaults& settings)
    : langCode(currentLanguageCode()), layouts_(std::move(layouts)), settings_(settings) {}

void LanguageService::switchInputSourceForSearch() {
    if (!preferBool(settings_, PreferKey::forceEngOnSearch)) return;
    const std::vector<KeyboardLayout> layouts = layouts_->layouts();
    if (!cachedSource_) {
        // A second switch before a restore keeps the layout to return to.
        const std::optional<qsizetype> locked = layouts_->lockedLayout();
        // The index is checked against the list fetched above, and the identifier is kept instead
        // of the index because positions can shift before the restore.
        if (locked && *locked >= 0 && *locked < static_cast<qsizetype>(layouts.size())) {
            cachedSource_ = layouts[static_cast<size_t>(*locked)].identifier;
        }
    }
    if (const auto latin = firstLayout(layouts, [](const KeyboardLayout& layout) { return layout.latin; })) {
        layouts_->lock(*latin);
    }
}

void LanguageService::restoreInputSource() {
    if (!cachedSource_) return;
    // Emptied before the lookup, so a layout that has since gone is forgotten and the next switch
    // remembers afresh.
    const QString identifier = *std::exchange(cachedSource_, std::nullopt);
    const auto remembered = firstLayout(
        layouts_->layouts(), [&identifier](const KeyboardLayout& layout) { return layout.identifier == identifier; });
    if (remembered) layouts_->lock(*remembered);
}

// A locale named en_US gives en; a name without an underscore, such as C, comes back whole.
QString LanguageService::currentLanguageCode() { return QLocale().name().section(QLatin1Char('_'), 0, 0); }
