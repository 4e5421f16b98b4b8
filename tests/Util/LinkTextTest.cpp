/*
 * Checks which typed texts count as a link: the text as a whole has to be one, without spaces
 * around it or a full stop or comma at its end.
 */
#include <gtest/gtest.h>

#include "Util/LinkText.h"

TEST(LinkText, WholeTextLinksOnly) {
    const struct {
        QString text;
        bool isLink;
    } cases[] = {
        // links, returned as typed
        {"example.com", true},
        {"www.example", true},
        {"docs.example.co.uk/guide?page=2#top", true},
        {"example.com:8080/status", true},
        {"192.168.1.1/admin", true},
        {"b\u00fccher.de", true},
        {"https://example.com", true},
        {"HTTP://localhost:3000/x?a=b", true},
        {"ftp://files.example.org/pub", true},
        {"mailto:someone@example.com", true},
        // not links
        {"", false},
        {"1+2", false},
        {"3.14", false},
        {"192.168.1.1", false},
        {"hello world", false},
        {"see example.com", false},
        {" example.com", false},
        {"example.com/docs.", false},
        {"example.com is down", false},
        {"example.com.", false},
        {"example.com/docs,", false},
        {"notes.txt", false},
        {"v1.2", false},
        {"localhost", false},
        {"-bad.com", false},
        {"example.com:99999", false},
        {"user:secret@example.com", false},
        {"http://", false},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"mailto:nobody", false},
        {"example.com/%zz", false},
    };
    for (const auto& c : cases) {
        const auto url = urlFromText(c.text);
        EXPECT_EQ(url.has_value(), c.isLink) << c.text.toStdString();
        if (url) {
            // The address stays as typed: "example.com" comes back without an added scheme, so a
            // caller that opens it has to allow for that.
            EXPECT_EQ(url->toString(), QUrl(c.text).toString()) << c.text.toStdString();
        }
    }
}
