#pragma once
// The shapes of HTML that Qt's rich-text engine handles in bounded time and stack,
// checked on the page's text before Qt parses any of it. Qt recurses once per
// nested element while laying out (a page of 5,000 nested tables overflows the
// stack), matches style rules against every ancestor of every element (200,000
// nested elements take minutes), lays a table out again for each table around it
// (doubling per level: 12 nested tables take 0.7 s, 16 take 10 s) and does so on
// the main thread when the page is shown, and adds each list item to its list with
// a sort (20,000 items in one list take two minutes); pictures and body elements
// cost it likewise. Text is laid out a paragraph at a time and a table at a time. The figures, taken on a
// loaded 8-core machine, put the bounds where each of those costs stays within a
// second or so.
#include <QString>
#include <QStringView>
#include <optional>

// Elements of any kind a page may hold: 20,000 paragraphs parse in under a second.
constexpr int kReadmeMaxElements = 20'000;
// Elements open inside one another: style matching costs elements times depth.
constexpr int kReadmeMaxDepth = 32;
// Tables inside one another.
constexpr int kReadmeMaxTableNesting = 8;
// What tables may hold, laid out whole on the main thread when the page is shown:
// each element inside a table counts once per table level around it doubled (an
// element inside two nested tables counts 2, inside three 4), and so does each run of
// kReadmeTableTextPerElement characters of text. A table of 600 rows of two cells lays
// out in about half a second on a loaded machine.
constexpr int kReadmeMaxTableWork = 2'000;
constexpr int kReadmeTableTextPerElement = 50;
// Text of one paragraph: the view lays a paragraph out whole, and again when its width
// changes (100,000 characters: 0.8 s on a loaded machine). Paragraphs outside tables are
// laid out a few at a time, so only the longest one holds the main thread.
constexpr int kReadmeMaxParagraphText = 65'536;
// Items of one list.
constexpr int kReadmeMaxListItems = 1'000;
// Pictures: Qt adds each to its paragraph at a cost that grows with those already
// there (2,000 in one paragraph take 5 s, 4,000 take 28 s).
constexpr int kReadmeMaxPictures = 500;
// Body elements: each further one costs Qt a pass over what came before (300: 1.5 s).
constexpr int kReadmeMaxBodies = 16;

// Why a page's HTML is refused, as a phrase to follow "could not be shown: "; nothing
// when it is within the bounds above. Elements are counted the way Qt's parser opens
// and closes them (end tags may be left out, and an end tag without an open element
// is ignored), erring towards counting more.
std::optional<QString> readmeMarkupRefusal(QStringView html);
