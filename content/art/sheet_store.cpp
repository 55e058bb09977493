// Sheets "source/Store_Source" and "source/Equipment_Source": the coin shop and equipment
// pictures (coins, price tag, the sight-line and double-score switches). The game loads both
// at start-up; the screens that show them are not part of this release.
#include "Icons.h"

namespace art {

void registerJobs(Jobs& jobs) {
    Sheet& store = jobs.sheet("source/Store_Source");
    store.add("store_coin.png", 48, 48, [](cairo_t* cr, double w, double h) { drawCoin(cr, w / 2, h / 2, w / 2 - 2); });
    store.add("store_price_tag.png", 140, 56, [](cairo_t* cr, double w, double h) {
        drawPillButton(cr, 0, 0, w, h, hex(0xf0a030), "", 20);
        drawCoin(cr, 30, h / 2 - 2, 16);
    });
    Sheet& equip = jobs.sheet("source/Equipment_Source");
    equip.add("equipment_sightline.png", 64, 64, [](cairo_t* cr, double w, double h) {
        drawRoundButton(cr, w / 2, h / 2, w / 2 - 2, hex(0x4ab8a0));
        for (int i = 0; i < 4; ++i) {
            pathCircle(cr, w / 2, h * 0.78 - i * h * 0.15, 3.5);
            flatFill(cr, {1, 1, 1}, 1, 1.5);
        }
    });
    equip.add("equipment_doublescore.png", 64, 64, [](cairo_t* cr, double w, double h) {
        drawRoundButton(cr, w / 2, h / 2, w / 2 - 2, hex(0xf06a9a));
        drawText(cr, "x2", FontKind::Title, 26, w / 2, h / 2, {1, 1, 1}, 2.5);
    });
}

}  // namespace art
