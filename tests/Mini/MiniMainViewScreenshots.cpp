// Renders the mini window's main view on the favourites tab, searching and on
// the clipboard tab, in light and dark, for the documentation. Runs only when
// TAVO_SCREENSHOT_DIR names the folder to write to, e.g.
//   TAVO_SCREENSHOT_DIR=docs/screenshots QT_QPA_PLATFORM=xcb xvfb-run -a
//     build/tests/tavo_ui_tests --gtest_filter='MiniMainViewScreenshots.*'
// (one command line).
#include <QLineEdit>
#include <QPainter>

#include "Extension/VxColor.h"
#include "Mini/MiniMainViewFixture.h"

namespace {

class MiniMainViewScreenshots : public MiniMainViewTest {
  protected:
    // The check comes before the base SetUp, so a skipped run opens no window. TearDown still runs
    // after a skip and then finds the controller empty.
    void SetUp() override {
        folder = qEnvironmentVariable("TAVO_SCREENSHOT_DIR");
        if (folder.isEmpty()) GTEST_SKIP() << "TAVO_SCREENSHOT_DIR is not set";
        MiniMainViewTest::SetUp();
    }

    static QImage dotIcon(QColor color) {
        QImage image(QSize(64, 64), QImage::Format_ARGB32_Premultiplied);
        image.fill(color);
        // 64 pixels at a ratio of 2 make an icon of 32 by 32 logical points.
        image.setDevicePixelRatio(2);
        return image;
    }

    static MiniMainViewCellModelPtr item(const QString& title, const QString& detail, QColor color,
                                         MiniWinDisplayStyle style) {
        auto row = pluginRow(QStringLiteral("app.sample.") + title.toLower().remove(' '), title);
        row->title.accept(title);
        row->detail.accept(detail);
        row->icon.accept(dotIcon(color));
        row->displayStyle.accept(style);
        return row;
    }

    static WPasteboard copied(const QString& text, qint64 secondsAgo) {
        WPasteboard entry;
        // The age is taken off the current time. The copies below use different ages, so each gets
        // a row of its own.
        entry.timestamp = QDateTime::currentDateTimeUtc().addSecs(-secondsAgo);
        entry.string = text;
        return entry;
    }

    // The view over the panel's own background colour, as the panel shows it.
    void save(const QString& name) {
        // Runs the event loop for several reload cushions, so that a delayed list is on screen
        // before the view is drawn.
        QTest::qWait(MiniMainViewController::kReloadCushionMs * 4);
        QWidget* view = controller->view();
        // The image is sized in device pixels and told its ratio, so painting stays in logical
        // coordinates: 300 points at a ratio of 2 fill 600 pixels.
        const qreal scale = view->devicePixelRatioF();
        QImage image(view->size() * scale, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(scale);
        // Filled before rendering, because DrawChildren alone leaves out the view's own window
        // background.
        image.fill(VxColor::named(u"BG_1")->current());
        QPainter painter(&image);
        view->render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
        painter.end();
        const QString path = folder + QLatin1Char('/') + name;
        // Saving fails if the folder does not exist, as nothing here creates it.
        EXPECT_TRUE(image.save(path)) << path.toStdString();
    }

    QString folder;
};

}  // namespace

TEST_F(MiniMainViewScreenshots, TabsSearchAndClipboardInLightAndDark) {
    for (const bool dark : {false, true}) {
        VxApp::shared().isDarkMode.accept(dark);
        const QString appearance = dark ? QStringLiteral("dark") : QStringLiteral("light");

        // In the second pass this also leaves the clipboard tab, which is not remembered as a
        // normal tab, so the favourites return. The sample rows come after it, since the tab
        // change builds a list of its own.
        enterTabState();
        model().cellModels.accept({
            item("Weather", "Sunny, light breeze", QColor(0xF2994A), MiniWinDisplayStyle::mainText("21°")),
            item("Inbox", "3 unread messages", QColor(0x2F80ED), MiniWinDisplayStyle::badgeText("3")),
            item("Focus", "Do not disturb", QColor(0x9B51E0), MiniWinDisplayStyle::switchStyle(true)),
            item("Exchange rate", "EUR to USD", QColor(0x27AE60), MiniWinDisplayStyle::prefixText("1.09", "$")),
            footerRow(),
        });
        save("mini-fav-" + appearance + ".png");

        model().inputViewIsActivated.accept(true);
        QTest::keyClicks(controller->inputView(), "2+3");
        // Set after the typing, so these rows replace anything the typed text caused to be listed.
        model().cellModels.accept({
            MiniMainViewCellModel::calculatorRow(Decimal(5), 0),
            MiniMainViewCellModel::webSearchRow(SearchEngine::google, "2+3", 1),
        });
        model().hightlightedRow.accept(0);
        save("mini-search-" + appearance + ".png");

        // On the clipboard tab the text acts as a filter, and "2+3" would match none of the
        // copies.
        model().inputViewText.accept(QString());
        // Given oldest first, the order the clipboard list expects when it puts the newest on top.
        history.accept({copied("git rebase --continue", 3600), copied("https://example.org/handbook", 600),
                        copied("Meeting notes for Thursday", 30)});
        controller->showPasteHistory();
        save("mini-clipboard-" + appearance + ".png");
        controller->view()->hide();
        controller->view()->show();
    }
    // The appearance is shared by the whole application, so it goes back to light for the tests
    // that follow.
    VxApp::shared().isDarkMode.accept(false);
}
