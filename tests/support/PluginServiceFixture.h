#pragma once
// The shared plugin service on a fresh database and an empty plugins folder,
// with helpers that make plugin folders and wait for what the service queues.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTest>
#include <nlohmann/json.hpp>

#include "Service/PluginService.h"
#include "Service/VxApp.h"
#include "Util/NotificationCenter.h"
#include "Util/Path.h"
#include "Util/VxAppNotifications.h"
#include "support/PluginFolders.h"
#include "support/RunResult.h"
#include "support/TempDatabase.h"

// A manifest for a shell plugin running index.sh; `extra` adds or replaces members.
inline QByteArray manifest(const QString& identifier, nlohmann::json extra = nlohmann::json::object()) {
    nlohmann::json object{{"name", "Plugin " + identifier.toStdString()},
                          {"version", "1.0"},
                          {"identifier", identifier.toStdString()},
                          {"script", "index.sh"}};
    object.update(extra);
    return QByteArray::fromStdString(object.dump());
}

inline QStringList identifiersOf(const QList<WPlugin>& plugins) {
    QStringList identifiers;
    for (const WPlugin& plugin : plugins) identifiers.append(plugin.identifier);
    return identifiers;
}

class PluginServiceFixture : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        VxApp::shared();  // sets the logger up once, before any capture
        loadBins().subscribe([](const rx::Unit&) {});
    }

    void SetUp() override {
        QDir(pluginsFolder()).removeRecursively();
        reloads_ = NotificationCenter::defaultCenter().addObserver(
            VxAppNotification::pluginReload, [this](const Notification& notification) {
                posted_.append(
                    notification.userInfo.value(VxAppNotification::pluginReloadKeyIdentifier).toStringList());
            });
    }

    void TearDown() override {
        service().runQueue().waitForDone();
        NotificationCenter::defaultCenter().removeObserver(reloads_);
    }

    static PluginService& service() { return PluginService::shared(); }
    static QString pluginsFolder() { return Path::plugins().string(); }

    // A plugin folder in the plugins folder with an executable index.sh.
    static QString addPlugin(const QString& name, const QByteArray& config, const QByteArray& script = "echo '{}'") {
        const QString folder = makePluginFolder(pluginsFolder(), name, config);
        writeFile(folder + "/index.sh", script);
        QFile::setPermissions(folder + "/index.sh", QFile::permissions(folder + "/index.sh") | QFileDevice::ExeOwner);
        return folder;
    }

    static RunResult<bool> reloadAll() {
        auto result = RunResult<bool>::of(service().reloadAllPluginsAndRun());
        service().runQueue().waitForDone();
        return result;
    }

    // Subscribes and runs the main thread's queue until the sequence has ended.
    template <typename T>
    static RunResult<T> awaitEnd(const rx::Observable<T>& sequence) {
        auto result = std::make_shared<RunResult<T>>();
        sequence.subscribe([result](const T& value) { result->value = value; },
                           [result](const VxError& error) { result->error = error; },
                           [result] { result->completed = true; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return result->completed || result->error.has_value(); }, 10000));
        service().runQueue().waitForDone();
        return *result;
    }

    TempDatabase db_;
    NotificationCenter::Token reloads_ = 0;
    QList<QStringList> posted_;
};
