/*
 * Answers a panel's D-Bus calls on a status item by hand, from a snapshot of the item's shared
 * values. A table pairs each property name with a function that reads it, and both Get and GetAll
 * go through that table. handleMessage sorts the incoming calls: property calls are answered here,
 * clicks leave through a signal with their reply still open, and a false result gives the call
 * back to Qt. In the other direction, sendSignals turns the change flags collected in the shared
 * properties into bus signals. The XML description repeats the table's names and types, so the two
 * have to change together.
 */
#include "Platform/StatusNotifierItemObject.h"

#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QVariantMap>

namespace {

using Values = StatusNotifierItemValues;

// A property a panel can read. `read` is a plain function pointer, so the table's lambdas cannot
// capture anything and must take all they need from the values passed in.
struct Property {
    QLatin1StringView name;
    QVariant (*read)(const Values&);
};

// The C++ type inside each QVariant decides the type on the wire, so it has to agree with the XML
// below: an int goes out as "i", sni::Pixmaps as "a(iiay)". Properties without content hold an
// empty QString or list rather than an empty QVariant, which QtDBus cannot send.
const Property kProperties[] = {
    {QLatin1StringView("Category"), [](const Values&) { return QVariant(QStringLiteral("ApplicationStatus")); }},
    {QLatin1StringView("Id"), [](const Values& values) { return QVariant(values.id); }},
    {QLatin1StringView("Title"), [](const Values& values) { return QVariant(values.title); }},
    // Hidden items leave the bus instead of turning passive, so a published item is always active.
    {QLatin1StringView("Status"), [](const Values&) { return QVariant(QStringLiteral("Active")); }},
    {QLatin1StringView("WindowId"), [](const Values&) { return QVariant(0); }},
    {QLatin1StringView("IconName"), [](const Values& values) { return QVariant(values.iconName); }},
    {QLatin1StringView("IconThemePath"), [](const Values& values) { return QVariant(values.iconThemePath); }},
    {QLatin1StringView("IconPixmap"), [](const Values& values) { return QVariant::fromValue(values.pixmaps); }},
    // Items show no overlay and never ask for attention; panels read these all the same.
    {QLatin1StringView("OverlayIconName"), [](const Values&) { return QVariant(QString()); }},
    {QLatin1StringView("OverlayIconPixmap"), [](const Values&) { return QVariant::fromValue(sni::Pixmaps()); }},
    {QLatin1StringView("AttentionIconName"), [](const Values&) { return QVariant(QString()); }},
    {QLatin1StringView("AttentionIconPixmap"), [](const Values&) { return QVariant::fromValue(sni::Pixmaps()); }},
    {QLatin1StringView("AttentionMovieName"), [](const Values&) { return QVariant(QString()); }},
    {QLatin1StringView("ToolTip"),
     [](const Values& values) {
         // Only the two texts are filled; the tooltip's own icon name and pixmaps stay empty.
         return QVariant::fromValue(sni::ToolTip{{}, {}, values.toolTipTitle, values.toolTipDescription});
     }},
    {QLatin1StringView("ItemIsMenu"), [](const Values&) { return QVariant(false); }},
    {QLatin1StringView("Menu"),
     [](const Values& values) { return QVariant::fromValue(QDBusObjectPath(values.menuPath)); }},
    {QLatin1StringView("XAyatanaLabel"), [](const Values& values) { return QVariant(values.label); }},
    {QLatin1StringView("XAyatanaLabelGuide"), [](const Values&) { return QVariant(QString()); }},
};

const QString kPropertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");

// Qt adds the standard interfaces around it.
constexpr char kInterfaceXml[] = R"xml(  <interface name="org.kde.StatusNotifierItem">
    <property name="Category" type="s" access="read"/>
    <property name="Id" type="s" access="read"/>
    <property name="Title" type="s" access="read"/>
    <property name="Status" type="s" access="read"/>
    <property name="WindowId" type="i" access="read"/>
    <property name="IconName" type="s" access="read"/>
    <property name="IconThemePath" type="s" access="read"/>
    <property name="IconPixmap" type="a(iiay)" access="read">
      <annotation name="org.qtproject.QtDBus.QtTypeName" value="QList&lt;sni::Pixmap&gt;"/>
    </property>
    <property name="OverlayIconName" type="s" access="read"/>
    <property name="OverlayIconPixmap" type="a(iiay)" access="read">
      <annotation name="org.qtproject.QtDBus.QtTypeName" value="QList&lt;sni::Pixmap&gt;"/>
    </property>
    <property name="AttentionIconName" type="s" access="read"/>
    <property name="AttentionIconPixmap" type="a(iiay)" access="read">
      <annotation name="org.qtproject.QtDBus.QtTypeName" value="QList&lt;sni::Pixmap&gt;"/>
    </property>
    <property name="AttentionMovieName" type="s" access="read"/>
    <property name="ToolTip" type="(sa(iiay)ss)" access="read">
      <annotation name="org.qtproject.QtDBus.QtTypeName" value="sni::ToolTip"/>
    </property>
    <property name="ItemIsMenu" type="b" access="read"/>
    <property name="Menu" type="o" access="read"/>
    <property name="XAyatanaLabel" type="s" access="read"/>
    <property name="XAyatanaLabelGuide" type="s" access="read"/>
    <signal name="NewIcon">
    </signal>
    <signal name="NewTitle">
    </signal>
    <signal name="NewToolTip">
    </signal>
    <signal name="XAyatanaNewLabel">
      <arg name="label" type="s" direction="out"/>
      <arg name="guide" type="s" direction="out"/>
    </signal>
    <method name="Activate">
      <arg name="x" type="i" direction="in"/>
      <arg name="y" type="i" direction="in"/>
    </method>
    <method name="ContextMenu">
      <arg name="x" type="i" direction="in"/>
      <arg name="y" type="i" direction="in"/>
    </method>
    <method name="SecondaryActivate">
      <arg name="x" type="i" direction="in"/>
      <arg name="y" type="i" direction="in"/>
    </method>
    <method name="Scroll">
      <arg name="delta" type="i" direction="in"/>
      <arg name="orientation" type="s" direction="in"/>
    </method>
  </interface>
)xml";

// Exact, case-sensitive search; null for a name the table lacks. The result points into the
// constant table, so it stays valid.
const Property* findProperty(const QString& name) {
    for (const Property& property : kProperties) {
        if (property.name == name) return &property;
    }
    return nullptr;
}

// Compares the argument signature as well as the name, so a call with the right name but other
// arguments does not match, and code behind a match may index the arguments without counting them.
bool isCall(const QDBusMessage& message, QLatin1StringView member, QLatin1StringView signature) {
    return message.member() == member && message.signature() == signature;
}

}  // namespace

// Shares ownership of the properties, so they stay alive as long as this object may still have to
// answer from them.
StatusNotifierItemObject::StatusNotifierItemObject(std::shared_ptr<StatusNotifierItemProperties> properties,
                                                   const QDBusConnection& connection)
    : properties_(std::move(properties)), connection_(connection) {}

StatusNotifierItemObject::~StatusNotifierItemObject() {
    // Qt has a registered object's destruction waited for on its bus thread, which is
    // this one: it would wait for itself. Unregistered, there is nothing left to forget.
    disconnect(this, &QObject::destroyed, nullptr, nullptr);
}

// The path is ignored: the same description is given whichever path is asked about.
QString StatusNotifierItemObject::introspect(const QString&) const { return QString::fromLatin1(kInterfaceXml); }

// True means the call is dealt with, false that Qt should go on with it. Where a reply is sent at
// once, the result is that of the sending.
bool StatusNotifierItemObject::handleMessage(const QDBusMessage& message, const QDBusConnection& connection) {
    const QString interface = message.interface();
    // D-Bus allows a method call to leave out its interface. Such a call is tried as a property
    // call first and then as one of the item's methods, so a bare "Get" with signature "ss" is
    // still answered.
    if (interface == kPropertiesInterface || interface.isEmpty()) {
        if (answerProperties(message, connection)) return true;
    }
    if (!interface.isEmpty() && interface != sni::kItemInterface) return false;  // Qt answers the rest
    if (isCall(message, QLatin1StringView("Activate"), QLatin1StringView("ii")) ||
        isCall(message, QLatin1StringView("ContextMenu"), QLatin1StringView("ii"))) {
        // No reply is sent here. Whoever receives `clicked` has to send it, or the panel waits
        // until its call times out.
        message.setDelayedReply(true);
        emit clicked(message);
        return true;
    }
    // Middle clicks and scrolling have no meaning for our items; answered so panels see no error.
    if (isCall(message, QLatin1StringView("SecondaryActivate"), QLatin1StringView("ii")) ||
        isCall(message, QLatin1StringView("Scroll"), QLatin1StringView("is"))) {
        return connection.send(message.createReply());
    }
    // Without an interface the name may still belong to one of the standard interfaces Qt serves,
    // so an error would be premature.
    if (interface.isEmpty()) return false;
    // The call names the item's own interface, so nobody else can answer it. Activate with a
    // single string, for example, ends here as an unknown method with signature 's'.
    return connection.send(message.createErrorReply(
        QDBusError::UnknownMethod,
        QStringLiteral("No such method '%1' in interface '%2' at object path '%3' (signature '%4')")
            .arg(message.member(), interface, message.path(), message.signature())));
}

// Answers Get, Set and GetAll, and returns false for other calls without sending anything.
bool StatusNotifierItemObject::answerProperties(const QDBusMessage& message, const QDBusConnection& connection) const {
    const bool get = isCall(message, QLatin1StringView("Get"), QLatin1StringView("ss"));
    const bool set = isCall(message, QLatin1StringView("Set"), QLatin1StringView("ssv"));
    const bool getAll = isCall(message, QLatin1StringView("GetAll"), QLatin1StringView("s"));
    if (!get && !set && !getAll) return false;

    // The signatures matched above guarantee one argument for GetAll and at least two for Get and
    // Set, which keeps at(0) and at(1) in range.
    const QVariantList arguments = message.arguments();
    const QString interface = arguments.at(0).toString();
    // An empty interface name is accepted as meaning the item's.
    if (!interface.isEmpty() && interface != sni::kItemInterface) {
        return connection.send(message.createErrorReply(
            QDBusError::UnknownInterface,
            QStringLiteral("Interface %1 was not found in object %2").arg(interface, message.path())));
    }
    // One copy, taken under the lock, serves the whole reply: the entries of a GetAll belong to
    // the same moment, and the lock is free again while the reply is built and sent.
    const Values values = properties_->values();
    if (getAll) {
        QVariantMap all;
        // With an empty label the prefix test leaves out both XAyatanaLabel and
        // XAyatanaLabelGuide. A Get for either one is still answered, with an empty string.
        for (const Property& property : kProperties) {
            // MATE's panel shows a label it is offered in place of the picture, an empty one too.
            if (values.label.isEmpty() && property.name.startsWith(QLatin1StringView("XAyatanaLabel"))) continue;
            all.insert(property.name, property.read(values));
        }
        return connection.send(message.createReply(all));
    }
    const QString name = arguments.at(1).toString();
    // Used in error texts only: "org.kde.StatusNotifierItem.Title", or just "Title" when the call
    // named no interface.
    const QString qualified = interface.isEmpty() ? name : interface + QLatin1Char('.') + name;
    // Looked up before Set is refused, so setting an unknown name reports an unknown property and
    // setting a known one reports it as read-only.
    const Property* property = findProperty(name);
    if (property == nullptr) {
        return connection.send(message.createErrorReply(
            QDBusError::UnknownProperty,
            QStringLiteral("Property %1 was not found in object %2").arg(qualified, message.path())));
    }
    if (set) {
        return connection.send(message.createErrorReply(QDBusError::PropertyReadOnly,
                                                        QStringLiteral("Property %1 is read-only").arg(qualified)));
    }
    // Get returns a variant ("v"), so the value is wrapped in QDBusVariant; unwrapped, a title
    // would go out as a bare string. GetAll needs no wrapping, since a QVariantMap is sent with
    // variant values.
    return connection.send(message.createReply(QVariant::fromValue(QDBusVariant(property->read(values)))));
}

// Takes the due flags and the values in one locked step. A change made after that sets its flag
// anew and makes update() return true again, which calls for another run of this slot.
void StatusNotifierItemObject::sendSignals() {
    Values values;
    const StatusNotifierItemProperties::Signals due = properties_->takeSignals(values);
    const auto send = [&](StatusNotifierItemProperties::Signal signal, const QString& name,
                          const QVariantList& arguments) {
        // With NewTitle and XAyatanaNewLabel due (0x2 | 0x8 = 0xA), the four calls below send two
        // signals, the title's first.
        if (!due.testFlag(signal)) return;
        QDBusMessage message = QDBusMessage::createSignal(sni::kItemPath, sni::kItemInterface, name);
        message.setArguments(arguments);
        connection_.send(message);
    };
    send(StatusNotifierItemProperties::NewTitle, QStringLiteral("NewTitle"), {});
    send(StatusNotifierItemProperties::NewIcon, QStringLiteral("NewIcon"), {});
    send(StatusNotifierItemProperties::NewToolTip, QStringLiteral("NewToolTip"), {});
    // Unlike the others, this signal carries its new value; the second argument is the guide,
    // empty as in the property table.
    send(StatusNotifierItemProperties::XAyatanaNewLabel, QStringLiteral("XAyatanaNewLabel"), {values.label, QString()});
}
