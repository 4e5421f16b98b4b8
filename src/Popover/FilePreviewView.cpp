/*
 * Previews a file in one of four stacked pages. setFile() clears the view and queues the work;
 * read() then runs on the pool without touching a widget, and its result is posted to the main
 * thread, where show() fills and raises the matching page. generation_ links the two halves: a
 * result is shown only if no later setFile() call has raised it.
 */
#include "Popover/FilePreviewView.h"

#include <QBuffer>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QMimeDatabase>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStackedLayout>
#include <QTransform>
#include <QVBoxLayout>

#include "Service/PictureDecoder.h"
#include "UI/VxImageView.h"
#include "Util/MainThread.h"
#include "Util/PictureDecodePool.h"
#include "Util/RegularFile.h"
#include "Util/TextFormatting.h"

namespace {

constexpr int kIconSide = 64;

// The picture fitted into `box` within the decoder's bounds, turned the way its
// camera recorded it was held.
QImage decodedToFit(const QByteArray& bytes, const QSize& box) {
    QBuffer buffer;
    buffer.setData(bytes);
    const QImageIOHandler::Transformations turn = QImageReader(&buffer).transformation();
    // The Rotate90 bit is also set for a 270 degree turn and for the mirrored quarter turns. The
    // box is transposed because decoding comes before turning: for a 320×240 box, a 4000×3000
    // picture is fitted into 240×320 as 240×180 and turned to 180×240.
    const bool sideways = turn.testFlag(QImageIOHandler::TransformationRotate90);
    QImage image = decodePicture(bytes, sideways ? box.transposed() : box).image;
    if (image.isNull() || turn == QImageIOHandler::TransformationNone) return image;
    // Mirroring and flipping come before the quarter turn. A 270 degree turn sets all three bits:
    // both mirrorings make 180 degrees, and the rotation adds 90.
    image = image.mirrored(turn.testFlag(QImageIOHandler::TransformationMirror),
                           turn.testFlag(QImageIOHandler::TransformationFlip));
    return sideways ? image.transformed(QTransform().rotate(90)) : image;
}

}  // namespace

QImage scaledToFit(const QImage& image, const QSize& box, qreal pixelRatio) {
    // The box is in logical units: 320×240 at ratio 2 allows 640×480 pixels, so a 1280×480 image
    // becomes 640×240. A smaller image is only given the ratio, on a copy that leaves the caller's
    // image unchanged.
    const QSize pixels = box * pixelRatio;
    QImage result = image.width() > pixels.width() || image.height() > pixels.height()
                        ? image.scaled(pixels, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                        : image;
    result.setDevicePixelRatio(pixelRatio);
    return result;
}

FilePreviewView::FilePreviewView(PictureDecodePool* pool, QWidget* parent)
    : QWidget(parent),
      stack_(new QStackedLayout(this)),
      imageView_(new VxImageView()),
      textView_(new QPlainTextEdit()),
      summaryView_(new QWidget()),
      iconLabel_(new QLabel(summaryView_)),
      nameLabel_(new QLabel(summaryView_)),
      detailLabel_(new QLabel(summaryView_)),
      pool_(pool) {
    textView_->setReadOnly(true);
    textView_->setFrameShape(QFrame::NoFrame);
    textView_->setFocusPolicy(Qt::NoFocus);
    auto* summary = new QVBoxLayout(summaryView_);
    summary->addStretch();
    for (QLabel* label : {iconLabel_, nameLabel_, detailLabel_}) {
        label->setAlignment(Qt::AlignCenter);
        label->setTextFormat(Qt::PlainText);
        summary->addWidget(label);
    }
    nameLabel_->setWordWrap(true);
    summary->addStretch();
    // The blank page must be added first: setFile() and show() select it as index 0.
    stack_->addWidget(new QWidget());
    stack_->addWidget(imageView_);
    stack_->addWidget(textView_);
    stack_->addWidget(summaryView_);
}

FilePreviewView::Preview FilePreviewView::read(const QString& path, const QSize& box) {
    const QFileInfo info(path);
    // Starting as a summary makes it the fallback: a file that is not regular, cannot be read or
    // does not decode keeps its name and size.
    Preview preview{Shows::summary, {}, {}, info.fileName(), info.size()};
    if (!info.isFile()) return preview;
    const QMimeType type = QMimeDatabase().mimeTypeForFile(info);
    // An image that fails here is not tried as text, even if its type also inherits text/plain.
    if (type.name().startsWith(QLatin1String("image/"))) {
        if (const std::optional<QByteArray> bytes = readRegularFile(path, kImageFileLimit)) {
            preview.image = decodedToFit(*bytes, box);
            if (!preview.image.isNull()) preview.shows = Shows::image;
        }
    } else if (type.inherits(QStringLiteral("text/plain"))) {
        if (const std::optional<QByteArray> head = readRegularFileHead(path, kTextHeadBytes)) {
            preview.text = QString::fromUtf8(*head);
            preview.shows = Shows::text;
        }
    }
    return preview;
}

void FilePreviewView::setFile(const std::optional<QString>& path) {
    // Raised even when there is no path, so clearing the preview also discards a result still on
    // its way.
    const quint64 generation = ++generation_;
    shows_ = Shows::nothing;
    stack_->setCurrentIndex(0);
    if (!path || pool_ == nullptr) return;
    const QSize box = size().isEmpty() ? QSize(320, 240) : size();
    const qreal ratio = devicePixelRatioF();
    // On the picture pool: a copied file is the user's, of any size and kind.
    pool_->start([self = QPointer(this), generation, path = *path, box, ratio] {
        // The capture initialiser calls read() while the lambda is being built, so the reading
        // happens on the pool thread; only the body runs on the main thread.
        postToMain([self, generation, path, preview = read(path, box * ratio)] {
            // A newer file may have been given meanwhile.
            if (self == nullptr || generation != self->generation_) return;
            self->show(preview, path);
        });
    });
}

void FilePreviewView::show(const Preview& preview, const QString& path) {
    shows_ = preview.shows;
    switch (preview.shows) {
        case Shows::nothing: stack_->setCurrentIndex(0); return;
        case Shows::image: {
            QImage image = preview.image;
            // The image was decoded in device pixels: 640 across at ratio 2 is drawn 320 wide.
            image.setDevicePixelRatio(devicePixelRatioF());
            imageView_->setImage(image);
            stack_->setCurrentWidget(imageView_);
            return;
        }
        case Shows::text:
            textView_->setPlainText(preview.text);
            stack_->setCurrentWidget(textView_);
            return;
        case Shows::summary:
            // The icon is fetched here rather than in read() because pixmaps belong to the main
            // thread.
            iconLabel_->setPixmap(QFileIconProvider().icon(QFileInfo(path)).pixmap(kIconSide, kIconSide));
            nameLabel_->setText(preview.name);
            detailLabel_->setText(formatBytes(preview.size));
            stack_->setCurrentWidget(summaryView_);
            return;
    }
}
