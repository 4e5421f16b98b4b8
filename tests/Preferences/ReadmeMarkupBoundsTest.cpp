/*
 * Builds HTML pages by repeating fragments and checks whether readmeMarkupRefusal lets each pass
 * or gives the expected reason. The limits cover nesting, the number of elements, pictures, list
 * items and body elements, the length of a paragraph and the weight of tables. Several are tried
 * on both sides, so moving a limit by one breaks a case here.
 */
#include "Preferences/ReadmeMarkupBounds.h"

#include <gtest/gtest.h>

namespace {

QString repeated(const QString& part, int times) { return part.repeated(times); }

}  // namespace

// Pages are counted as Qt's parser opens and closes their elements: what it nests is
// bounded, what it closes by itself (cells, rows, list items, paragraphs) is not taken
// for nesting, and what hides tags (comments, quoted attributes) hides them here too.
TEST(ReadmeMarkupBounds, RefusesWhatQtCannotTypesetInBoundedTimeAndKeepsOrdinaryPages) {
    // Table weight, traced: 600 rows of one tr and two td make 1,800 elements and pass, while
    // 1,000 such rows make 3,000 and do not. The doubling has to compound with depth: a stack of 8
    // tables has 3 tags a level, so doubling at each level gives 3 * (1 + 2 + ... + 128) = 765,
    // and twenty stacks 15,300. Doubled only once, a stack would weigh 3 + 7 * 6 = 45 and twenty
    // would pass with 900. Text weighs too: 100 cells of 1,000 characters are refused with only
    // about a hundred tags.
    const struct {
        const char* name;
        // Sizes are chosen so that a wrong count shows. 65 bold runs of 1,000 characters would
        // still fit one paragraph, the 66th makes 66,000 and passes 65,536. The preformatted page
        // is far longer but passes, as each line of 1,023 characters counts by itself. Thirty divs
        // opened and closed 600 times make 18,000 elements, yet never go deeper than 30.
        QString html;
        // A page over several limits gets the reason met first: 9 nested tables are 27 elements
        // deep, still under 32, so even 5,000 of them are refused as tables, not as elements.
        QString refusal;  // empty: within bounds
    } cases[] = {
        {"a rendered readme",
         "<h1>Title</h1>\n<p>Text with <em>stress</em> and <a href=\"page.html\">a link</a>.</p>\n"
         "<ul>\n<li>one</li>\n<li><p>two</p>\n<ul><li>nested</li></ul></li>\n</ul>\n"
         "<blockquote><p>Quote <code>x &lt; y</code></p></blockquote><pre><code>code</code></pre>"
         "<p><img src=\"pic.png\" alt=\"pic\" /></p>",
         ""},
        {"5,000 nested tables", repeated("<table><tr><td>", 5000), "it nests tables more than 8 deep."},
        {"8 nested tables", repeated("<table><tr><td>x", 8), ""},
        {"9 nested tables", repeated("<table><tr><td>x", 9), "it nests tables more than 8 deep."},
        {"200,000 nested divs", repeated("<div>", 200'000), "it nests elements more than 32 deep."},
        {"32 nested divs", repeated("<div>x", 32), ""},
        {"33 nested divs", repeated("<div>x", 33), "it nests elements more than 32 deep."},
        {"nested and closed again", repeated(repeated("<div>", 30) + repeated("</div>", 30), 600), ""},
        {"an end tag closes the elements left open inside it",
         repeated("<div>" + repeated("<span>", 20) + "</div>", 100), ""},
        {"an end tag without an open element is ignored", repeated("</div>", 100) + repeated("<div>", 33),
         "it nests elements more than 32 deep."},
        {"20,000 paragraphs without end tags", repeated("<p>x", 20'000), ""},
        {"20,001 elements", repeated("<p>x", 20'001), "it holds more than 20,000 elements."},
        {"200,000 line breaks", repeated("<br>", 200'000), "it holds more than 20,000 elements."},
        {"cells and rows without end tags", "<table>" + repeated("<tr><td>a<td>b", 600), ""},
        {"a cell outside a table", repeated("<td>x", 900), ""},
        {"a table of 1,000 rows", "<table>" + repeated("<tr><td>a</td><td>b</td></tr>", 1000),
         "its tables hold more than 2,000 elements (nested tables counting double)."},
        {"8-deep tables, 20 of them", repeated(repeated("<table><tr><td>x", 8) + repeated("</table>", 8), 20),
         "its tables hold more than 2,000 elements (nested tables counting double)."},
        {"1,000 list items without end tags", "<ul>" + repeated("<li>x", 1000), ""},
        {"1,001 list items", "<ol>" + repeated("<li>x</li>", 1001), "a list of it holds more than 1,000 items."},
        {"five lists of 1,000 items", repeated("<ul>" + repeated("<li>x</li>", 1000) + "</ul>", 5), ""},
        // Qt nests what follows an element it does not know, void in HTML or not.
        {"40 input elements", repeated("<input>x", 40), "it nests elements more than 32 deep."},
        {"500 pictures", repeated("<img src=\"a.png\">", 500), ""},
        {"501 pictures", repeated("<img src=\"a.png\">", 501), "it shows more than 500 pictures."},
        {"17 body elements", repeated("<body>x", 17), "it holds more than 16 body elements."},
        {"self-closed elements", repeated("<div/><span />", 2000), ""},
        {"tags inside a comment", "<!--" + repeated("<div>", 100) + "-->", ""},
        {"an unterminated comment", "<p>x<!--" + repeated("<div>", 100), ""},
        {"\">\" inside quoted attributes", repeated("<span title=\"a > <div><div>\">x</span>", 100), ""},
        {"a \"<\" opens a tag anywhere", repeated("x < y > ", 40), "it nests elements more than 32 deep."},
        {"a paragraph of 65,536 characters", "<p>" + QString(65'536, QChar(u'x')) + "</p><p>x</p>", ""},
        {"a paragraph of 65,537 characters", "<p>" + QString(65'537, QChar(u'x')),
         "it has a paragraph of more than 65,536 characters."},
        {"inline elements continue the paragraph", repeated("<b>" + QString(1000, QChar(u'x')) + "</b>", 66),
         "it has a paragraph of more than 65,536 characters."},
        {"1 MiB of preformatted lines", "<pre><code>" + repeated(QString(1023, QChar(u'x')) + "\n", 1024), ""},
        {"90,000 characters in a table", "<table><tr>" + repeated("<td>" + QString(1000, QChar(u'x')), 90), ""},
        {"100,000 characters in a table", "<table><tr>" + repeated("<td>" + QString(1000, QChar(u'x')), 100),
         "its tables hold more than 2,000 elements (nested tables counting double)."},
    };
    for (const auto& c : cases) {
        const std::optional<QString> refusal = readmeMarkupRefusal(c.html);
        // No refusal compares as the empty string, which is how the table marks a page within
        // bounds.
        EXPECT_EQ(refusal.value_or(QString()), c.refusal) << c.name;
    }
}
