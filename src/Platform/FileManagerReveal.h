#pragma once
// Shows a file selected in the desktop's file manager.
#include <QDBusConnection>
#include <QString>

// Asks the file manager (org.freedesktop.FileManager1 ShowItems) to show the file
// selected; where no file manager answers, the file's folder is opened instead.
// The application's floating windows step down meanwhile (Platform/FloatingWindows.h).
// Returns at once; main thread.
void revealInFileManager(const QString& path, QDBusConnection bus = QDBusConnection::sessionBus());
