/*
 * Checks that typed notification payloads and the string-keyed maps they travel in agree in both
 * directions. The first test sends each table entry through a fresh centre, compares the name and
 * user info that arrive and, where the entry has a reader, turns the notification back into a
 * payload. The second test skips the centre and hands handmade maps straight to the `from`
 * readers, where a missing or mistyped value mostly has to yield nothing instead of a half-filled
 * payload.
 */
#include <gtest/gtest.h>

#include <functional>

#include "Util/NotificationCenter.h"
#include "Util/VxAppNotifications.h"

using namespace VxAppNotification;

namespace {

// What one post to a centre of its own delivered to an observer of its name.
Notification posted(const QString& name, const std::function<void(NotificationCenter&)>& post) {
    // The centre lives only for this call, so no observer or post of one case reaches another.
    // `received` is read as soon as `post` returns, which relies on observers being called before
    // then. A payload posted under another name never reaches the observer, and the
    // default-constructed notification that comes back then fails the name check.
    NotificationCenter center;
    Notification received;
    center.addObserver(name, [&received](const Notification& notification) { received = notification; });
    post(center);
    return received;
}

}  // namespace

// The keys on the wire are the ones observers outside the payloads (tests,
// older code) read; each payload reads back what it posted.
TEST(VxAppNotifications, PayloadsPostTheirKeysAndReadThemBack) {
    struct Case {
        QString name;
        std::function<void(NotificationCenter&)> post;
        QVariantMap userInfo;
        // Left null where a case checks only what is sent.
        std::function<bool(const Notification&)> readsBack;
    };
    // Keys are written out here and not taken from the constants, so that changing a constant's
    // text fails the test. PopoverVisibility and TavoLifecycle are told the name to post under,
    // while the other payloads choose it themselves; the name check below covers both. One switch
    // is posted as on and the other as off, so both values of a flag make the trip.
    const Case cases[] = {
        {pluginReload,
         [](NotificationCenter& center) {
             PluginReload{{"a", "b"}}.post(center);
         },
         {{"pluginReloadKeyIdentifier", QStringList{"a", "b"}}},
         [](const Notification& n) {
             return PluginReload::from(n)->identifiers == QStringList{"a", "b"};
         }},
        {menuBarClicked,
         [](NotificationCenter& center) {
             MenuBarClicked{"p", "u"}.post(center);
         },
         {{"menuBarPluginID", "p"}, {"menuBarUniqueID", "u"}},
         [](const Notification& n) {
             const auto click = MenuBarClicked::from(n);
             return click && click->pluginID == "p" && click->uniqueID == "u";
         }},
        {miniWinClicked,
         [](NotificationCenter& center) {
             MiniWinClicked{"p", "u"}.post(center);
         },
         {{"miniWinPluginID", "p"}, {"miniWinUniqueID", "u"}},
         [](const Notification& n) {
             const auto click = MiniWinClicked::from(n);
             return click && click->pluginID == "p" && click->uniqueID == "u";
         }},
        {miniWinSwitchChanged,
         [](NotificationCenter& center) {
             MiniWinSwitchChanged{"p", "u", true}.post(center);
         },
         {{"miniWinPluginID", "p"}, {"miniWinUniqueID", "u"}, {"miniWinSwitchIsOn", true}},
         [](const Notification& n) {
             const auto change = MiniWinSwitchChanged::from(n);
             return change && change->pluginID == "p" && change->uniqueID == "u" && change->isOn;
         }},
        {popoverClicked,
         [](NotificationCenter& center) {
             PopoverClicked{"p", "row"}.post(center);
         },
         {{"popoverClickedPluginID", "p"}, {"popoverCellUniqueID", "row"}},
         [](const Notification& n) {
             const auto click = PopoverClicked::from(n);
             return click && click->pluginID == "p" && click->cellUniqueID == "row";
         }},
        {popoverSwitchChanged,
         [](NotificationCenter& center) {
             PopoverSwitchChanged{"p", "ac", false}.post(center);
         },
         {{"popoverClickedPluginID", "p"}, {"popoverACUniqueID", "ac"}, {"popoverSwitchIsOn", false}},
         [](const Notification& n) {
             const auto change = PopoverSwitchChanged::from(n);
             return change && change->pluginID == "p" && change->acUniqueID == "ac" && !change->isOn;
         }},
        {popoverWillShow,
         [](NotificationCenter& center) { PopoverVisibility{"p"}.post(center, popoverWillShow); },
         {{"popoverClickedPluginID", "p"}},
         [](const Notification& n) { return PopoverVisibility::from(n)->pluginID == "p"; }},
        {tavoOnUnload,
         [](NotificationCenter& center) { TavoLifecycle{"p"}.post(center, tavoOnUnload); },
         {{"tavoKeyPluginID", "p"}},
         [](const Notification& n) { return TavoLifecycle::from(n)->pluginID == "p"; }},
        {tavoOnQuery,
         [](NotificationCenter& center) {
             TavoOnQuery{"p", "q", "k"}.post(center);
         },
         {{"tavoKeyPluginID", "p"}, {"tavoKeyQuery", "q"}, {"tavoKeyKeyword", "k"}},
         [](const Notification& n) {
             const auto query = TavoOnQuery::from(n);
             return query && query->pluginID == "p" && query->query == "q" && query->keyword == "k";
         }},
        {tavoHandlerOutput,
         [](NotificationCenter& center) { TavoHandlerOutput{"out"}.post(center); },
         {{"Config.TavoHandler.Output", "out"}},
         nullptr},
        {netChange,
         [](NotificationCenter& center) { NetChange{"wifi"}.post(center); },
         {{"netChangeKeyNetworkType", "wifi"}},
         nullptr},
    };
    for (const Case& c : cases) {
        // Names the entry in a failure, since all entries share the same expectations.
        SCOPED_TRACE(c.name.toStdString());
        const Notification notification = posted(c.name, c.post);
        EXPECT_EQ(notification.name, c.name);
        EXPECT_EQ(notification.userInfo, c.userInfo);
        // Calling an empty std::function would throw std::bad_function_call.
        if (c.readsBack) {
            EXPECT_TRUE(c.readsBack(notification));
        }
    }
}

// A post by hand with a key missing or of another type is ignored; the
// lifecycle keys are read as text whatever they hold, as they always were.
TEST(VxAppNotifications, MalformedUserInfoReadsAsNothing) {
    // The name stays empty: the reads that succeed below show that the map alone is enough.
    const auto note = [](QVariantMap userInfo) { return Notification{QString(), std::move(userInfo)}; };
    EXPECT_FALSE(MenuBarClicked::from(note({{menuBarPluginID, "p"}})));
    // A QVariant holding 7 would convert to the text "7", so this passes only if the reader looks
    // at the stored type before it converts.
    EXPECT_FALSE(MenuBarClicked::from(note({{menuBarPluginID, "p"}, {menuBarUniqueID, 7}})));
    // QVariant turns the text "yes" into true, so here too the type must decide and not the
    // conversion.
    EXPECT_FALSE(MiniWinSwitchChanged::from(
        note({{miniWinKeyPluginID, "p"}, {miniWinKeyUniqueID, "u"}, {miniWinKeySwitchIsOn, "yes"}})));
    EXPECT_FALSE(PopoverClicked::from(note({{popoverClickedPluginID, 1}, {popoverCellUniqueID, "row"}})));
    // A lone string converts to a list of one, yet it must not count as a list of identifiers.
    EXPECT_FALSE(PluginReload::from(note({{pluginReloadKeyIdentifier, "other"}})));
    // One element that is not text spoils the whole list; skipping it would pass on an incomplete
    // one.
    EXPECT_FALSE(PluginReload::from(note({{pluginReloadKeyIdentifier, QVariantList{"a", 2}}})));
    EXPECT_EQ(PluginReload::from(note({{pluginReloadKeyIdentifier, QVariantList{"a", "b"}}}))->identifiers,
              (QStringList{"a", "b"}));
    EXPECT_FALSE(TavoOnQuery::from(note({{tavoKeyPluginID, "p"}, {tavoKeyQuery, "q"}})));
    EXPECT_EQ(TavoLifecycle::from(note({{tavoKeyPluginID, 42}}))->pluginID, "42");
    EXPECT_EQ(NetChange::from(note({{netChangeKeyNetworkType, "wifi"}}))->networkType, "wifi");
    EXPECT_FALSE(NetChange::from(note({})));
    EXPECT_FALSE(NetChange::from(note({{netChangeKeyNetworkType, 2}})));
}
