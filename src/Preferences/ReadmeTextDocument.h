#pragma once
// A readme page typeset off the main thread: parsing a page takes far longer than a
// frame, and the pictures it shows are read and decoded there too (within the page's
// budget, Preferences/ReadmePictures.h), so that showing the page reads no file.
// Pictures and style sheets load only from inside the plugin's folder, through the
// plugin sandbox, as regular files within their limits (Util/PluginFile.h): Qt's own
// loader, which reads any local file, is never asked.
#include <QSet>
#include <QTextDocument>
#include <chrono>
#include <memory>

#include "Preferences/ReadmeDocument.h"

class ReadmePictures;

class ReadmeTextDocument : public QTextDocument {
    Q_OBJECT
  public:
    using Deadline = std::chrono::steady_clock::time_point;

    // The page of the document with its style sheet and pictures, made on the calling
    // thread (a worker) and handed to the main thread, where it is shown. Pictures not
    // decoded by the deadline are left out.
    static std::shared_ptr<ReadmeTextDocument> typeset(const ReadmeDocument& document, Deadline deadline);
    // A page of the folder, deleted on the main thread whichever thread lets it go last,
    // and never while a view that showed it is still being torn down. `identifier`
    // names the plugin the page belongs to, and in the log lines about its files.
    static std::shared_ptr<ReadmeTextDocument> make(const QString& folder, const QString& identifier = {});
    ~ReadmeTextDocument() override;

    const QString& folder() const { return folder_; }
    const QString& identifier() const { return identifier_; }

  protected:
    // While the page is typeset: its pictures and style sheets. Once typeset, nothing is
    // read any more: a picture is the transparent stand-in, anything else nothing.
    QVariant loadResource(int type, const QUrl& name) override;

  private:
    ReadmeTextDocument(QString folder, QString identifier);
    // Gives every picture the page shows a resource, so that drawing it loads nothing.
    void addPictures();
    // A style sheet's text, each file once and all of them within the readme limit.
    QString styleSheet(const QUrl& url);

    QString folder_;
    QString identifier_;
    std::unique_ptr<ReadmePictures> pictures_;  // while the page is typeset
    QSet<QString> styleSheetsRead_;
    qint64 styleSheetBytes_ = 0;
};
