#include "Preferences/ReadmeMarkupBounds.h"

#include <QLocale>
#include <algorithm>
#include <vector>

namespace {

bool named(QStringView name, QStringView expected) { return name.compare(expected, Qt::CaseInsensitive) == 0; }

bool namedAny(QStringView name, std::initializer_list<QStringView> names) {
    for (QStringView each : names) {
        if (named(name, each)) return true;
    }
    return false;
}

QString number(int value) { return QLocale(QLocale::English).toString(value); }

// Walks the page as Qt's parser does: a "<" opens a tag wherever it stands, words may be
// quoted, a "/" before the tag's ">" closes it, and only img, hr, br and meta never hold
// anything. The open elements are kept on a stack of names pointing into the page.
class MarkupScan {
  public:
    explicit MarkupScan(QStringView html) : html_(html) { open_.reserve(kReadmeMaxDepth + 2); }

    std::optional<QString> run() {
        while (!refusal_) {
            const qsizetype tag = html_.indexOf(u'<', at_);
            countText(html_.mid(at_, (tag < 0 ? html_.size() : tag) - at_));
            if (tag < 0) break;
            at_ = tag + 1;
            skipSpace();
            if (next(u'!')) {
                skipDeclaration();
            } else if (next(u'/')) {
                ++at_;
                closeTag();
            } else {
                openTag();
            }
        }
        return refusal_;
    }

  private:
    struct Open {
        QStringView name;
        int listItems = 0;  // for ul and ol
    };

    bool next(QChar c, qsizetype ahead = 0) const { return at_ + ahead < html_.size() && html_[at_ + ahead] == c; }

    void skipSpace() {
        while (at_ < html_.size() && html_[at_].isSpace()) ++at_;
    }

    void skipPast(QStringView end) {
        const qsizetype found = html_.indexOf(end, at_);
        at_ = found < 0 ? html_.size() : found + end.size();
    }

    void skipDeclaration() {
        ++at_;
        skipPast(next(u'-') && next(u'-', 1) ? QStringView(u"-->") : QStringView(u">"));
    }

    // A tag name, attribute name or value: quoted, or up to a space, "<", "=", ">" or "/>".
    QStringView word() {
        if (next(u'"') || next(u'\'')) {
            const QChar quote = html_[at_++];
            const qsizetype start = at_;
            const qsizetype end = html_.indexOf(quote, at_);
            at_ = end < 0 ? html_.size() : end + 1;
            return html_.mid(start, (end < 0 ? html_.size() : end) - start);
        }
        const qsizetype start = at_;
        while (at_ < html_.size()) {
            const QChar c = html_[at_];
            if (c == u'>' || c == u'<' || c == u'=' || c.isSpace() || (c == u'/' && next(u'>', 1))) break;
            ++at_;
        }
        return html_.mid(start, at_ - start);
    }

    void skipAttributes() {
        while (at_ < html_.size()) {
            skipSpace();
            if (next(u'>') || next(u'/')) return;
            if (word().isEmpty()) return;
            skipSpace();
            if (next(u'=')) {
                ++at_;
                skipSpace();
                word();
            }
        }
    }

    // What is left up to the tag's ">": whether a "/" stands there.
    bool finishTag() {
        bool closed = false;
        while (at_ < html_.size() && html_[at_] != u'>') closed |= html_[at_++] == u'/';
        at_ = std::min(at_ + 1, html_.size());
        return closed;
    }

    void closeTag() {
        const QStringView name = word().trimmed();
        skipPast(u">");
        if (name.isEmpty()) return;
        if (startsParagraph(name)) paragraphText_ = 0;
        for (auto open = open_.rbegin(); open != open_.rend(); ++open) {
            if (named(open->name, name)) {
                open_.erase(std::next(open).base(), open_.end());
                return;
            }
        }
    }

    void openTag() {
        const QStringView name = word();
        skipAttributes();
        const bool closed = finishTag();
        if (name.isEmpty()) {
            // Qt keeps a nameless element out of the line of parents, like text.
            count(name);
            return;
        }
        placeAmongOpen(name);
        count(name);
        if (startsParagraph(name)) paragraphText_ = 0;
        if (closed || namedAny(name, {u"img", u"hr", u"br", u"meta"})) return;
        open_.push_back({name});
        if (int(open_.size()) > kReadmeMaxDepth) {
            refuse(QStringLiteral("it nests elements more than %1 deep.").arg(kReadmeMaxDepth));
        }
    }

    // The index of the innermost open element with one of the names, or -1.
    int innermost(std::initializer_list<QStringView> names) const {
        for (int index = int(open_.size()) - 1; index >= 0; --index) {
            if (namedAny(open_[size_t(index)].name, names)) return index;
        }
        return -1;
    }

    // Closes open elements down to the innermost of the names, or all of them.
    void closeDownTo(std::initializer_list<QStringView> names) { open_.resize(size_t(innermost(names) + 1)); }

    void openImplied(QStringView name) {
        count(name);
        open_.push_back({name});
    }

    // Qt moves an element whose context is fixed (cells in rows, rows in tables, list
    // items beside each other) to where it belongs, closing what was open in between,
    // and makes up a table and row around a cell that has none.
    void placeAmongOpen(QStringView name) {
        if (named(name, u"td")) {
            if (innermost({u"tr"}) < 0) {
                openImplied(u"table");
                openImplied(u"tr");
            }
            closeDownTo({u"tr"});
        } else if (named(name, u"th")) {
            closeDownTo({u"tr"});
        } else if (named(name, u"tr")) {
            if (innermost({u"table"}) < 0) openImplied(u"table");
            closeDownTo({u"table", u"thead", u"tbody", u"tfoot"});
        } else if (namedAny(name, {u"thead", u"tbody", u"tfoot", u"caption"})) {
            closeDownTo({u"table"});
        } else if (named(name, u"dd")) {
            closeDownTo({u"dt", u"dl"});
        } else if (named(name, u"dt")) {
            closeDownTo({u"dl"});
        } else if (named(name, u"body")) {
            open_.clear();
        } else if (namedAny(name, {u"p", u"li"}) && !open_.empty() && named(open_.back().name, name)) {
            open_.pop_back();
        }
    }

    // Whether Qt starts a new paragraph at the element (or after it ends). Others, known or
    // not, are taken to continue the paragraph.
    static bool startsParagraph(QStringView name) {
        return namedAny(
            name, {u"p",     u"div",   u"h1",    u"h2",      u"h3",  u"h4",         u"h5",    u"h6",    u"li", u"ul",
                   u"ol",    u"dl",    u"dt",    u"dd",      u"pre", u"blockquote", u"table", u"tr",    u"td", u"th",
                   u"thead", u"tbody", u"tfoot", u"caption", u"hr",  u"body",       u"html",  u"center"});
    }

    int tablesOpen() const {
        int tables = 0;
        for (const Open& open : open_) tables += named(open.name, u"table") ? 1 : 0;
        return tables;
    }

    // Text between tags: part of the paragraph open (each line of preformatted text is a
    // paragraph of its own) and of the tables around it.
    void countText(QStringView text) {
        if (text.isEmpty()) return;
        const bool preformatted = innermost({u"pre"}) >= 0;
        for (qsizetype start = 0;;) {
            const qsizetype lineEnd = preformatted ? text.indexOf(u'\n', start) : -1;
            paragraphText_ += (lineEnd < 0 ? text.size() : lineEnd) - start;
            if (paragraphText_ > kReadmeMaxParagraphText) {
                refuse(QStringLiteral("it has a paragraph of more than %1 characters.")
                           .arg(number(kReadmeMaxParagraphText)));
            }
            if (lineEnd < 0) break;
            paragraphText_ = 0;
            start = lineEnd + 1;
        }
        if (const int tables = tablesOpen(); tables > 0) addTableWork(tables, text.size());
    }

    // Each table level around content lays it out again: an element counts as much as
    // kReadmeTableTextPerElement characters.
    void addTableWork(int tables, qint64 characters) {
        tableWork_ += tables > kReadmeMaxTableNesting ? qint64(kReadmeMaxTableWork + 1) * kReadmeTableTextPerElement
                                                      : characters << (tables - 1);
        if (tableWork_ > qint64(kReadmeMaxTableWork) * kReadmeTableTextPerElement) {
            refuse(QStringLiteral("its tables hold more than %1 elements (nested tables counting double).")
                       .arg(number(kReadmeMaxTableWork)));
        }
    }

    // Counts the element placed in the open ones: as an element, as table content and as
    // a list item.
    void count(QStringView name) {
        if (++elements_ > kReadmeMaxElements) {
            refuse(QStringLiteral("it holds more than %1 elements.").arg(number(kReadmeMaxElements)));
        }
        if (const int tables = tablesOpen(); tables > 0) {
            if (named(name, u"table") && tables >= kReadmeMaxTableNesting) {
                refuse(QStringLiteral("it nests tables more than %1 deep.").arg(kReadmeMaxTableNesting));
            }
            addTableWork(tables, kReadmeTableTextPerElement);
        }
        if (named(name, u"img") && ++pictures_ > kReadmeMaxPictures) {
            refuse(QStringLiteral("it shows more than %1 pictures.").arg(kReadmeMaxPictures));
        }
        if (named(name, u"body") && ++bodies_ > kReadmeMaxBodies) {
            refuse(QStringLiteral("it holds more than %1 body elements.").arg(kReadmeMaxBodies));
        }
        if (named(name, u"li")) {
            const int list = innermost({u"ul", u"ol"});
            int& items = list < 0 ? looseListItems_ : open_[size_t(list)].listItems;
            if (++items > kReadmeMaxListItems) {
                refuse(QStringLiteral("a list of it holds more than %1 items.").arg(number(kReadmeMaxListItems)));
            }
        }
    }

    void refuse(QString why) {
        if (!refusal_) refusal_ = std::move(why);
    }

    QStringView html_;
    qsizetype at_ = 0;
    std::vector<Open> open_;
    int elements_ = 0;
    qint64 tableWork_ = 0;  // in characters' worth
    qint64 paragraphText_ = 0;
    int looseListItems_ = 0;
    int pictures_ = 0;
    int bodies_ = 0;
    std::optional<QString> refusal_;
};

}  // namespace

std::optional<QString> readmeMarkupRefusal(QStringView html) { return MarkupScan(html).run(); }
