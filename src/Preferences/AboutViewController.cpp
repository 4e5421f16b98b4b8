/*
 * Builds the About pane in two steps and opens the product's pages from its links. loadView makes
 * the views without text or image; viewDidLoad then fills them, colours the links and connects the
 * buttons. Buttons and table entries are matched by index alone, so both loops must keep the
 * table's order. A click runs the entry's action, which goes through openLink to the desktop.
 */
#include "Preferences/AboutViewController.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "Extension/NamedImage.h"
#include "Extension/VxColor.h"
#include "Platform/XdgOpen.h"
#include "Preferences/PreferPaneSize.h"
#include "Preferences/TurningLogo.h"
#include "Util/BundleInfo.h"
#include "Util/ProductSite.h"
#include "Util/ReportingClient.h"

namespace {
constexpr int kLogoSide = 112;
constexpr int kPaneHeight = 320;
constexpr qreal kVersionFontScale = 1.25;

struct Link {
    const char* titleKey;
    void (AboutViewController::*action)();
};

const Link kLinks[] = {
    {"About-Website", &AboutViewController::openTavoSite},
    {"About-Telegram", &AboutViewController::openTelegram},
    {"About-GitHub", &AboutViewController::openGithub},
    {"About-Twitter", &AboutViewController::openTwitter},
};
}  // namespace

// The settings are kept by reference and used at each click, so they must outlive the pane.
AboutViewController::AboutViewController(const UserDefaults& settings, QObject* parent)
    : VxPreferViewController(parent), settings_(settings) {}

QString AboutViewController::rightsNotice(const QDateTime& now) {
    // The year is taken after converting to local time: 23:30 UTC on 31 December already gives the
    // next year in a zone one hour ahead.
    return qtTrId("About-Rights").arg(now.toLocalTime().toString(QStringLiteral("yyyy")));
}

QWidget* AboutViewController::loadView() {
    auto* pane = new QWidget();
    // On a low screen the space around the logo and above the links gives way.
    pane->resize(kPreferPaneWidth, kPaneHeight);
    auto* column = new QVBoxLayout(pane);
    column->setContentsMargins(24, 28, 24, 24);
    column->setSpacing(10);
    circleImageView = new TurningLogo(kLogoSide);
    versionLabel = new QLabel();
    copyrightLabel = new QLabel();
    for (QLabel* label : {versionLabel, copyrightLabel}) {
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Qt::AlignHCenter);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    }
    QFont larger = versionLabel->font();
    larger.setPointSizeF(larger.pointSizeF() * kVersionFontScale);
    larger.setBold(true);
    versionLabel->setFont(larger);
    // Setting a role instead of a colour keeps the text in step with later palette changes.
    copyrightLabel->setForegroundRole(QPalette::PlaceholderText);
    auto* links = new QHBoxLayout();
    links->addStretch();
    for (size_t i = 0; i < std::size(kLinks); ++i) {
        auto* button = new QPushButton();
        button->setFlat(true);
        button->setCursor(Qt::PointingHandCursor);
        links->addWidget(button);
        linkButtons << button;
    }
    links->addStretch();
    column->addWidget(circleImageView, 0, Qt::AlignHCenter);
    column->addSpacing(8);
    column->addWidget(versionLabel);
    column->addWidget(copyrightLabel);
    column->addStretch();
    // The buttons have no parent until here: adding their row to the pane's layout hands them to
    // the pane.
    column->addLayout(links);
    return pane;
}

void AboutViewController::viewDidLoad() {
    VxPreferViewController::viewDidLoad();
    copyrightLabel->setText(rightsNotice(QDateTime::currentDateTime()));
    versionLabel->setText(QStringLiteral("Beta") + appVersionString());
    circleImageView->setImage(namedImage(u"tavo-Beta"));
    colorLinks();
    for (qsizetype i = 0; i < linkButtons.size(); ++i) {
        linkButtons[i]->setText(qtTrId(kLinks[i].titleKey));
        connect(linkButtons[i], &QPushButton::clicked, this, kLinks[i].action);
    }
}

void AboutViewController::colorLinks() {
    for (QPushButton* button : linkButtons) {
        // Starts from the button's own palette so that just the text colour changes. The colour
        // set is a fixed value, so this has to run again when the appearance changes.
        QPalette colors = button->palette();
        colors.setColor(QPalette::ButtonText, VxColor::named(u"Text-Highlight")->current());
        button->setPalette(colors);
    }
}

void AboutViewController::openTavoSite() { openLink(VxEvent::aboutOpenHomepageURL, QString()); }

void AboutViewController::openTelegram() { openLink(VxEvent::aboutOpenTelegramURL, QStringLiteral("/link/telegram")); }

void AboutViewController::openGithub() { openLink(VxEvent::aboutOpenGithubURL, QStringLiteral("/link/github")); }

void AboutViewController::openTwitter() { openLink(VxEvent::aboutOpenTwitterURL, QStringLiteral("/link/twitter")); }

// The event is sent even when no page can be opened. An empty path means the site's home page;
// when the site gives no address, the click ends there.
void AboutViewController::openLink(VxEvent event, const QString& path) {
    trackEvent(event);
    const std::optional<QUrl> page = path.isEmpty() ? ProductSite::home(settings_) : ProductSite::page(path, settings_);
    if (page) openWithDesktop(*page);
}
