#pragma once
// Mail to the makers: a feedback mail, pre-filled with facts about the
// version and machine, opened in the user's mail program through a mailto
// link. Nothing is ever sent from here; the user sends or discards the mail.
#include <QString>
#include <QUrl>
#include <functional>
#include <optional>

#include "Platform/DeviceInfo.h"

class UserDefaults;

namespace FeedbackMail {

inline constexpr const char* kFeedbackSubject = "Tavo App Feedback";

// Two empty lines for the user's text, then version, model, screen size and
// resolution between "----" lines, with no line feed after the last.
QString deviceInfoString(const DeviceInfo& device, const QString& shortVersion, const QString& buildNumber);
// The same for this machine and build; written to the log at debug level.
QString deviceInfoString();

// "mailto:" with the address, subject and body each encoded as one value, so no
// character of the body can end it early; none for an address that would change
// the link's structure (spaces, "?", control characters).
std::optional<QUrl> mailLink(const QString& address, const QString& subject, const QString& body);

// Opens the feedback mail to the `feedbackMailAddress` of `settings` through the
// desktop. A link that cannot be made logs "Mail link url init failed."; a
// desktop that does not take it logs "Can't send feedback email." and sends
// `cantSendFeedbackMail`. `finished` (optional) learns the outcome. Main thread.
void sendEmail(const UserDefaults& settings, const std::function<void(bool opened)>& finished = {});

// The problem report. No mail service of the desktop takes attachments, so it
// is the feedback mail, said so in the log.
void bugReport(const UserDefaults& settings, const std::function<void(bool opened)>& finished = {});

}  // namespace FeedbackMail
