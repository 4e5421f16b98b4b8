#pragma once
// A readme page typeset off the main thread: parsing 200 KB of HTML takes far longer
// than a frame, and the pictures it shows are read and decoded there too, so that
// showing the page reads no file. Pictures and linked files load only from inside
// the plugin's folder, through the plugin sandbox, as regular files within their
// limits (Util/PluginFile.h): Qt's own loader, which reads any local file, is never asked.
#include <QTextDocument>
#include <memory>

#include "Preferences/ReadmeDocument.h"

class ReadmeTextDocument : public QTextDocument {
    Q_OBJECT
  public:
    // The page of the document with its style sheet and pictures, made on the calling
    // thread and handed to the main thread, where it is shown.
    static std::shared_ptr<ReadmeTextDocument> typeset(const ReadmeDocument& document);
    // A page of the folder, deleted on the main thread whichever thread lets it go last,
    // and never while a view that showed it is still being torn down. `identifier`
    // names the plugin in the log lines about its files.
    static std::shared_ptr<ReadmeTextDocument> make(const QString& folder, const QString& identifier = {});

    const QString& folder() const { return folder_; }

    // The bytes of a file inside the folder (text for pages); nothing for anything else.
    static QVariant loadInside(const QString& folder, int type, const QUrl& name, const QString& identifier = {});

  protected:
    QVariant loadResource(int type, const QUrl& name) override;

  private:
    ReadmeTextDocument(QString folder, QString identifier)
        : folder_(std::move(folder)), identifier_(std::move(identifier)) {}
    // Reads and decodes every picture the page shows, each once, into the page's resources.
    void addPictures();

    QString folder_;
    QString identifier_;
};
