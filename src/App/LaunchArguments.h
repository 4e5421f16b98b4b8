#pragma once
// What a start of the application was asked to do, read from its command line.
#include <QStringList>

struct LaunchArguments {
    // What the start does: run (or hand over to the running instance), or only
    // print the usage or the version and end, touching no instance and no display;
    // or, as the running application's child, fetch its update feed.
    enum class Request { run, help, version, fetchAppcast };
    Request request = Request::run;
    // Started by the login autostart entry: the start ends with no window shown.
    bool launchedAtLogin = false;
    // tavo: links as written (parsing would lower-case their hosts) and package
    // files as absolute file URLs, in the given order.
    QStringList urls;
    // The address a fetchAppcast request reads.
    QString fetchAddress;

    // The arguments after the program name; relative paths are taken from the working folder.
    static LaunchArguments parse(const QStringList& arguments);

    // The text printed for --help and for --version.
    static QString usage();
    static QString versionLine();
};
