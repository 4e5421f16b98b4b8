#pragma once
// In-process notifications: a name plus a user-info map, delivered
// synchronously on the posting thread to every observer of that name.
#include <QString>
#include <QVariantMap>
#include <functional>
#include <map>
#include <mutex>

#include "Util/Rx/Observable.h"

struct Notification {
    QString name;
    QVariantMap userInfo;
};

class NotificationCenter {
  public:
    using Handler = std::function<void(const Notification&)>;
    using Token = quint64;

    static NotificationCenter& defaultCenter();

    Token addObserver(const QString& name, Handler handler);
    void removeObserver(Token token);
    void post(const QString& name, const QVariantMap& userInfo = {});

    // The notifications of one name as a sequence; disposing it removes the observer.
    rx::Observable<Notification> notifications(const QString& name);

  private:
    struct Entry {
        QString name;
        std::shared_ptr<Handler> handler;
    };
    std::mutex mutex_;
    Token nextToken_ = 0;
    std::map<Token, Entry> observers_;
};
