#pragma once
// How the surface modules (menu bar, Dock) answer a script that sent them
// content: the callback gets null once the service took it, else a message;
// causes are logged for the plugin. The services answer during subscription,
// within the script's call, so nothing is kept: a plugin that updates every
// second would otherwise pile up finished subscriptions.
#include <QString>
#include <memory>

#include "Util/Rx/Observable.h"

class ScriptCallback;

// "Invalid json data.": the script sent no object the surface can read.
void answerInvalidJSON(const std::shared_ptr<ScriptCallback>& callback, const QString& identifier);

// null, or "Failed to update db." when the service refused the content.
void answerUpdate(const rx::Observable<rx::Unit>& update, const std::shared_ptr<ScriptCallback>& callback,
                  const QString& identifier);
