#pragma once
// Small helpers over JavaScriptCore's C value interface: strings, descriptions,
// conversion to and from Qt values, byte buffers. Every call that can throw
// takes or checks an exception out-parameter. None runs the script's code (a getter, a
// toString, a Proxy's trap) once the call the thread is inside was stopped or ran over its
// time (callStopped): the watchdog ends a call once, and code run after that would go unwatched.
#include <JavaScriptCore/JavaScript.h>

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <limits>
#include <optional>
#include <vector>

// Owns one JSStringRef.
class ScriptString {
  public:
    explicit ScriptString(const QString& text);
    static ScriptString adopt(JSStringRef ref) { return ScriptString(ref); }
    // Kept at one byte a character when the text is ASCII, where the constructor takes two.
    // Any thread: the script's copy of a large text can be made before its call.
    static ScriptString fromUtf8(const QByteArray& utf8);
    ScriptString(ScriptString&& other) noexcept : ref_(std::exchange(other.ref_, nullptr)) {}
    ScriptString(const ScriptString&) = delete;
    ScriptString& operator=(const ScriptString&) = delete;
    ScriptString& operator=(ScriptString&&) = delete;
    ~ScriptString();

    JSStringRef ref() const { return ref_; }
    QString toQString() const;
    // The first `count` UTF-16 units (the last may be the first half of a pair), of which only
    // that much is read: a script's string may be hundreds of megabytes long.
    QString leading(qsizetype count) const;

  private:
    explicit ScriptString(JSStringRef ref) : ref_(ref) {}
    JSStringRef ref_;
};

namespace script {

// Values held in heap memory are invisible to the collector's stack scan; this
// list keeps each one protected until the list goes.
class ProtectedValues {
  public:
    explicit ProtectedValues(JSContextRef ctx) : ctx_(ctx) {}
    ProtectedValues(const ProtectedValues&) = delete;
    ProtectedValues& operator=(const ProtectedValues&) = delete;
    ~ProtectedValues();

    void append(JSValueRef value);
    size_t size() const { return values_.size(); }
    const JSValueRef* data() const { return values_.data(); }

  private:
    JSContextRef ctx_;
    std::vector<JSValueRef> values_;
};

JSValueRef makeString(JSContextRef ctx, const QString& text);

// Whether the call the thread is inside was stopped or ran over its time limit
// (ScriptGate::stopCurrentCallIfOverdue): native code then reads nothing more of the script and
// returns at once, so that the call leaves and the plugin is stopped. `exception`, where it holds
// nothing yet, then holds an Error saying so, for the native method to throw.
bool callStopped(JSContextRef ctx, JSValueRef* exception);

// After a conversion whose exception the caller does not pass on (an object JSON cannot hold
// is no model): keeps it in `exception` where the call was stopped (the watchdog's termination),
// so the native method still throws it and the script leaves; otherwise drops it.
void keepIfStopped(JSContextRef ctx, JSValueRef thrown, JSValueRef* exception);

// The value's string conversion; nothing when that conversion throws (the
// exception is left in `exception`), or when the text is longer than `maxLength`
// characters, which is told before the text is copied (for a string, before it is converted).
std::optional<QString> toQString(JSContextRef ctx, JSValueRef value, JSValueRef* exception,
                                 qsizetype maxLength = std::numeric_limits<qsizetype>::max());

// The first `count` characters of the value's string conversion (ScriptString::leading);
// nothing when that conversion throws (the exception is left in `exception`).
std::optional<QString> leadingText(JSContextRef ctx, JSValueRef value, JSValueRef* exception, qsizetype count);

// A text for log lines, read no further than a log line keeps; never throws into the script.
// A placeholder once the call is stopped.
QString describe(JSContextRef ctx, JSValueRef value);

// Whether `value` is a string longer than `maxLength` UTF-16 units, told without copying it.
bool longerString(JSContextRef ctx, JSValueRef value, qsizetype maxLength);

// Reads a property; undefined when `object` is no object, the read throws or the call is stopped.
JSValueRef property(JSContextRef ctx, JSValueRef object, const QString& name, JSValueRef* exception);

bool isFunction(JSContextRef ctx, JSValueRef value);

// Strings, numbers, booleans, null, dates, lists and maps become their script
// counterparts, byte arrays become ArrayBuffers; anything else is undefined. A map's members
// are set no further once the call is stopped (a setter on Object.prototype runs script code).
JSValueRef fromVariant(JSContextRef ctx, const QVariant& value);

// JSON-compatible values (objects, arrays, strings, numbers, booleans, null)
// come back as QVariant maps, lists and scalars; functions and undefined as
// an invalid QVariant, as does a value nested deeper than JSONDepth::kMaxDepth, one whose
// conversion throws, and any value once the call is stopped (the exception is then kept, as
// keepIfStopped does).
QVariant toVariant(JSContextRef ctx, JSValueRef value, JSValueRef* exception);

// A new ArrayBuffer holding a copy of the bytes; nothing when JavaScriptCore refuses.
JSValueRef makeArrayBuffer(JSContextRef ctx, const QByteArray& bytes, JSValueRef* exception);

// The bytes of an ArrayBuffer or a typed array (its own window of the buffer).
std::optional<QByteArray> bytes(JSContextRef ctx, JSValueRef value, JSValueRef* exception);

}  // namespace script
