#pragma once
// A file-system location under the application's own folders. Every folder the
// application owns is made on first use, readable by the user only.
#include <QDate>
#include <QString>
#include <QUrl>
#include <optional>

class Path {
  public:
    explicit Path(QString text) : string_(std::move(text)) {}
    static Path fromUrl(const QUrl& url) { return Path(url.path()); }

    const QString& string() const { return string_; }
    QUrl url() const { return QUrl::fromLocalFile(string_); }

    // Appends one component unchanged: it may hold "/" and nothing is normalised.
    Path operator+(const QString& component) const { return Path(string_ + QLatin1Char('/') + component); }
    bool operator==(const Path&) const = default;

    // Creates the folder with its parents unless something already exists there.
    // Throws VxError when the folder cannot be made.
    const Path& mkdir() const;
    // The folder's direct entries without hidden ones; empty for a file or a missing path.
    QList<Path> children() const;
    bool trashItem() const;

    static bool remove(const Path& path);
    static bool copy(const Path& from, const Path& to, bool overwrite);
    static bool move(const Path& from, const Path& to, bool overwrite);
    // Moves a file to `to`, replacing what is there: a copy is made complete beside
    // `to` and renamed over it, so `to` is never missing or partly written.
    static bool replace(const Path& from, const Path& to);

    // The per-user roots: $XDG_DATA_HOME (~/.local/share), $XDG_CACHE_HOME (~/.cache)
    // and $XDG_CONFIG_HOME (~/.config).
    static Path applicationSupport();
    static Path caches();
    static Path config();

    // The application's folders, made anew on every access when missing.
    // root never fails; the others throw VxError when the folder cannot be made.
    static Path root();
    static Path data();
    static Path logs();
    static Path plugins();
    static Path cacheRoot();

  private:
    QString string_;
};

// The folder's direct entries; hidden ones left out when asked. Empty for a file or a missing path.
QList<QUrl> fileURLList(const QString& folder, bool skipsHiddenFiles);

// Creates one folder (no parents) unless any item exists at the path.
bool createFolderIfNotExist(const QString& path);

std::optional<QString> appFolderPath();
std::optional<QString> dataFolderPath();
std::optional<QString> appInfoFilePath();

// The logs folder's file of one local calendar day: "yyyy-MM-dd.log".
QString logFileName(const QDate& day);
// Today's file name, computed afresh at each call.
QString todayLogFileName();
