#pragma once
// The global hot keys that scripts bind. The hot-key service implements this
// and installs itself in the engine registry at start-up; until then every
// registration is refused.
#include <QString>
#include <functional>

// A key as scripts name it: a virtual key code and modifier flags.
struct ScriptKeyCombo {
    int keyCode = 0;
    int modifiers = 0;

    QString description() const { return QStringLiteral("keyCode: %1 modifiers: %2").arg(keyCode).arg(modifiers); }
};

class ScriptHotKeys {
  public:
    virtual ~ScriptHotKeys() = default;
    // Registers the key globally under `identifier`; `onPress` runs on each press.
    virtual bool registerHotKey(const ScriptKeyCombo& combo, const QString& identifier,
                                std::function<void()> onPress) = 0;
    virtual void unregisterHotKey(const QString& identifier) = 0;
};
