#pragma once
// What a confirmation question or error report shows and does. Services build
// them; the application layer's alert shows them. Texts are already localized.
#include <QImage>
#include <QString>
#include <functional>
#include <optional>

struct AlertRequest {
    QString title;    // the message; left out when empty
    QString content;  // the informative text; left out when empty
    QString confirmTitle;
    std::optional<QString> cancelTitle;  // a second button only when given
    QImage icon;                         // the application's icon when empty
    std::function<void()> onConfirmed;
    std::function<void()> onCancelled;
};
