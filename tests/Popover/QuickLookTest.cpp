// The clipboard preview page: the copied line, cut texts with their first
// link, the entry's picture and the preview of a copied file.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>

#include "Popover/FilePreviewView.h"
#include "Popover/PopUpQuickLookViewController.h"
#include "Popover/QuickLookText.h"
#include "Service/ImageCache.h"
#include "UI/VxImageView.h"
#include "Util/PictureDecodePool.h"

namespace {

// Covers the two text steps of the preview: quickLookText cuts after 1500 characters and appends
// three dots, and firstLink finds the first address that may be opened.
TEST(QuickLookText, LongTextsAreCutAndTheFirstLinkIsFound) {
    // Counted in characters as read: an emoji is two UTF-16 units but one character.
    const QString emoji = QStringLiteral("\U0001F600");
    // Length in UTF-16 units would give wrong answers here. One "a" and 800 emoji are 1601 units
    // but only 801 characters, so they stay whole. 1499 "a" and two emoji are 1501 characters, so
    // the cut falls after the first emoji, at 1501 units.
    const struct {
        QString text;
        QString shown;
    } cuts[] = {
        {QString(1600, 'a'), QString(1500, 'a') + "..."},
        {QString(1500, 'a'), QString(1500, 'a')},
        {emoji.repeated(1500), emoji.repeated(1500)},
        {"a" + emoji.repeated(800), "a" + emoji.repeated(800)},
        {emoji.repeated(1501), emoji.repeated(1500) + "..."},
        {QString(1499, 'a') + emoji + emoji, QString(1499, 'a') + emoji + "..."},
    };
    for (const auto& cut : cuts) {
        const QString shown = quickLookText(cut.text);
        EXPECT_EQ(shown, cut.shown) << cut.text.size() << " units";
        if (shown != cut.text) {
            // With the dots chopped off, the last unit must not be a high surrogate, which would
            // be the first half of a pair whose second half was cut away.
            EXPECT_FALSE(shown.chopped(3).back().isHighSurrogate()) << "half an emoji cut";
        }
    }
    EXPECT_EQ(quickLookText(std::nullopt), "");

    struct Case {
        QString text;
        QString link;  // empty: none
        qsizetype start;
    };
    const QList<Case> cases{
        {"see https://a.example/x and http://b.example", "https://a.example/x", 4},
        {"mail mailto:me@example.com.", "mailto:me@example.com", 5},
        {"(www.example.com)", "http://www.example.com", 1},
        {"get ftp://files.example/f.zip", "ftp://files.example/f.zip", 4},
        {"no links, only words: example.com", "", 0},
        {"javascript:alert(1) file:///etc/passwd", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const std::optional<TextLink> link = firstLink(c.text);
        ASSERT_EQ(link.has_value(), !c.link.isEmpty());
        if (!link) continue;
        EXPECT_EQ(link->url.toString(), c.link);
        EXPECT_EQ(link->start, c.start);
    }
}

// Gives each test a page with its own image cache in a temporary folder. The member order matters:
// the cache uses the folder and the picture cache, and the page points at the cache, so each is
// built after and destroyed before what it depends on.
class QuickLookPageTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.isValid());
        page_.imageCache = &cache_;
        // Clicked links are recorded instead of being handed to the desktop. This and the cache
        // are set before view() is first called.
        page_.openURL = [this](const QUrl& url) { opened_.append(url.toString()); };
        page_.view();
    }
    void give(const WPasteboard& entry) { page_.viewModel.pasteboardItem.accept(entry); }
    static WPasteboard entry() {
        WPasteboard made;
        // Five seconds ago is recent enough for the info line to read as just now, which the text
        // test relies on.
        made.timestamp = QDateTime::currentDateTime().addSecs(-5);
        return made;
    }
    QString path(const QString& name) const { return folder_.filePath(name); }

    QTemporaryDir folder_;
    PictureCache pictures_{PictureDecodePool::shared()};
    ImageCache cache_{folder_.path(), pictures_};
    PopUpQuickLookViewController page_{
        std::make_shared<const PopoverServices>(PopoverServices{.pictureDecoding = &PictureDecodePool::shared()})};
    QStringList opened_;
};

TEST_F(QuickLookPageTest, ShowsTheTextWithOnlyItsFirstLinkClickable) {
    WPasteboard text = entry();
    text.string = "first https://a.example/x then https://b.example/y";
    give(text);
    EXPECT_EQ(page_.infoLabel()->text(), qtTrId("Coppied") + " " + qtTrId("Date-JustNow"));
    EXPECT_EQ(page_.textView()->toPlainText(), *text.string);
    // A fragment is a run of text with one format, so the anchor's fragment holds exactly the
    // linked characters. Walking them shows both where the link ends and that the second address
    // stayed plain.
    const QTextBlock block = page_.textView()->document()->firstBlock();
    QStringList anchors;
    for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
        if (fragment.fragment().charFormat().isAnchor()) anchors.append(fragment.fragment().text());
    }
    EXPECT_EQ(anchors, QStringList{"https://a.example/x"});
    EXPECT_FALSE(page_.textView()->toHtml().contains("<script"));

    // The signal is sent by hand with addresses that the text does not contain. The page must
    // therefore filter by the address when a link is clicked, and not count on having made the
    // link itself.
    for (const char* url : {"https://a.example/x", "mailto:a@b.c", "file:///etc/passwd", "javascript:x"}) {
        emit page_.textView()->anchorClicked(QUrl(url));
    }
    EXPECT_EQ(opened_, (QStringList{"https://a.example/x", "mailto:a@b.c"}));

    // Markup stays text; nothing leaves the entry on screen; a new entry replaces it all.
    text.string = "<b>bold</b>";
    give(text);
    EXPECT_EQ(page_.textView()->toPlainText(), "<b>bold</b>");
    page_.viewModel.pasteboardItem.accept(std::nullopt);
    EXPECT_EQ(page_.textView()->toPlainText(), "<b>bold</b>");
    give(entry());
    EXPECT_EQ(page_.textView()->toPlainText(), "");
    EXPECT_EQ(page_.previewView()->shows(), FilePreviewView::Shows::nothing);
}

TEST_F(QuickLookPageTest, ShowsTheEntrysPictureFromTheImageCache) {
    QImage picture(3840, 2160, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    cache_.store("PasteboardImage 1", picture);
    WPasteboard image = entry();
    image.imageCacheKey = "PasteboardImage 1";
    give(image);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !page_.imageView()->image().isNull(); }));
    // The picture is kept no larger than it is shown: at most 360 logical pixels wide, times the
    // device pixel ratio, instead of the stored 3840.
    EXPECT_LE(page_.imageView()->image().width(), 360 * page_.imageView()->devicePixelRatioF());
    EXPECT_EQ(page_.imageView()->image().pixelColor(5, 5), QColor(Qt::blue));

    image.imageCacheKey = "gone";
    give(image);
    // An absent picture has no event to wait for, so a fixed wait gives a late result the chance
    // to show up. The previous picture has to be gone as well, not left under the new entry.
    QTest::qWait(100);
    EXPECT_TRUE(page_.imageView()->image().isNull());

    // Looked at again, the picture is kept at the size shown: it shows at once.
    image.imageCacheKey = "PasteboardImage 1";
    give(image);
    // There is no wait before this check, so the picture must already be set when the entry has
    // been given.
    EXPECT_EQ(page_.imageView()->image().pixelColor(5, 5), QColor(Qt::blue));
}

TEST_F(QuickLookPageTest, PreviewsACopiedFileByItsKind) {
    QFile text(path("notes.txt"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    // Longer than the part of a text file that is read, so that the size check at the end proves
    // the cut.
    text.write(QByteArray(100 * 1024, 'x'));
    text.close();
    QImage picture(800, 600, QImage::Format_RGB32);
    picture.fill(Qt::green);
    ASSERT_TRUE(picture.save(path("photo.png")));
    QFile binary(path("data.bin"));
    ASSERT_TRUE(binary.open(QIODevice::WriteOnly));
    // The length is passed because the first byte is zero: read as a C string, the array would be
    // empty.
    binary.write(QByteArray("\x00\x01\x02\x03", 4).repeated(256));
    binary.close();
    // Opening a named pipe that nobody writes to blocks the reader. The preview must recognise it
    // as no regular file and fall back to the summary without reading it.
    ASSERT_EQ(mkfifo(QFile::encodeName(path("pipe")).constData(), 0600), 0);

    struct Case {
        QString name;
        FilePreviewView::Shows shows;
    };
    for (const Case& c : QList<Case>{{"notes.txt", FilePreviewView::Shows::text},
                                     {"photo.png", FilePreviewView::Shows::image},
                                     {"data.bin", FilePreviewView::Shows::summary},
                                     {"pipe", FilePreviewView::Shows::summary}}) {
        SCOPED_TRACE(c.name.toStdString());
        WPasteboard file = entry();
        file.filePath = path(c.name);
        give(file);
        // The wait ends at the first kind shown, so a new entry has to reset the view to nothing
        // before its own preview arrives; otherwise the kind of the previous file would be
        // compared.
        ASSERT_TRUE(QTest::qWaitFor([&] { return page_.previewView()->shows() != FilePreviewView::Shows::nothing; }));
        EXPECT_EQ(page_.previewView()->shows(), c.shows);
    }
    EXPECT_EQ(page_.previewView()->nameLabel()->text(), "pipe");

    const FilePreviewView::Preview head = FilePreviewView::read(path("notes.txt"), QSize(100, 100));
    EXPECT_EQ(head.text.size(), FilePreviewView::kTextHeadBytes);
    const FilePreviewView::Preview image = FilePreviewView::read(path("photo.png"), QSize(200, 200));
    // 800 x 600 fitted into 200 x 200 is scaled by a quarter to 200 x 150, keeping its
    // proportions.
    EXPECT_EQ(image.image.size(), QSize(200, 150));
}

}  // namespace
