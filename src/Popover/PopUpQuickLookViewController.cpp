/*
 * Shows one clipboard entry as a page: a line with its age, its text, its picture and a preview of
 * its file. An entry set on the view model reaches showEntry on the main thread, which fills the
 * parts and hides those the entry has nothing for. The picture arrives later from a worker, so a
 * generation counter decides whether a result still belongs to the entry on screen. A clicked link
 * passes a check of its scheme before it reaches openURL.
 */
#include "Popover/PopUpQuickLookViewController.h"

#include <QLabel>
#include <QPointer>
#include <QTextBrowser>
#include <QTextCursor>
#include <QVBoxLayout>

#include "Platform/XdgOpen.h"
#include "Popover/FilePreviewView.h"
#include "Popover/QuickLookText.h"
#include "Service/ImageCache.h"
#include "Service/PictureDecoder.h"
#include "UI/PanelBackdrop.h"
#include "UI/VxImageView.h"
#include "Util/RegularFile.h"
#include "Util/TextFormatting.h"

namespace {

constexpr double kBackgroundAlpha = 0.5;
constexpr int kMargin = 12;
constexpr int kTextPointSize = 13;

// QUrl keeps schemes in lower case, so these exact comparisons also match a link typed as HTTPS. A
// relative link has an empty scheme and is refused.
bool opensLink(const QUrl& url) {
    const QString scheme = url.scheme();
    return scheme == QLatin1String("https") || scheme == QLatin1String("http") || scheme == QLatin1String("mailto") ||
           scheme == QLatin1String("ftp");
}

}  // namespace

PopUpQuickLookViewController::PopUpQuickLookViewController(std::shared_ptr<const PopoverServices> services,
                                                           QObject* parent)
    : PopUpBaseViewController(std::move(services), parent),
      imageCache(services_->imageCache),
      openURL([](const QUrl& url) { openWithDesktop(url); }) {}

// The bindings reach into this page's members: they end before the members go.
PopUpQuickLookViewController::~PopUpQuickLookViewController() { disposeBag_.dispose(); }

QLabel* PopUpQuickLookViewController::infoLabel() const { return infoLabel_; }
QTextBrowser* PopUpQuickLookViewController::textView() const { return textView_; }
VxImageView* PopUpQuickLookViewController::imageView() const { return imageView_; }
FilePreviewView* PopUpQuickLookViewController::previewView() const { return previewView_; }

QWidget* PopUpQuickLookViewController::loadView() {
    QWidget* root = PopUpBaseViewController::loadView();
    root->resize(kSize);
    infoLabel_ = new QLabel(root);
    infoLabel_->setTextFormat(Qt::PlainText);
    textView_ = new QTextBrowser(root);
    // With this off the browser only emits anchorClicked; otherwise it would follow the link
    // itself and replace the entry's text.
    textView_->setOpenLinks(false);
    textView_->setFrameShape(QFrame::NoFrame);
    textView_->setFocusPolicy(Qt::NoFocus);
    textView_->viewport()->setAutoFillBackground(false);
    textView_->setStyleSheet(QStringLiteral("background: transparent"));
    textView_->document()->setDocumentMargin(0);
    imageView_ = new VxImageView(root);
    frameView_ = new QWidget(root);
    previewView_ = new FilePreviewView(services_->pictureDecoding, frameView_);
    auto* frame = new QVBoxLayout(frameView_);
    frame->setContentsMargins(0, 0, 0, 0);
    frame->addWidget(previewView_);
    auto* layout = new QVBoxLayout(root);
    layout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    layout->addWidget(infoLabel_);
    // The three stretched parts share the height left by the label. A box layout gives hidden
    // widgets no room, so an entry with nothing but text gets the whole space for it.
    layout->addWidget(textView_, 1);
    layout->addWidget(imageView_, 1);
    layout->addWidget(frameView_, 1);
    return root;
}

void PopUpQuickLookViewController::viewDidLoad() {
    PopUpBaseViewController::viewDidLoad();
    connect(textView_, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) { linkClicked(url); });
    disposeBag_.add(viewModel.pasteboardItem.asObservable().observeOnMain().subscribe(
        [this](const std::optional<WPasteboard>& entry) {
            // Nothing leaves the entry on screen.
            if (entry) showEntry(*entry);
        }));
}

void PopUpQuickLookViewController::applyTheme(bool) {
    bgMaskView()->setBackgroundColor(panelFill(VxColor::named(u"BG_1").value_or(QColor(Qt::red)), kBackgroundAlpha));
    QPalette palette = infoLabel_->palette();
    // A palette holds fixed colours, so the named colour is resolved again on each call; a name
    // that is not found shows as red.
    palette.setColor(QPalette::WindowText, VxColor::named(u"FG_1").value_or(QColor(Qt::red)).current());
    infoLabel_->setPalette(palette);
}

void PopUpQuickLookViewController::showEntry(const WPasteboard& entry) {
    const QString copied = entry.timestamp ? timeAgoText(*entry.timestamp) : QString();
    infoLabel_->setText(qtTrId("Coppied") + QLatin1Char(' ') + copied);
    showText(quickLookText(entry.string));
    previewView_->setFile(entry.filePath);
    frameView_->setVisible(entry.filePath.has_value());
    showImage(entry.imageCacheKey);
}

// Markup in the text shows as typed. Formats are then laid over it, first font and colour for the
// whole document, then the link's on its own range. The link must come second, or the base colour
// would overwrite its highlight.
void PopUpQuickLookViewController::showText(const QString& text) {
    textView_->setPlainText(text);
    QTextCursor cursor(textView_->document());
    cursor.select(QTextCursor::Document);
    QTextCharFormat plain;
    plain.setForeground(VxColor::named(u"FG_1").value_or(QColor(Qt::red)).current());
    QFont font = textView_->font();
    font.setPointSize(kTextPointSize);
    plain.setFont(font);
    cursor.mergeCharFormat(plain);
    if (const std::optional<TextLink> link = firstLink(text)) {
        QTextCursor linkCursor(textView_->document());
        linkCursor.setPosition(int(link->start));
        // Moving the cursor with KeepAnchor selects the range: a link at 4 with length 10 covers
        // positions 4 to 14.
        linkCursor.setPosition(int(link->start + link->length), QTextCursor::KeepAnchor);
        QTextCharFormat anchor;
        anchor.setAnchor(true);
        anchor.setAnchorHref(link->url.toString(QUrl::FullyEncoded));
        anchor.setFontUnderline(true);
        anchor.setForeground(VxColor::named(u"Text-Highlight").value_or(QColor(Qt::red)).current());
        linkCursor.mergeCharFormat(anchor);
    }
    textView_->setVisible(!text.isEmpty());
}

// The picture is decoded and scaled on the picture pool: a screen-sized one would hold up the main thread.
// It is kept at the size shown, so the entry shows at once when looked at again.
void PopUpQuickLookViewController::showImage(const std::optional<QString>& key) {
    // Counted up even when there is no key, so that a load still running for an earlier entry
    // fails the check below. If loads 4 and 5 overlap, only the result of 5 is shown, whichever
    // ends first.
    const quint64 generation = ++imageGeneration_;
    imageView_->setImage({});
    imageView_->setVisible(key.has_value());
    if (!key || imageCache == nullptr) return;
    // The room inside the margins: 360 x 320 less 12 on each side is 336 x 296. At a pixel ratio
    // of 2 the cache is asked for 672 x 592.
    const QSize box = kSize - QSize(2 * kMargin, 2 * kMargin);
    const qreal ratio = imageView_->devicePixelRatioF();
    imageCache->load(
        *key, box * ratio,
        [box, ratio](const std::optional<QImage>& kept, const QString& file) {
            QImage image = kept.value_or(QImage());
            // The file is read only when the cache had no picture. A failed read or decode leaves
            // the image null, which is passed on unscaled.
            if (image.isNull()) {
                const std::optional<QByteArray> bytes = readRegularFile(file, FilePreviewView::kImageFileLimit);
                if (bytes) image = decodePicture(*bytes, box * ratio).image;
            }
            return image.isNull() ? image : scaledToFit(image, box, ratio);
        },
        [self = QPointer(this), generation](const QImage& image) {
            // The pointer turns null when the page is destroyed, so it must be tested before the
            // generation is read through it.
            if (self == nullptr || generation != self->imageGeneration_) return;
            self->imageView_->setImage(image);
        });
}

void PopUpQuickLookViewController::linkClicked(const QUrl& url) {
    if (opensLink(url)) openURL(url);
}
