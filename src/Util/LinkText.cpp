#include "Util/LinkText.h"

#include <QStringList>
#include <algorithm>

#include "Util/ArithmeticText.h"

// A text is a link when all of it is one of:
//  - "http://", "https://" or "ftp://" followed by a valid URL with a host;
//  - "mailto:" followed by local-part@host, the host as for a bare link;
//  - a bare link: host[:port][/path][?query][#fragment] with no user info,
//    whose host is a dotted IPv4 address, starts with "www." and has another
//    label, or ends in a known-looking top-level domain: a two-letter country
//    code, a common generic domain, or an internationalised (non-ASCII) one.
// Labels are letters, digits and inner hyphens. Text ending in sentence
// punctuation is not a link: a link recognised in running text leaves that
// punctuation out, so the link would cover only part of the text.
// Other schemes (javascript:, file:, ...) are never offered as links.

namespace {

bool isCommonGenericDomain(QStringView tld) {
    static const QStringList domains{"com",  "net",   "org",     "edu",    "gov",    "mil",   "int",    "info", "biz",
                                     "name", "pro",   "mobi",    "app",    "dev",    "xyz",   "online", "site", "top",
                                     "shop", "store", "tech",    "cloud",  "blog",   "news",  "page",   "wiki", "link",
                                     "live", "space", "website", "club",   "design", "art",   "email",  "aero", "asia",
                                     "cat",  "coop",  "jobs",    "museum", "tel",    "travel"};
    return domains.contains(tld.toString().toLower());
}

bool isKnownLookingTld(QStringView tld) {
    bool ascii = true;
    for (QChar c : tld) {
        if (!c.isLetter()) return false;
        ascii = ascii && c.unicode() < 0x80;
    }
    return !ascii || tld.size() == 2 || isCommonGenericDomain(tld);
}

bool isHostLabel(QStringView label) {
    if (label.isEmpty() || label.size() > 63 || label.front() == u'-' || label.back() == u'-') {
        return false;
    }
    return std::all_of(label.begin(), label.end(), [](QChar c) { return c.isLetterOrNumber() || c == u'-'; });
}

bool isIpv4Address(const QList<QStringView>& labels) {
    if (labels.size() != 4) return false;
    return std::all_of(labels.begin(), labels.end(), [](QStringView label) {
        bool ok = false;
        const int value = label.toInt(&ok);
        return ok && label.size() <= 3 && value >= 0 && value <= 255 && label.front().isDigit();
    });
}

bool isBareLinkHost(QStringView host) {
    const QList<QStringView> labels = host.split(u'.');
    if (labels.size() < 2) return false;
    if (isIpv4Address(labels)) return true;
    if (!std::all_of(labels.begin(), labels.end(), isHostLabel)) return false;
    return labels.front().compare(u"www", Qt::CaseInsensitive) == 0 || isKnownLookingTld(labels.back());
}

bool isMailtoLink(const QUrl& url) {
    const QString address = url.path();
    const qsizetype at = address.indexOf(u'@');
    return at > 0 && address.count(u'@') == 1 && isBareLinkHost(QStringView(address).sliced(at + 1));
}

bool isWholeTextLink(const QString& text) {
    static const QStringView sentencePunctuation = u".,;:!?";
    if (text.isEmpty() || sentencePunctuation.contains(text.back())) return false;

    for (const QStringView scheme : {u"http://", u"https://", u"ftp://"}) {
        if (text.startsWith(scheme, Qt::CaseInsensitive)) {
            const QUrl url(text, QUrl::StrictMode);
            return url.isValid() && !url.host().isEmpty();
        }
    }
    if (text.startsWith(u"mailto:", Qt::CaseInsensitive)) {
        const QUrl url(text, QUrl::StrictMode);
        return url.isValid() && isMailtoLink(url);
    }
    if (text.contains(u"://")) return false;

    const QUrl url(QStringLiteral("http://") + text, QUrl::StrictMode);
    return url.isValid() && url.userInfo().isEmpty() && isBareLinkHost(url.host());
}

}  // namespace

std::optional<QUrl> urlFromText(QStringView text) {
    const QString typed = text.toString();
    const QUrl url(typed, QUrl::StrictMode);
    if (typed.isEmpty() || !url.isValid()) return std::nullopt;
    if (isArithmeticText(text)) return std::nullopt;
    if (!isWholeTextLink(typed)) return std::nullopt;
    return url;
}
