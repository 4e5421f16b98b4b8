#pragma once
// Opened links and download addresses come from outside: their queries, fragments
// and user info may carry tokens, and any part may carry control characters that
// would forge log lines. Log lines name them through these helpers.
#include <QString>
#include <QStringList>

// Scheme, host, port and path only; control characters escaped. A text that is no
// URL at all is reduced to "<invalid URL>".
QString loggableURL(const QString& text);
// "[a, b]" of loggableURL texts.
QString loggableURLList(const QStringList& texts);
// The text with control characters (C0, DEL, C1, line and paragraph separators)
// written as \xNN or \uNNNN.
QString escapedControlCharacters(const QString& text);
