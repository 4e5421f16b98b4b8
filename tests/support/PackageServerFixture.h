#pragma once
// Plugin packages and update manifests published by a local TLS server, and an
// application shell that answers every alert as told.
#include <QTemporaryDir>

#include "Service/PluginUpdater.h"
#include "support/AnsweringShell.h"
#include "support/DrainMain.h"
#include "support/LocalHttpServer.h"
#include "support/PluginPackage.h"
#include "support/PluginServiceFixture.h"

class PackageServerFixture : public PluginServiceFixture {
  protected:
    static void SetUpTestSuite() {
        PluginServiceFixture::SetUpTestSuite();
        LocalHttpServer::trustCertificate();
    }
    void SetUp() override {
        PluginServiceFixture::SetUp();
        VxApp::shared().installShell(&shell_);
    }
    void TearDown() override {
        EXPECT_TRUE(QTest::qWaitFor([] { return service().updatesUnderWay() == 0; }, 20000));
        settle();
        VxApp::shared().installShell(nullptr);
        PluginServiceFixture::TearDown();
    }

    // Runs what the installs and the main thread still have queued.
    static void settle() {
        VxApp::shared().diskQueue().waitForDone();
        service().runQueue().waitForDone();
        drainMain();
    }

    // Adds the plugin at version 1.0 with its update manifest at `configURL`
    // (written by `author`); reload to install what was added.
    static void addUpdatable(const QString& identifier, const QString& configURL, const QString& author = {}) {
        addPlugin(identifier,
                  manifest(identifier, {{"configURL", configURL.toStdString()}, {"createdBy", author.toStdString()}}));
    }
    static QByteArray updateManifest(const QString& identifier, const QString& version, const QString& downloadURL) {
        return manifest(identifier, {{"version", version.toStdString()}, {"downloadURL", downloadURL.toStdString()}});
    }
    // Publishes version `version` of the plugin: its update manifest at
    // "/<identifier>.json" and its package at "/<identifier>.tavoplugin".
    void publish(const QString& identifier, const QString& version) {
        const QString packagePath = "/" + identifier + ".tavoplugin";
        server_.route(("/" + identifier + ".json").toUtf8(),
                      {200, {}, updateManifest(identifier, version, server_.url(packagePath))});
        server_.route(packagePath.toUtf8(), {200, {}, package(identifier, version)});
    }
    QString manifestURL(const QString& identifier) const { return server_.url("/" + identifier + ".json"); }
    // A package of a shell plugin with that identifier and version, written in `packages_`.
    QByteArray package(const QString& identifier, const QString& version = "1.0") const {
        return writePluginPackage(packages_.path() + "/" + identifier + ".tavoplugin", identifier, version);
    }

    AnsweringShell shell_;
    QTemporaryDir packages_;
    LocalHttpServer server_{LocalHttpServer::Transport::tls};
};
