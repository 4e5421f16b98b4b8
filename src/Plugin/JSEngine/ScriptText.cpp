#include "Plugin/JSEngine/ScriptText.h"

#include <QFile>
#include <QStringDecoder>

std::optional<QString> readScriptText(const QString& path, QString* errorText) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (errorText != nullptr) *errorText = file.errorString();
        return std::nullopt;
    }
    const QByteArray bytes = file.readAll();
    const auto encoding = QStringConverter::encodingForData(bytes).value_or(QStringConverter::Utf8);
    QStringDecoder decoder(encoding);
    return QString(decoder(bytes));
}
