/*
 * Gives the parser argument lists without a program name and checks the links it collects, the
 * login flag and the kind of request.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QUrl>

#include "App/LaunchArguments.h"

TEST(LaunchArguments, LinksPackagesAndTheLoginFlag) {
    const LaunchArguments parsed = LaunchArguments::parse(
        {"--login-launch", "tavo://installPlugin?title=A&url=https://x", "tavo://copyDebugInfo", "my plugin.tavoplugin",
         "/abs/b.tavoplugin", "file:///c.tavoplugin", "--unknown-option", ""});
    EXPECT_TRUE(parsed.launchedAtLogin);
    // Links are carried as written: a parsed URL would have lower-cased the host.
    const QStringList expected{
        "tavo://installPlugin?title=A&url=https://x", "tavo://copyDebugInfo",
        QUrl::fromLocalFile(QDir::current().absoluteFilePath("my plugin.tavoplugin")).toString(QUrl::FullyEncoded),
        "file:///abs/b.tavoplugin", "file:///c.tavoplugin"};
    EXPECT_EQ(parsed.urls, expected);

    const LaunchArguments plain = LaunchArguments::parse({});
    EXPECT_FALSE(plain.launchedAtLogin);
    EXPECT_TRUE(plain.urls.isEmpty());
}

TEST(LaunchArguments, HelpAndVersionOnlyPrint) {
    // Help and version win over a link whichever comes first; a link alone still means run.
    const std::pair<QStringList, LaunchArguments::Request> cases[] = {
        {{"--help"}, LaunchArguments::Request::help},
        {{"-h", "tavo://x"}, LaunchArguments::Request::help},
        {{"tavo://x", "--version"}, LaunchArguments::Request::version},
        {{"tavo://x"}, LaunchArguments::Request::run},
    };
    for (const auto& [arguments, request] : cases) EXPECT_EQ(LaunchArguments::parse(arguments).request, request);
    EXPECT_TRUE(LaunchArguments::usage().contains("--login-launch"));
    EXPECT_TRUE(LaunchArguments::versionLine().endsWith(")\n"));
}
