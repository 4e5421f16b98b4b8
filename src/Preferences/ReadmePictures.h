#pragma once
// The pictures of one readme page, read and decoded while the page is typeset, off the
// main thread: each file once whatever query or fragment names it (Qt asks once per
// name, and `a.png?1` … `a.png?80` are eighty names of one file), fitted into the
// widest the Readme tab can be, and all of them together within a budget of decoded
// bytes. Pictures past the budget, or decoded after the page's time is up, are not
// shown. Files load from inside the plugin's folder only, through the plugin sandbox.
#include <QHash>
#include <QImage>
#include <QSize>
#include <QString>
#include <QUrl>
#include <chrono>

#include "Util/PluginFile.h"

class ReadmePictures {
  public:
    using Deadline = std::chrono::steady_clock::time_point;

    // Decoded pixels of one page's pictures together: 64 MiB.
    static constexpr qint64 kBudgetBytes = 64 * kMiB;

    ReadmePictures(QString folder, QString identifier, Deadline deadline);

    // The picture `url` names (already resolved against the page); the stand-in when it
    // cannot be had. Repeated names cost a lookup.
    QImage picture(const QUrl& url);

    // A transparent pixel in place of a picture that is not shown: with a null picture,
    // Qt would try to load the file by its name when the page is drawn, on the main thread.
    static QImage standIn();
    // The box every picture is fitted into: the Readme tab's widest, four times as high.
    static QSize box();

  private:
    QImage decode(const QString& path);

    QString folder_;
    QString identifier_;
    Deadline deadline_;
    QHash<QString, QImage> byFile_;
    qint64 spent_ = 0;
    bool toldOverBudget_ = false;
};
