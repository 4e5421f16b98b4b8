#pragma once
// One item of a clipboard change: the types it offers, in the owner's order,
// with their bytes. X11 has a single item per change, so a copied list of
// files is split here into one item per file, as the history records them.
#include <QByteArray>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>

class QMimeData;

struct PasteboardItem {
    QList<QPair<QString, QByteArray>> types;

    // The bytes of a type; empty when the item does not offer it.
    QByteArray data(const QString& type) const;
    bool has(const QString& type) const;
};

// The items of the clipboard's content: one per local file when it lists two
// or more files, else one holding every type. Formats that are no content
// (Qt's image stand-in, X11 selection requests such as TARGETS) are left out.
QList<PasteboardItem> pasteboardItems(const QMimeData& content);

// Password managers mark the secrets they copy; such content is never recorded.
bool carriesSecretHint(const QMimeData& content);

// The clipboard content that gives back the items of one change: the file
// lists joined in order, every other type as the first item that has it holds it.
QMimeData* mimeDataOf(const QList<QMap<QString, QByteArray>>& items);

// The local files of a URL list, in its order; comments and other URLs skipped.
QStringList localFilesOf(const QByteArray& uriList);
