/*
 * Follows the application's dark mode setting and replaces the application-wide palette when its
 * lightness disagrees. Each distinct value reaches applyAppearance on the main thread, which
 * installs either darkPalette or the style's standard palette. The destructor ends the
 * subscription but leaves the last palette in place.
 */
#include "UI/AppearancePalette.h"

#include <QApplication>
#include <QStyle>

#include "Extension/VxColor.h"
#include "Service/AppAppearance.h"

namespace {

// An unknown colour name gives red, so the gap is visible on screen.
QColor dark(QStringView name) { return VxColor::named(name).value_or(QColor(Qt::red)).resolved(Appearance::dark); }

// Only a palette of the wrong kind is replaced: a desktop palette that already
// matches (the user's own theme) stays as it is.
void applyAppearance(bool wantsDark) {
    if (isDarkPalette(QApplication::palette()) == wantsDark) return;
    QApplication::setPalette(wantsDark ? AppearancePalette::darkPalette() : QApplication::style()->standardPalette());
}

}  // namespace

// Lightness runs from 0 to 255, so 127 counts as dark and 128 as light.
bool isDarkPalette(const QPalette& palette) { return palette.color(QPalette::Window).lightness() < 128; }

AppearancePalette::AppearancePalette()
    : subscription_(AppAppearance::shared().isDarkMode.asObservable().distinctUntilChanged().observeOnMain().subscribe(
          [](bool wantsDark) { applyAppearance(wantsDark); })) {}

AppearancePalette::~AppearancePalette() { subscription_.dispose(); }

QPalette AppearancePalette::darkPalette() {
    const QColor window = dark(u"BG_1");
    const QColor text = dark(u"FG_1");
    // Scales the HSV value by 1.4, so 40 becomes 56; darker(110) below divides by 1.1, giving 36.
    const QColor raised = window.lighter(140);
    QPalette palette(text, window);
    palette.setColor(QPalette::Base, window.darker(110));
    palette.setColor(QPalette::AlternateBase, raised);
    palette.setColor(QPalette::Button, raised);
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::ToolTipBase, raised);
    palette.setColor(QPalette::ToolTipText, text);
    palette.setColor(QPalette::PlaceholderText, dark(u"FG_3"));
    palette.setColor(QPalette::Highlight, dark(u"Text-Highlight"));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Link, dark(u"Text-Highlight"));
    // Must follow the calls above, because setColor without a group also writes the disabled
    // colours.
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        palette.setColor(QPalette::Disabled, role, dark(u"FG_3"));
    }
    return palette;
}
