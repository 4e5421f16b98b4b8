#pragma once
// A readme page typeset off the main thread: parsing 200 KB of HTML takes far longer
// than a frame. Pictures and linked files load only from inside the plugin's folder,
// through the plugin sandbox: Qt's own loader, which reads any local file, is never asked.
#include <QTextDocument>
#include <memory>

#include "Preferences/ReadmeDocument.h"

class ReadmeTextDocument : public QTextDocument {
    Q_OBJECT
  public:
    // Files larger than this are not loaded into the page.
    static constexpr qint64 kMaxResourceSize = 8 * 1024 * 1024;

    // The page of the document with its style sheet, made on the calling thread and
    // handed to the main thread, where it is shown.
    static std::shared_ptr<ReadmeTextDocument> typeset(const ReadmeDocument& document);
    // A page of the folder, deleted on the main thread whichever thread lets it go last,
    // and never while a view that showed it is still being torn down.
    static std::shared_ptr<ReadmeTextDocument> make(const QString& folder);

    const QString& folder() const { return folder_; }

    // The bytes of a file inside the folder (text for pages); nothing for anything else.
    static QVariant loadInside(const QString& folder, int type, const QUrl& name);

  protected:
    QVariant loadResource(int type, const QUrl& name) override;

  private:
    explicit ReadmeTextDocument(QString folder) : folder_(std::move(folder)) {}

    QString folder_;
};
