// The search tab's fixed rows: the typed link, the calculator result and the web search.
#include "Extension/NamedImage.h"
#include "Mini/MiniMainViewCellModel.h"
#include "Service/WebSearchService.h"

namespace {

// The common part of the three rows. The identifier is fixed for each kind, so it stays the same
// when the link, result or term changes. Category::apps makes the cell treat the row as one
// without a plugin: no refresh button and no row menu.
std::shared_ptr<MiniMainViewCellModel> searchRow(const char* identifier, qint64 index,
                                                 const MiniRowServices& services) {
    auto model = std::make_shared<MiniMainViewCellModel>(
        QString::fromLatin1(identifier), QString::fromLatin1(identifier), index, Category::apps, services);
    model->displayStyle.accept(MiniWinDisplayStyle::of(MiniWinDisplayStyle::Kind::searchResult));
    return model;
}

}  // namespace

std::shared_ptr<MiniMainViewCellModel> MiniMainViewCellModel::openURLRow(const QUrl& url, const QString& title,
                                                                         qint64 index,
                                                                         const MiniRowServices& services) {
    auto model = searchRow(kOpenURLIdentifier, index, services);
    model->title.accept(title);
    model->detail.accept(qtTrId("Open in browser"));
    model->icon.accept(namedImage(u"Link"));
    model->url = url;
    return model;
}

std::shared_ptr<MiniMainViewCellModel> MiniMainViewCellModel::calculatorRow(const Decimal& result, qint64 index,
                                                                            const MiniRowServices& services) {
    auto model = searchRow(kCalculatorIdentifier, index, services);
    // A result that decimalText() cannot write shows the error title; calcResult below still
    // receives the value as given, not the displayed text.
    model->title.accept(decimalText(result, 9).value_or(QStringLiteral("Error")));
    model->detail.accept(qtTrId("Click to copy"));
    model->icon.accept(namedImage(u"Calculator"));
    model->calcResult = result;
    return model;
}

std::shared_ptr<MiniMainViewCellModel> MiniMainViewCellModel::webSearchRow(SearchEngine engine, const QString& term,
                                                                           qint64 index,
                                                                           const MiniRowServices& services) {
    auto model = searchRow(kWebSearchIdentifier, index, services);
    // The engine's raw value serves as translation key here and as image name below, so a new
    // engine needs both. The temporary UTF-8 bytes live until the end of this statement, long
    // enough for qtTrId() to read them.
    const QString engineName = qtTrId(rawValue(engine).toUtf8().constData());
    // One arg() call fills both places, so a "%1" typed in the term stays as typed.
    model->title.accept(qtTrId("Search-WebTitle").arg(engineName, term));
    model->detail.accept(qtTrId("Open in browser"));
    model->icon.accept(namedImage(rawValue(engine)));
    // Engine and term are kept apart from the title, which is translated and cannot be relied on
    // to get them back.
    model->webSearchItem = SearchItem{engine, term};
    return model;
}
