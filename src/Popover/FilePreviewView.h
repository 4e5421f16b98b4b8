#pragma once
// A copied file's preview: an image shown scaled down, the beginning of a
// text file, or else the file's icon, name and size. Files are read and
// images decoded at the size shown on the picture pool, within the picture
// decoder's bounds (Service/PictureDecoder.h), so a large file never holds up
// the main thread; only regular files are read at all.
#include <QImage>
#include <QWidget>
#include <optional>

class PictureDecodePool;
class QLabel;
class QPlainTextEdit;
class QStackedLayout;
class VxImageView;

class FilePreviewView : public QWidget {
    Q_OBJECT
  public:
    static constexpr qint64 kTextHeadBytes = 64 * 1024;
    static constexpr qint64 kImageFileLimit = 256LL * 1024 * 1024;

    enum class Shows { nothing, image, text, summary };
    // What a worker found in a file.
    struct Preview {
        Shows shows = Shows::nothing;
        QImage image;
        QString text;
        QString name;
        qint64 size = 0;
    };

    // Files are read and decoded on `pool`; without one nothing is previewed.
    explicit FilePreviewView(PictureDecodePool* pool, QWidget* parent = nullptr);

    // Previews the file; nothing clears the preview.
    void setFile(const std::optional<QString>& path);
    Shows shows() const { return shows_; }

    VxImageView* imageView() const { return imageView_; }
    QPlainTextEdit* textView() const { return textView_; }
    QLabel* nameLabel() const { return nameLabel_; }
    QLabel* detailLabel() const { return detailLabel_; }

    // Reads the file (off the main thread): images decoded to fit `box`.
    static Preview read(const QString& path, const QSize& box);

  private:
    void show(const Preview& preview, const QString& path);

    QStackedLayout* stack_;
    VxImageView* imageView_;
    QPlainTextEdit* textView_;
    QWidget* summaryView_;
    QLabel* iconLabel_;
    QLabel* nameLabel_;
    QLabel* detailLabel_;
    Shows shows_ = Shows::nothing;
    quint64 generation_ = 0;
    PictureDecodePool* pool_;
};

// The image scaled down to fit `box` (never up), at the screen's pixel ratio.
QImage scaledToFit(const QImage& image, const QSize& box, qreal pixelRatio);
