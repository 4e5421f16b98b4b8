#pragma once
// Turns a count of issues into a short message for display.
#include <QString>
#include <optional>

#include "Util/Rx/Disposable.h"
#include "Util/Rx/Relay.h"

struct Message {
    QString title;
    bool operator==(const Message&) const = default;
};

class MessageService {
  public:
    static MessageService& shared();

    rx::Relay<std::optional<Message>> newMessages{std::nullopt};
    rx::Relay<int> errorCount{0};

    // One step of the start-up chain: binds errorCount to newMessages, then delivers true and completes.
    rx::Observable<bool> setup();

  private:
    MessageService() = default;

    rx::DisposeBag disposeBag_;
};

// No message for no issues, else "1 issue" or "<n> issues".
std::optional<Message> messageForErrorCount(int count);
