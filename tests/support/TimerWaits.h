#pragma once
// Waits that follow the event loop rather than the clock, so they hold however
// slowly a loaded machine runs the test.
#include <QTest>
#include <QTimer>

// Runs this thread's event loop until every timer it started so far with an interval
// of at most `ms` has fired. Timers fire in the order they fall due, and a coarse timer
// may fall due up to 5% late, so a precise timer started now a little later than that
// comes after them all; what they posted in turn runs too. For checks on what a timer
// did or did not do once it ran.
inline bool passTimersDueWithin(int ms) {
    QTimer after;
    after.setSingleShot(true);
    after.setTimerType(Qt::PreciseTimer);
    bool passed = false;
    QObject::connect(&after, &QTimer::timeout, [&passed] { passed = true; });
    after.start(ms + ms / 20 + 1);
    if (!QTest::qWaitFor([&passed] { return passed; }, 60'000)) return false;
    QTest::qWait(0);
    return true;
}

// The least time a timer of `ms` may take to fire: a coarse timer may fire 5% early.
constexpr qint64 earliestFiring(int ms) { return ms - ms / 20 - 1; }
