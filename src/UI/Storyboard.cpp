/*
 * Keeps one process-wide table of factories by class name; each successful lookup makes a new
 * controller.
 */
#include "UI/Storyboard.h"

Storyboard& Storyboard::shared() {
    static Storyboard storyboard;
    return storyboard;
}

std::unique_ptr<QObject> Storyboard::instantiate(const QString& typeName) const {
    const auto found = factories_.constFind(typeName);
    if (found == factories_.constEnd()) return nullptr;
    return (*found)();
}
