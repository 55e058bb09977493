// Sheets "source/Store_Source" and "source/Equipment_Source": the coin shop (its rows, price
// tags, buy buttons, an icon for each of the seven props and the two switches, the coin
// plate, the refusal note, and the shop button of the title and level screens) and the
// equipment pictures. The game loads both at start-up.
#include "Icons.h"

#include <cmath>
#include <cstdio>

namespace art {

namespace {

void sightLineIcon(cairo_t* cr, double w, double h) {
    drawRoundButton(cr, w / 2, h / 2, w / 2 - 2, hex(0x4ab8a0));
    for (int i = 0; i < 4; ++i) {
        pathCircle(cr, w / 2, h * 0.78 - i * h * 0.15, w * 0.055);
        flatFill(cr, {1, 1, 1}, 1, 1.5);
    }
}

void doubleScoreIcon(cairo_t* cr, double w, double h) {
    drawRoundButton(cr, w / 2, h / 2, w / 2 - 2, hex(0xf06a9a));
    drawText(cr, "x2", FontKind::Title, w * 0.4, w / 2, h / 2, {1, 1, 1}, w * 0.04);
}

// A pill with a shopping bag and "Shop": the way into the shop.
void shopButton(cairo_t* cr, double w, double h) {
    drawPillButton(cr, 0, 0, w, h, hex(0xf0a030), "", 26);
    drawText(cr, "Shop", FontKind::Title, h * 0.46, w * 0.6, h * 0.46, {1, 1, 1}, h * 0.045, w * 0.55);
    const double bw = h * 0.5, bh = h * 0.4, bx = h * 0.62 - bw / 2, by = h * 0.34;
    cairo_new_path(cr);
    cairo_arc(cr, bx + bw / 2, by, bw * 0.26, M_PI, 2 * M_PI);
    cairo_set_line_width(cr, h * 0.06);
    setRgb(cr, kInk);
    cairo_stroke(cr);
    pathRoundRect(cr, bx, by, bw, bh, h * 0.06);
    softFill(cr, hex(0xfff3d0), by, by + bh, 2);
    drawCoin(cr, bx + bw / 2, by + bh * 0.52, bh * 0.3);
}

}  // namespace

void registerJobs(Jobs& jobs) {
    Sheet& store = jobs.sheet("source/Store_Source");
    store.add("store_coin.png", 48, 48, [](cairo_t* cr, double w, double h) { drawCoin(cr, w / 2, h / 2, w / 2 - 2); });
    store.add("store_price_tag.png", 140, 56, [](cairo_t* cr, double w, double h) {
        drawPillButton(cr, 0, 0, w, h, hex(0xf0a030), "", 20);
        drawCoin(cr, 30, h / 2 - 2, 16);
    });
    store.add("store_button.png", 170, 64, shopButton);
    // One row of the shop: icon on the left, name and stock, price tag, buy button.
    store.add("store_row.png", 510, 70, [](cairo_t* cr, double w, double h) {
        pathRoundRect(cr, 3, 3, w - 6, h - 6, 20);
        softFill(cr, hex(0xfff7e0), 0, h, 3, 0.25, 0.12);
    });
    store.add("store_title.png", 300, 78, [](cairo_t* cr, double w, double h) {
        drawPillButton(cr, 0, 0, w, h, hex(0xff6a5a), "Shop", 40);
    });
    // The player's coins at the top: a navy plate with a coin at its left end.
    store.add("store_coin_plate.png", 240, 60, [](cairo_t* cr, double w, double h) {
        pathRoundRect(cr, 3, 3, w - 6, h - 6, (h - 6) / 2);
        softFill(cr, hex(0x2a4f98), 0, h, 3, 0.2, 0.2);
        drawCoin(cr, 32, h / 2, 20);
    });
    store.add("store_buy.png", 104, 52, [](cairo_t* cr, double w, double h) {
        drawPillButton(cr, 0, 0, w, h, hex(0x4cc060), "Buy", 24);
    });
    store.add("store_owned.png", 104, 52, [](cairo_t* cr, double w, double h) {
        drawPillButton(cr, 0, 0, w, h, hex(0x8a90a8), "On", 24);
        symbolTick(cr, w * 0.78, h * 0.45, h * 0.2);
    });
    // Shown for a moment when the coins do not reach a price.
    store.add("store_refusal.png", 380, 84, [](cairo_t* cr, double w, double h) {
        pathRoundRect(cr, 3, 3, w - 6, h - 6, 24);
        softFill(cr, hex(0xe04a4a), 0, h, 3.5, 0.3, 0.25);
        drawCoin(cr, 44, h / 2, 22);
        symbolCrossMark(cr, 44, h / 2, 14);
    });
    for (int prop = 1; prop <= 7; ++prop) {
        char name[40];
        std::snprintf(name, sizeof name, "store_icon_%d.png", prop);
        store.add(name, 60, 60, [prop](cairo_t* cr, double w, double h) { drawPropIcon(cr, prop, w / 2, h / 2, w / 2 - 3); });
    }
    store.add("store_icon_9.png", 60, 60, sightLineIcon);
    store.add("store_icon_10.png", 60, 60, doubleScoreIcon);
    Sheet& equip = jobs.sheet("source/Equipment_Source");
    equip.add("equipment_sightline.png", 64, 64, sightLineIcon);
    equip.add("equipment_doublescore.png", 64, 64, doubleScoreIcon);
}

}  // namespace art
