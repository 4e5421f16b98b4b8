/*
 * Tests the cache module as a plugin's script sees it, together with the file that backs it. The
 * fixture runs a small plugin that requires the module, and run() evaluates an expression in it
 * and returns the result as text. Scripts use `cache`; `_cache` is the native side below it, which
 * takes and returns JSON text. The file bears the plugin's identifier and is read when the plugin
 * is run, so a test that writes the file itself stops the plugin before and starts it after.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFileInfo>
#include <QThread>
#include <nlohmann/json.hpp>

#include "Plugin/JSEngine/Handler/CacheStore.h"
#include "Plugin/JSEngine/ScriptTestSupport.h"
#include "Util/Path.h"
#include "support/AddressSanitizer.h"
#include "support/LogCapture.h"

using namespace scripttest;

namespace {

constexpr const char* kPlugin = "cache.handler.plugin";

// `keys()` lists the cached keys in order.
const QString kScript = QStringLiteral(R"(
var cache = require('cache');
function keys() { return cache.all().map(function (item) { return item.key; }).join(); }
)");

class CacheHandlerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The file outlives the plugin, so one left behind by an aborted run would otherwise be
        // loaded by start().
        QFile::remove(cacheFile());
        start();
    }
    void TearDown() override {
        stopPlugin(kPlugin);
        QFile::remove(cacheFile());
    }

    // Runs the plugin anew, so the module reads the file again.
    void start() {
        engine = runPlugin(unservedModules(), kPlugin, plugin.folder());
        ASSERT_TRUE(engine);
    }
    static QString cacheFile() { return Path::cacheRoot().string() + "/" + kPlugin; }
    static void writeCacheFile(const QByteArray& content) {
        QFile file(cacheFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    static QByteArray cacheFileContent() {
        QFile file(cacheFile());
        // The marker differs from any JSON the cache writes, so a missing file cannot pass for an
        // empty cache.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(no file)");
    }
    QString run(const QString& expression) const { return eval(*engine, expression); }

    TempPlugin plugin{kScript};
    std::shared_ptr<JSEngine> engine;
};

TEST_F(CacheHandlerTest, SetKeepsOrderAndTheFileInStep) {
    EXPECT_EQ(run("_cache._all()"), "[]");
    EXPECT_FALSE(QFile::exists(cacheFile())) << "requiring the module writes nothing";

    // The chain is true only if each of the three calls returned true.
    EXPECT_EQ(run("cache.set('a', 1) && cache.set('b', {x: [true]}, 'obj') && cache.set('c', null)"), "true");
    EXPECT_EQ(run("cache.set('a', 'again')"), "true");
    EXPECT_EQ(run("keys()"), "b,c,a") << "a re-set key moves to the end";
    EXPECT_EQ(run("cache.get('b').x[0]"), "true");
    EXPECT_EQ(run("cache.getItem('b').type"), "obj");
    EXPECT_EQ(run("cache.get('c')"), "null");
    EXPECT_EQ(run("_cache._objForKey('missing')"), "undefined");
    EXPECT_EQ(cacheFileContent(), R"([{"key":"b","type":"obj","value":{"x":[true]}},)"
                                  R"({"key":"c","type":"","value":null},{"key":"a","type":"","value":"again"}])");
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(cacheFile()).constData(), &status), 0);
    // The mask drops the file type and leaves the permissions: read and write for the owner,
    // nothing for others.
    EXPECT_EQ(status.st_mode & 0777, 0600u);

    stopPlugin(kPlugin);
    start();
    EXPECT_EQ(run("keys()"), "b,c,a") << "read back by the next run";
}

TEST_F(CacheHandlerTest, TheKeyArgumentFindsWhatIsReplaced) {
    run("cache.set('a', 1); cache.set('b', 2)");
    EXPECT_EQ(run(R"(_cache._setObjForKey('{"key":"z","value":3}', 'a'))"), "true");
    EXPECT_EQ(run("keys()"), "b,z") << "a is removed, the item stored under its own key";
}

TEST_F(CacheHandlerTest, InvalidItemsAreRefused) {
    run("cache.set('a', 1)");
    const QByteArray before = cacheFileContent();
    // The four items fail for different reasons: no JSON at all, JSON that is not an object, an
    // object without a value and one without a key.
    for (const char* item : {"not json", "[1]", R"({"key":"k"})", R"({"value":1})"}) {
        LogCapture log;
        // dump() writes the text as a quoted and escaped string literal, so the script passes it
        // on as a string and not as an object.
        EXPECT_EQ(run(QStringLiteral("_cache._setObjForKey(%1, 'k')")
                          .arg(QString::fromStdString(nlohmann::json(item).dump()))),
                  "false")
            << item;
        EXPECT_EQ(log.pluginLines(kPlugin, "Invalid json object.").size(), 1u) << item;
    }
    EXPECT_EQ(cacheFileContent(), before);
}

TEST_F(CacheHandlerTest, DuplicateKeysInTheFile) {
    stopPlugin(kPlugin);
    // Loading keeps both items with the key k, and a lookup finds the first of them: 1, and then 2
    // once that one is removed. The last item shows that the order of its members does not matter.
    writeCacheFile(R"([{"key":"k","value":1},{"key":"k","value":2},{"key":"j"},{"value":3,"key":"m"}])");
    start();
    EXPECT_EQ(run("keys()"), "k,k,m") << "an item without value is skipped";
    EXPECT_EQ(run("cache.get('k')"), "1");
    EXPECT_EQ(run("cache.remove('k')"), "true");
    EXPECT_EQ(run("cache.get('k')"), "2") << "one remove takes only the first";
}

TEST_F(CacheHandlerTest, RemovingWhatIsMissingLeavesTheFileAlone) {
    run("cache.set('a', 1)");
    const QDateTime written = QFileInfo(cacheFile()).lastModified();
    // Gives a rewritten file a later time stamp. Without the pause, an unwanted write could fall
    // on the same time and go unnoticed.
    QThread::msleep(20);
    EXPECT_EQ(run("cache.remove('missing')"), "false");
    EXPECT_EQ(QFileInfo(cacheFile()).lastModified(), written);

    run("cache.removeAll()");
    EXPECT_EQ(cacheFileContent(), "[]");
    QFile::remove(cacheFile());
    run("cache.removeAll()");
    EXPECT_EQ(cacheFileContent(), "[]") << "written even when the cache was empty";
}

TEST_F(CacheHandlerTest, BrokenFilesLoadAsAnEmptyCache) {
    // One element that is not an object spoils the whole file: in the second case the good item a
    // is lost as well. An object that merely lacks its value is only skipped, as the test above
    // shows.
    for (const QByteArray& content : {QByteArray("not json"), QByteArray(R"([{"key":"a","value":1}, 2])"),
                                      QByteArray(R"({"key":"a","value":1})"), QByteArray("\xff\xfe")}) {
        stopPlugin(kPlugin);
        writeCacheFile(content);
        start();
        EXPECT_EQ(run("_cache._all()"), "[]") << content.toStdString();
        // The cache must stay usable after a failed load, and the next write replaces the broken
        // content.
        EXPECT_EQ(run("cache.set('n', 1)"), "true");
        EXPECT_EQ(cacheFileContent(), R"([{"key":"n","type":"","value":1}])");
    }
}

TEST_F(CacheHandlerTest, AFailedWriteIsReportedAndUndone) {
    run("cache.set('a', 1)");
    QFile::remove(cacheFile());
    // Unlike a write-protected file, this makes the write fail whatever rights the test runs with.
    ASSERT_TRUE(QDir().mkdir(cacheFile()));  // a folder where the file belongs
    LogCapture log;
    EXPECT_EQ(run("cache.set('b', 2)"), "false");
    EXPECT_EQ(run("cache.remove('a')"), "false");
    // Both changes are taken back in memory: b was not added, and a is still there although its
    // removal was tried.
    EXPECT_EQ(run("keys()"), "a");
    EXPECT_EQ(log.errors().count("Failed to save cache items."), 2);
    // QFile::remove() in TearDown does not delete folders, so this one has to go here.
    QDir(cacheFile()).removeRecursively();
}

TEST(CacheStore, FileOnlyForSafeIdentifiersDirectlyInTheFolder) {
    const QString folder = "/tmp/cache-folder";
    EXPECT_EQ(CacheStore::filePathFor("app.x", folder), "/tmp/cache-folder/app.x");
    // The identifier becomes a file name, so separators and parent references are refused. So are
    // a leading dot and two dots inside a name.
    for (const char* identifier : {"", "..", "../x", "a/b", "/abs", ".hidden", "a..b"}) {
        EXPECT_FALSE(CacheStore::filePathFor(identifier, folder)) << identifier;
    }
    CacheStore memoryOnly(std::nullopt);
    // With no file to write to, set() fails, and the item does not stay in memory either.
    EXPECT_FALSE(memoryOnly.set({"k", 1, ""}, "k"));
    EXPECT_EQ(memoryOnly.all(), "[]");
}

}  // namespace

// Storing 300 KB of JSON takes the cache's native code a small part of a call's time limit,
// but several times as long under AddressSanitizer: there it is left out.
constexpr bool kLargeStoresFitTheTimeLimit = !kUnderAddressSanitizer;

// A value is stored as JSON.stringify writes it, whatever its shape, also where script code
// writes it in JSON.stringify's stead (many members, a toJSON, wrappers, a tag that claims
// another kind, nesting past what JSON.stringify writes by itself). One whose JSON would be
// longer than 16 Mi characters is refused with a RangeError, and the key keeps its value: also
// where the text would be a terabyte long (the refusal counts, it does not write) and where
// the text is handed to the native method directly.
TEST_F(CacheHandlerTest, ValuesAreStoredAsJSONWritesThemAndHugeOnesRefused) {
    // `make` builds the value in the script, and `set` is the text that cache.set() must give for
    // it.
    const struct {
        const char* name;
        const char* make;  // a script that sets `v`
        const char* set = "true";
        bool large = false;  // 300 KB of JSON
    } stored[] = {
        {"20,000 numbers", "v = []; for (var i = 0; i < 20000; i++) v.push(i);"},
        {"members JSON writes its own way",
         "v = { when: new Date(0), n: new Number(3), s: new String('s'), b: new Boolean(false), gone: undefined,\n"
         "    f: function () {}, nan: NaN, list: [undefined, function () {}, -0],\n"
         "    custom: { toJSON: function (key) { return 'key ' + key; } } };"},
        {"a tag that claims a Number", "v = { a: [1] }; v[Symbol.toStringTag] = 'Number';"},
        {"a Number whose tag claims an Object", "v = [new Number(5)]; v[0][Symbol.toStringTag] = 'Object';"},
        // Too many members for JSON.stringify alone.
        {"one 10-character string 20,000 times",
         "var s = 'x\\n\"' + 'x'.repeat(7); v = []; for (var i = 0; i < 20000; i++) v.push(s);", "true", true},
        {"300 levels of objects beside a typed array",
         "v = { typed: new Uint8Array([1, 2]) }; for (var i = 0; i < 300; i++) v = { a: v };",
         "false"},  // past 256 levels the cache refuses it, as before
    };
    for (const auto& c : stored) {
        SCOPED_TRACE(c.name);
        run(QStringLiteral("var v; ") + c.make);
        // The engine's own JSON.stringify supplies the expected text, and the bounded writer must
        // match it character for character. The limit of 16 << 20 is 16,777,216 characters.
        const QString json = run("JSON.stringify({ key: 'k', value: v, type: '' })");
        EXPECT_EQ(run("_boundedJSON.whole({ key: 'k', value: v, type: '' }, 16 << 20)"), json);
        if (!c.large || kLargeStoresFitTheTimeLimit) {
            // For the 300 levels this is false although the text matched above: the writer manages
            // the depth, and the cache then turns it down.
            EXPECT_EQ(run("cache.set('k', v)"), c.set);
        }
    }

    // The value each refused call has to leave in place. It is in the file, so it is still there
    // after the restarts below.
    EXPECT_EQ(run("cache.set('k', 'kept')"), "true");
    // The lists hold many references to one string, so they need little memory while their JSON
    // would be huge: 10,000 times 100,000 is a billion characters, and a million times 1,048,576
    // is about a trillion. The 100,000 levels fail on depth and not on length, which is also a
    // RangeError but with another message.
    const struct {
        const char* name;
        const char* make;
        const char* thrown;
    } refused[] = {
        {"10,000 references to one 100 KB string",
         "var s = 'x'.repeat(100000); v = []; for (var i = 0; i < 10000; i++) v.push(s);",
         "RangeError: The value is too large: its JSON is longer than 16777216 characters."},
        {"a toJSON giving 20 MB", "v = { toJSON: function () { return 'y'.repeat(20e6); } };",
         "RangeError: The value is too large: its JSON is longer than 16777216 characters."},
        {"a 20 MB key", "v = {}; v['k'.repeat(20e6)] = 1;",
         "RangeError: The value is too large: its JSON is longer than 16777216 characters."},
        {"100,000 levels", "v = {}; for (var i = 0; i < 100000; i++) v = { a: v };",
         "RangeError: Maximum call stack size exceeded."},
        {"a million references to one 1 MB string",
         "var s = 'x'.repeat(1 << 20); v = []; for (var i = 0; i < 1e6; i++) v.push(s);",
         "RangeError: The value is too large: its JSON is longer than 16777216 characters."},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        // Each case on a plugin of its own: together they would count against the time all
        // scripts may take, which a loaded machine stretches.
        stopPlugin(kPlugin);
        start();
        run(QStringLiteral("var v; ") + c.make);
        EXPECT_EQ(run("try { cache.set('k', v); } catch (error) { String(error); }"), c.thrown);
        EXPECT_EQ(run("cache.get('k')"), "kept");
    }
    stopPlugin(kPlugin);
    start();
    // One character over the limit. The text is not JSON either, yet it throws instead of
    // returning false as invalid items do, so the length is checked first. Called directly, the
    // native method throws a plain Error and not a RangeError.
    EXPECT_EQ(run("try { _cache._setObjForKey('x'.repeat((16 << 20) + 1), 'k'); } catch (error) { String(error); }"),
              "Error: The value is too large: its JSON is longer than 16777216 characters.");
    EXPECT_EQ(run("cache.get('k')"), "kept");
}
