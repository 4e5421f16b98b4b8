// The three list builders: plugin items of a normal tab, the search results and
// the clipboard history. Each rebuilds the whole list and publishes it.
#include <algorithm>

#include "DataModel/WPlugin.h"
#include "Mini/MiniMainViewModel.h"
#include "Mini/MiniText.h"
#include "Service/WebSearchService.h"
#include "Util/LinkText.h"
#include "Util/Log.h"
#include "Util/NotificationCenter.h"
#include "Util/VxAppNotifications.h"

using SurfaceData::MiniWinData;

namespace {

// The tab that lists a category's items; the two enumerations number them differently.
std::optional<MiniTabIndex> tabOf(Category category) {
    switch (category) {
        case Category::fav: return MiniTabIndex::fav;
        case Category::news: return MiniTabIndex::news;
        case Category::quick: return MiniTabIndex::quick;
        // A category with no tab here gives no value, which equals no tab, so buildTabCellModels
        // leaves its items out.
        default: return std::nullopt;
    }
}

// Smaller ranks first: keyword matches, then earlier occurrences in the name
// (counted in characters; a name without the text counts whole).
struct SearchRank {
    // The default comparison goes through the fields in declaration order and false sorts before
    // true, so any keyword match beats any position. Swapping the two fields would change the
    // order of the results.
    bool keywordMiss;
    qsizetype position;
    auto operator<=>(const SearchRank&) const = default;
};

// Searching "note" ranks "Notebook" at position 0 and "Quick Note" at 6. A plugin called "Memo"
// with the keyword "note" misses in the name and counts its whole length, 4, but still comes
// before both because its keywordMiss is false.
SearchRank searchRank(const WPlugin& plugin, const QString& term, const QString& lowerQuery) {
    const QString name = plugin.name.toLower();
    const qsizetype at = name.indexOf(lowerQuery);
    const qsizetype position = characterCount(at < 0 ? QStringView(name) : QStringView(name).left(at));
    return {!plugin.queryKeywords.contains(term), position};
}

// The filter has to arrive in lower case, since only the entry's side is lowered here. An entry
// with a file path is judged by its last path component alone, even if it also has a string: for
// "/docs/Report.pdf", "report" matches and "docs" does not. A path without a slash is used whole,
// because lastIndexOf gives -1 and the cut starts at 0.
bool matchesFilter(const WPasteboard& entry, const QString& filter) {
    if (entry.filePath) return entry.filePath->mid(entry.filePath->lastIndexOf(u'/') + 1).toLower().contains(filter);
    if (entry.string) return entry.string->toLower().contains(filter);
    return false;
}

}  // namespace

bool MiniMainViewModel::pluginSearchOrder(const MiniWinData& a, const MiniWinData& b, const QString& term,
                                          const QString& query) {
    // An item without a plugin comes before nothing, and nothing comes before it.
    if (!a.plugin || !b.plugin) return false;
    const QString lowerQuery = query.toLower();
    return searchRank(*a.plugin, term, lowerQuery) < searchRank(*b.plugin, term, lowerQuery);
}

// The item must have a plugin, which is dereferenced unchecked; both builders test for it before
// they call.
MiniMainViewCellModelPtr MiniMainViewModel::pluginRow(const MiniWinData& item) const {
    auto model = std::make_shared<MiniMainViewCellModel>(item.plugin->identifier, item.jsID, item.miniIndex,
                                                         item.plugin->resolvedCategory(), sources_.rows);
    model->configure(item);
    return model;
}

void MiniMainViewModel::buildTabCellModels() {
    const MiniTabIndex tab = currentTab.value();
    if (!isNormalTab(tab)) return;
    QList<MiniWinData> items = sources_.allMiniWinData();
    // Items with the same miniIndex keep the order the source gave them, so their rows do not swap
    // places between rebuilds.
    std::stable_sort(items.begin(), items.end(),
                     [](const MiniWinData& a, const MiniWinData& b) { return a.miniIndex < b.miniIndex; });
    QList<MiniMainViewCellModelPtr> models;
    for (const MiniWinData& item : items) {
        if (item.plugin && tabOf(item.plugin->resolvedCategory()) == tab) models.append(pluginRow(item));
    }
    // Checked before the footer is added, because with the footer the favourites list is never
    // empty. An empty list is logged but still published, which clears the rows of the tab before.
    if (models.isEmpty()) logError(QStringLiteral("models.count == 0"));
    if (tab == MiniTabIndex::fav) {
        models.append(std::make_shared<MiniMainViewCellModel>(
            QString::fromLatin1(MiniMainViewCellModel::kFavFooterIdentifier),
            QString::fromLatin1(MiniMainViewCellModel::kFavFooterUniqueID), MiniMainViewCellModel::kFavFooterIndex,
            Category::fav, sources_.rows));
    }
    cellModels.accept(models);
}

void MiniMainViewModel::buildSearchCellModels() {
    if (currentTab.value() != MiniTabIndex::apps) return;
    const QString text = inputViewText.value();
    const QString term = trimmedSpacesAndTabs(text);
    // Text of only spaces and tabs publishes an empty list instead of just returning; otherwise
    // the rows of the previous text would stay on screen.
    if (term.isEmpty()) {
        cellModels.accept({});
        return;
    }
    QList<MiniMainViewCellModelPtr> models;
    for (qsizetype position = 0; position < static_cast<qsizetype>(latestApps_.size()); ++position) {
        const MDSearchItem& result = latestApps_[position];
        // A result without a bundle ID gets no row, as the ID serves as both identifiers of the
        // model. The position still counts it, so the rows after it keep their place in
        // latestApps_.
        if (!result.bundleID) continue;
        auto model = std::make_shared<MiniMainViewCellModel>(*result.bundleID, *result.bundleID, position,
                                                             Category::apps, sources_.rows);
        model->title.accept(result.displayName);
        model->detail.accept(result.path);
        model->displayStyle.accept(MiniWinDisplayStyle::of(MiniWinDisplayStyle::Kind::searchResult));
        model->icon.accept(sources_.appIcon(result));
        model->searchItem = result;
        model->iconStyle = MiniMainViewCellModel::IconStyle::default_;
        models.append(model);
    }

    // The name is matched with the text as typed, the keywords with the trimmed text.
    const QString lowerQuery = text.toLower();
    // The matches below point into this list, so it has to stay alive and unchanged until their
    // rows are made.
    const QList<MiniWinData> items = sources_.allMiniWinData();
    std::vector<std::pair<SearchRank, const MiniWinData*>> matches;
    for (const MiniWinData& item : items) {
        if (!item.plugin || !item.plugin->enabled) continue;
        // With "note " typed, trailing space included, a plugin with the keyword "note" is found,
        // but one merely named "Notebook" is not.
        if (!item.plugin->name.toLower().contains(lowerQuery) && !item.plugin->queryKeywords.contains(term)) continue;
        matches.emplace_back(searchRank(*item.plugin, term, lowerQuery), &item);
    }
    // Each match was ranked once above, so sorting lowers no names again. Matches of equal rank
    // stay in source order.
    std::stable_sort(matches.begin(), matches.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& match : matches) models.append(pluginRow(*match.second));

    // The size of the list so far is the index of the next row: after five rows the calculation
    // gets index 5, and the rows below count on from there.
    if (latestCalculatorResult_) {
        models.append(MiniMainViewCellModel::calculatorRow(*latestCalculatorResult_, models.size(), sources_.rows));
    }
    if (const std::optional<QUrl> url = urlFromText(text)) {
        models.append(MiniMainViewCellModel::openURLRow(*url, text, models.size(), sources_.rows));
    }
    // The current engine and the whole text are the defaults; both are replaced together when the
    // text itself names an engine. This row is added unconditionally, so a search that gets this
    // far has at least one row.
    SearchEngine engine = sources_.currentSearchEngine();
    QString searched = text;
    if (const auto named = WebSearchService::engineAndTerm(text)) std::tie(engine, searched) = *named;
    models.append(MiniMainViewCellModel::webSearchRow(engine, searched, models.size(), sources_.rows));
    cellModels.accept(models);
}

void MiniMainViewModel::buildPasteboardCellModels() {
    if (currentTab.value() != MiniTabIndex::paste) return;
    const QString text = inputViewText.value();
    const bool filtered = !trimmedSpacesAndTabs(text).isEmpty();
    const QString filter = withoutSpacesAndTabs(text).toLower();

    // Newest first; the entries of one copy share their time and make one row.
    QList<MiniMainViewCellModelPtr> models;
    QList<WPasteboard> group;
    // Turns the collected entries into one row and empties the group for the next copy. When
    // pasteboardRow gives no row, nothing is appended and the index stays free for the next group.
    const auto finishGroup = [&] {
        if (group.isEmpty()) return;
        if (auto row = MiniMainViewCellModel::pasteboardRow(group, models.size(), sources_.rows)) models.append(row);
        group.clear();
    };
    // Walking backwards puts the end of the history first. Times 5, 7, 7 give a row for the two
    // entries of 7, then one for 5. Entries that fail the filter are skipped before times are
    // compared, so a row holds only the matching entries of its copy.
    for (qsizetype i = latestHistory_.size() - 1; i >= 0; --i) {
        const WPasteboard& entry = latestHistory_[i];
        if (filtered && !matchesFilter(entry, filter)) continue;
        if (!group.isEmpty() && group.last().timestamp != entry.timestamp) finishGroup();
        group.append(entry);
    }
    // The last group has no later entry to close it, so without this call its row would be lost.
    finishGroup();

    // The main view closes a row's popover on this; it names no plugin, so plugins ignore it.
    if (models.size() != cellModels.value().size()) {
        sources_.notifications.post(VxAppNotification::menuBarClicked);
    }
    cellModels.accept(models);
}
