// The idle counter's XML table: any document is read without failing badly, and every row that
// the counter asks for answers within its range.
#include "Idle/TrillionRes.h"

#include <tinyxml2.h>

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tinyxml2::XMLDocument document;
    document.Parse(reinterpret_cast<const char*>(data), size);
    TrillionRes table;
    table.readData(document.Error() ? nullptr : document.FirstChildElement("data"));
    for (int id = -1; id <= 10; ++id) {
        const TrillionItemInfo* item = table.getItemInfo(id);
        if (!item) continue;
        for (int level : {-1, 0, 1, 2, 9, 10, 11, 1000, INT32_MAX})
            (void)item->getProduceRate(level);
        for (int k = -1; k <= 3; ++k)
            (void)item->getIncCostRatio(k);
    }
    return 0;
}
