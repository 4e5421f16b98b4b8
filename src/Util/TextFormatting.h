#pragma once
// Small conversions of values to display text and of text to text.
#include <QDateTime>
#include <QString>
#include <QStringView>

// Lower-cased words joined without separator, each after the first capitalised:
// "menu-bar" with '-' gives "menuBar". Empty pieces are dropped.
QString camelCased(QStringView text, QChar separator);

// A space before each character that is not a lower-case letter, unless a space
// is already there or it starts the text: "HelloWorld" gives "Hello World".
QString spacedCamelCase(QStringView text);

// The 32-character lower-case hexadecimal MD5 digest of the text's UTF-8 bytes.
QString md5(QStringView text);

// A byte count in binary units: "1023 B", "2 KB", "1.5 MB", "100 MB".
QString formatBytes(qint64 bytes);

// "Date-JustNow" for a time less than a minute ago or in the future; else the
// largest whole elapsed unit ("5min", "3days") followed by "Date-Ago". Both
// texts are translated by id.
QString timeAgoText(const QDateTime& date, const QDateTime& now = QDateTime::currentDateTime());

// The shortest decimal text that reads back as the same number, always with a
// fractional part: 640 gives "640.0", 512.5 gives "512.5".
QString shortestDecimalText(double value);
