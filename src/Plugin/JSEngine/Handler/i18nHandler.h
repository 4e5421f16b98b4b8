#pragma once
// The translations module, bound as `_i18n`: the user's language and the
// plugin's strings for it, read once from the plugin's `locales` folder when
// the module is required (a JSON object of texts per language, e.g.
// locales/de.json). A changed file or language is seen when the plugin runs again.
// The file is reached through the plugin sandbox and must be a regular file of
// at most 4 MiB holding an object whose values are all texts; anything else
// leaves the table empty.
#include <QHash>
#include <QStringList>
#include <functional>
#include <optional>

#include "Plugin/JSEngine/Handler.h"
#include "Plugin/JSEngine/Handler/ModuleServices.h"

class i18nHandler final : public ScriptModule<i18nHandler> {
  public:
    static constexpr const char* kName = "i18n";

    // The user's languages come from the table's `uiLanguages`; without it there is none.
    i18nHandler(QString identifier, std::weak_ptr<JSEngine> engine,
                const std::shared_ptr<const ModuleServices>& services);

    static std::span<const HostMethod<i18nHandler>> methods();

    // The translation of the key; nothing when the table lacks it (or none was read).
    std::optional<QString> valueFor(const QString& key) const;
    // Asked afresh each time; empty when the system names no language.
    QString currentLanguage() const;

  private:
    void loadItems();

    std::function<QStringList()> uiLanguages_;
    QHash<QString, QString> items_;  // read on the script's thread, as the module is required
};
