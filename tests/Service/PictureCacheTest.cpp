#include <gtest/gtest.h>

#include <QTest>
#include <atomic>
#include <memory>
#include <thread>

#include "Service/PictureCache.h"
#include "support/DrainMain.h"

namespace {

QImage filled(QColor color) {
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(color);
    return image;
}

// What the cache's waiters were handed, in order.
struct Handed {
    std::vector<DecodedPicture> outcomes;
    PictureCache::Done done() {
        return [this](const DecodedPicture& outcome) { outcomes.push_back(outcome); };
    }
    bool await(size_t count) const {
        return QTest::qWaitFor([&] { return outcomes.size() >= count; }, 5000);
    }
};

// A read the test delivers when it chooses, counting how often reads start.
struct HeldRead {
    int started = 0;
    PictureCache::Deliver deliver;
    PictureCache::Start start() {
        return [this](PictureCache::Deliver deliverer) {
            ++started;
            deliver = std::move(deliverer);
        };
    }
};

const PictureKey kClock{QStringLiteral("app.tavo.clock"), QStringLiteral("/plugins/clock/icon.png"), {64, 64}};

}  // namespace

// Entries are told apart by owner, file and box: the same key is decoded once, another
// box of the same file (or another plugin's file of the same name) once more.
TEST(PictureCache, KeepsOnePictureByOwnerFileAndBox) {
    const struct {
        const char* name;
        PictureKey second;
        int decodes;
    } cases[] = {
        {"same key", kClock, 1},
        {"another box", {kClock.owner, kClock.source, {32, 32}}, 2},
        {"another file", {kClock.owner, QStringLiteral("/plugins/clock/other.png"), kClock.box}, 2},
        {"another owner", {QStringLiteral("app.tavo.other"), kClock.source, kClock.box}, 2},
    };
    for (const auto& c : cases) {
        PictureCache pictures(PictureDecodePool::shared());
        std::atomic<int> decodes = 0;
        const auto decode = [&decodes] {
            ++decodes;
            return DecodedPicture{filled(Qt::red), {}};
        };
        Handed handed;
        pictures.decode(kClock, PictureCache::Keep::pictures(), decode, handed.done());
        ASSERT_TRUE(handed.await(1)) << c.name;
        pictures.decode(c.second, PictureCache::Keep::pictures(), decode, handed.done());
        ASSERT_TRUE(handed.await(2)) << c.name;
        EXPECT_EQ(decodes, c.decodes) << c.name;
        EXPECT_EQ(handed.outcomes[1].image.pixelColor(0, 0), QColor(Qt::red)) << c.name;
        EXPECT_TRUE(pictures.cached(kClock) && pictures.cached(c.second)) << c.name;
    }
}

// Everyone asking while a read is under way waits for that read and is handed its
// outcome once, on the main thread, after the read: a picture kept, a refusal told to
// each waiter and kept only when asked to be.
TEST(PictureCache, HandsOneReadsOutcomeToEveryWaiterOnce) {
    const struct {
        const char* name;
        DecodedPicture outcome;
        PictureCache::Keep keep;
        bool kept;
    } cases[] = {
        {"picture", {filled(Qt::red), {}}, PictureCache::Keep::pictures(), true},
        {"refusal", {QImage(), QStringLiteral("The picture is too large.")}, PictureCache::Keep::pictures(), false},
        {"refusal kept", {QImage(), QStringLiteral("Not an image.")}, PictureCache::Keep::picturesAndRefusals(), true},
    };
    for (const auto& c : cases) {
        PictureCache pictures(PictureDecodePool::shared());
        HeldRead read;
        Handed first;
        Handed second;
        pictures.load(kClock, c.keep, read.start(), first.done());
        pictures.load(kClock, c.keep, read.start(), second.done());
        EXPECT_EQ(read.started, 1) << c.name;
        ASSERT_TRUE(read.deliver) << c.name;
        std::thread([&] { read.deliver(c.outcome); }).join();
        EXPECT_TRUE(first.outcomes.empty()) << c.name << ": handed over off the main thread";
        ASSERT_TRUE(first.await(1) && second.await(1)) << c.name;
        drainMain();
        for (const Handed* handed : {&first, &second}) {
            ASSERT_EQ(handed->outcomes.size(), 1u) << c.name;
            EXPECT_EQ(handed->outcomes[0].image, c.outcome.image) << c.name;
            EXPECT_EQ(handed->outcomes[0].refusal, c.outcome.refusal) << c.name;
        }
        EXPECT_EQ(pictures.cached(kClock).has_value(), c.kept) << c.name;
        Handed later;
        pictures.load(kClock, c.keep, read.start(), later.done());
        EXPECT_EQ(read.started, c.kept ? 1 : 2) << c.name << ": asked again after the read";
    }
}

// A refusal kept for a while is handed to those asking until its time has passed, then
// read again; a picture read under the same terms stays.
TEST(PictureCache, ARefusalKeptForAWhileIsReadAgainAfterIt) {
    const struct {
        const char* name;
        DecodedPicture outcome;
        bool keptAfter;
    } cases[] = {
        {"refusal", {QImage(), QStringLiteral("The server answered with status 404.")}, false},
        {"picture", {filled(Qt::red), {}}, true},
    };
    const auto keep = PictureCache::Keep::picturesAndRefusals(std::chrono::minutes(5));
    for (const auto& c : cases) {
        std::chrono::steady_clock::time_point now;
        PictureCache pictures(PictureDecodePool::shared(), PictureCache::kDefaultLimitKiB, [&] { return now; });
        HeldRead read;
        Handed handed;
        pictures.load(kClock, keep, read.start(), handed.done());
        read.deliver(c.outcome);
        ASSERT_TRUE(handed.await(1)) << c.name;

        now += std::chrono::minutes(5) - std::chrono::milliseconds(1);
        pictures.load(kClock, keep, read.start(), handed.done());
        EXPECT_EQ(read.started, 1) << c.name << ": read again within its time";
        ASSERT_EQ(handed.outcomes.size(), 2u) << c.name << ": not handed at once";
        EXPECT_EQ(handed.outcomes[1].refusal, c.outcome.refusal) << c.name;

        now += std::chrono::milliseconds(1);
        EXPECT_EQ(pictures.cached(kClock).has_value(), c.keptAfter) << c.name;
        pictures.load(kClock, keep, read.start(), handed.done());
        EXPECT_EQ(read.started, c.keptAfter ? 1 : 2) << c.name << ": asked for after its time";
    }
}

// Forgetting an owner's pictures (its plugin was reloaded while its icon was read) makes
// a later waiter wait for a new read: it gets the new picture, and only that is kept. The
// read under way still reaches those who waited for it. Other owners keep theirs.
TEST(PictureCache, AWaiterAfterForgettingGetsANewRead) {
    PictureCache pictures(PictureDecodePool::shared());
    const PictureKey other{QStringLiteral("app.tavo.other"), kClock.source, kClock.box};
    Handed kept;
    pictures.decode(
        other, PictureCache::Keep::pictures(),
        [] {
            return DecodedPicture{filled(Qt::green), {}};
        },
        kept.done());
    ASSERT_TRUE(kept.await(1));

    HeldRead oldRead;
    HeldRead newRead;
    Handed before;
    Handed after;
    pictures.load(kClock, PictureCache::Keep::pictures(), oldRead.start(), before.done());
    pictures.forget(kClock.owner);
    pictures.load(kClock, PictureCache::Keep::pictures(), newRead.start(), after.done());
    ASSERT_EQ(newRead.started, 1) << "joined the read started before";
    newRead.deliver({filled(Qt::blue), {}});
    ASSERT_TRUE(after.await(1));
    oldRead.deliver({filled(Qt::red), {}});
    ASSERT_TRUE(before.await(1));
    EXPECT_EQ(before.outcomes[0].image.pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(after.outcomes[0].image.pixelColor(0, 0), QColor(Qt::blue));
    EXPECT_EQ(pictures.cached(kClock).value_or(DecodedPicture{}).image.pixelColor(0, 0), QColor(Qt::blue))
        << "the old read's picture was kept over the new one";
    EXPECT_TRUE(pictures.cached(other)) << "another owner's picture was forgotten";

    pictures.forget(kClock.owner);
    EXPECT_FALSE(pictures.cached(kClock));
}

// A read that ends after its cache has gone hands nothing to anyone.
TEST(PictureCache, DropsOutcomesArrivingAfterTheCacheWent) {
    HeldRead read;
    Handed handed;
    {
        PictureCache pictures(PictureDecodePool::shared());
        pictures.load(kClock, PictureCache::Keep::pictures(), read.start(), handed.done());
    }
    std::thread([&] { read.deliver({filled(Qt::red), {}}); }).join();
    drainMain();
    EXPECT_TRUE(handed.outcomes.empty());
}
