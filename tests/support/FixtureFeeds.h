#pragma once
// A feed fetch that serves files of tests/fixtures/feeds/: the last path
// segment of the address names the file; a missing file is a fetch error.
#include <QFile>
#include <atomic>

#include "Service/FeedService.h"

inline FeedService::Fetch fixtureFeeds(std::atomic<int>* fetchCount = nullptr) {
    return [fetchCount](const QUrl& url, const FetchDone& done) {
        if (fetchCount) ++*fetchCount;
        QFile file(QStringLiteral(TAVO_TEST_FIXTURES "/feeds/") + url.fileName());
        if (!file.open(QIODevice::ReadOnly)) {
            done({{}, QStringLiteral("Host feeds.test not found")});
            return;
        }
        done({file.readAll(), std::nullopt});
    };
}
