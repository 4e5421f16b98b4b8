#pragma once
// Makes window and view controllers by type name. A scene is identified by its
// controller's class name (its Q_OBJECT name), so callers that only know the name,
// such as menu commands, can open it without depending on its code.
#include <QHash>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class Storyboard {
  public:
    static Storyboard& shared();

    template <typename T>
    void registerScene(std::function<std::unique_ptr<T>()> make = [] { return std::make_unique<T>(); }) {
        factories_.insert(QString::fromLatin1(T::staticMetaObject.className()),
                          [make = std::move(make)]() -> std::unique_ptr<QObject> { return make(); });
    }

    // A new controller of the scene named `typeName`; nothing for an unknown name.
    std::unique_ptr<QObject> instantiate(const QString& typeName) const;

    // A new T from the scene named after T; nothing when none is registered.
    template <typename T>
    std::unique_ptr<T> instantiate() const {
        std::unique_ptr<QObject> made = instantiate(QString::fromLatin1(T::staticMetaObject.className()));
        if (qobject_cast<T*>(made.get()) == nullptr) return nullptr;
        return std::unique_ptr<T>(static_cast<T*>(made.release()));
    }

  private:
    QHash<QString, std::function<std::unique_ptr<QObject>()>> factories_;
};
