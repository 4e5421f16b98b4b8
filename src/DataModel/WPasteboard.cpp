#include "DataModel/WPasteboard.h"

const DBColumnList<WPasteboard>& WPasteboard::columns() {
    static const DBColumnList<WPasteboard> list{
        "WPasteboard",
        {
            dbColumn("timestamp", &WPasteboard::timestamp),
            dbColumn("cachedData", &WPasteboard::cachedData),
            dbColumn("string", &WPasteboard::string),
            dbColumn("imageCacheKey", &WPasteboard::imageCacheKey),
            dbColumn("filePath", &WPasteboard::filePath),
            dbColumn("sourceAppName", &WPasteboard::sourceAppName),
            dbColumn("sourceAppId", &WPasteboard::sourceAppId),
            dbColumn("sourceAppIconCacheKey", &WPasteboard::sourceAppIconCacheKey),
        }};
    return list;
}
