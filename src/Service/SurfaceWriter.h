#pragma once
// Who hands a surface service (menu bar, popover, mini window, Dock) a plugin's content.
// A reloaded plugin's old engine still runs the calls queued before its "unload", and the
// "unload" itself, while its successor's entry script already runs: what the old engine
// sends then must not replace what the new one sent. The services keep a write only while
// its writer is still its plugin's, asked under the lock they store with, so a write the
// old engine made before it was replaced can never land after its successor's; work a
// write posts to the main thread with its content asks again when it lands.
#include <QString>
#include <functional>

class SurfaceWriter {
  public:
    // Content from no script engine (a child process's output, tests): always kept.
    SurfaceWriter() = default;
    // `isCurrent`: whether the writer is still its plugin's; any thread, never waits for a script.
    explicit SurfaceWriter(std::function<bool()> isCurrent) : isCurrent_(std::move(isCurrent)) {}

    // Whether a write of the plugin's is kept; a dropped one is a debug line.
    bool keeps(const QString& identifier) const;

  private:
    std::function<bool()> isCurrent_;
};
