// Particle definitions under ParticleEffects/ (the usual particle plist keys) and their
// textures. Textures are white or pale so the emitter's colours tint them; the game's
// factory overrides blend mode, duration, life and colours for some kinds on top of these.
#include "ArtKit.h"

#include <cmath>
#include <map>
#include <sstream>

namespace art {

namespace {

using Params = std::map<std::string, double>;

// Base settings every definition starts from; each effect overrides what it needs.
Params base() {
    return {{"maxParticles", 40},         {"duration", 0.2},
            {"emitterType", 0},           {"angle", 90},
            {"angleVariance", 360},       {"speed", 150},
            {"speedVariance", 50},        {"gravityx", 0},
            {"gravityy", 0},              {"radialAcceleration", 0},
            {"radialAccelVariance", 0},   {"tangentialAcceleration", 0},
            {"tangentialAccelVariance", 0}, {"sourcePositionx", 0},
            {"sourcePositiony", 0},       {"sourcePositionVariancex", 0},
            {"sourcePositionVariancey", 0}, {"particleLifespan", 0.6},
            {"particleLifespanVariance", 0.2}, {"startParticleSize", 20},
            {"startParticleSizeVariance", 6}, {"finishParticleSize", 4},
            {"finishParticleSizeVariance", 0}, {"rotationStart", 0},
            {"rotationStartVariance", 0}, {"rotationEnd", 0},
            {"rotationEndVariance", 0},   {"startColorRed", 1},
            {"startColorGreen", 1},       {"startColorBlue", 1},
            {"startColorAlpha", 1},       {"startColorVarianceRed", 0},
            {"startColorVarianceGreen", 0}, {"startColorVarianceBlue", 0},
            {"startColorVarianceAlpha", 0}, {"finishColorRed", 1},
            {"finishColorGreen", 1},      {"finishColorBlue", 1},
            {"finishColorAlpha", 0},      {"finishColorVarianceRed", 0},
            {"finishColorVarianceGreen", 0}, {"finishColorVarianceBlue", 0},
            {"finishColorVarianceAlpha", 0}, {"maxRadius", 0},
            {"maxRadiusVariance", 0},     {"minRadius", 0},
            {"rotatePerSecond", 0},       {"rotatePerSecondVariance", 0},
            {"blendFuncSource", 770},     {"blendFuncDestination", 1},
            {"positionType", 0}};
}

std::string fmt(double v) {
    std::ostringstream o;
    o.precision(6);
    o << v;
    return o.str();
}

std::string plist(const Params& p, const std::string& texture) {
    std::ostringstream o;
    o << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<plist version=\"1.0\">\n<dict>\n";
    std::map<std::string, std::string> all;
    for (const auto& kv : p) {
        bool integer = kv.first == "maxParticles" || kv.first == "emitterType" || kv.first == "blendFuncSource" ||
                       kv.first == "blendFuncDestination" || kv.first == "positionType";
        all[kv.first] = integer ? "<integer>" + fmt(kv.second) + "</integer>" : "<real>" + fmt(kv.second) + "</real>";
    }
    all["textureFileName"] = "<string>" + texture + "</string>";
    for (const auto& kv : all) o << "    <key>" << kv.first << "</key>\n    " << kv.second << "\n";
    o << "</dict>\n</plist>\n";
    return o.str();
}

void softDot(cairo_t* cr, double w, double h) {
    cairo_pattern_t* p = cairo_pattern_create_radial(w / 2, h / 2, 0, w / 2, h / 2, w / 2);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 1);
    cairo_pattern_add_color_stop_rgba(p, 0.4, 1, 1, 1, 0.6);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
}

}  // namespace

void registerJobs(Jobs& jobs) {
    jobs.previewName = "particles";
    // PARTICLE_BUBBLE_BURST: droplets of a bubble popping as it leaves the board
    // (a quick spray: flung out fast, dragged and pulled down, in the board's pale blues with
    // pink and gold among them, spinning as they shrink)
    Params burst = base();
    burst["maxParticles"] = 36;
    burst["duration"] = 0.05;
    burst["speed"] = 230;
    burst["speedVariance"] = 90;
    burst["radialAcceleration"] = -180;
    burst["gravityy"] = -420;
    burst["particleLifespan"] = 0.5;
    burst["particleLifespanVariance"] = 0.15;
    burst["startParticleSize"] = 15;  // small beads: added light over a pale sky turns big ones to white blots
    burst["startParticleSizeVariance"] = 7;
    burst["finishParticleSize"] = 3;
    burst["rotationStartVariance"] = 180;
    burst["rotationEndVariance"] = 360;
    burst["startColorRed"] = 0.55;
    burst["startColorGreen"] = 0.8;
    burst["startColorBlue"] = 1;
    burst["startColorAlpha"] = 0.9;
    burst["startColorVarianceRed"] = 0.35;
    burst["startColorVarianceGreen"] = 0.15;
    burst["finishColorRed"] = 0.55;
    burst["finishColorGreen"] = 0.8;
    burst["finishColorAlpha"] = 0;
    burst["emissionRate"] = 800;  // the whole burst leaves within the short duration
    jobs.text("ParticleEffects/bubble_burst.plist", plist(burst, "bubble_burst.png"));
    jobs.image("ParticleEffects/bubble_burst.png", 32, 32, [](cairo_t* cr, double w, double h) {
        pathCircle(cr, w / 2, h / 2, w / 2 - 3);
        setRgb(cr, {1, 1, 1}, 0.25);
        cairo_fill_preserve(cr);
        setRgb(cr, {1, 1, 1}, 0.95);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        gloss(cr, w * 0.38, h * 0.35, w * 0.16, h * 0.09, 1.0);
    });

    // PARTICLE_STARS (and the star spark on the score bar): golden stars flung outwards
    Params stars = base();
    stars["maxParticles"] = 40;
    stars["duration"] = 0.5;
    stars["speed"] = 180;
    stars["speedVariance"] = 80;
    stars["gravityy"] = -200;
    stars["particleLifespan"] = 1.0;
    stars["particleLifespanVariance"] = 0.3;
    stars["startParticleSize"] = 26;
    stars["startParticleSizeVariance"] = 10;
    stars["finishParticleSize"] = 8;
    stars["rotationStartVariance"] = 180;
    stars["rotationEnd"] = 360;
    stars["rotationEndVariance"] = 180;
    stars["startColorGreen"] = 0.9;
    stars["startColorBlue"] = 0.3;
    stars["startColorVarianceGreen"] = 0.1;
    stars["finishColorGreen"] = 0.6;
    stars["finishColorBlue"] = 0.2;
    stars["emissionRate"] = 120;
    jobs.text("ParticleEffects/stars.plist", plist(stars, "stars.png"));
    jobs.image("ParticleEffects/stars.png", 32, 32, [](cairo_t* cr, double w, double h) {
        pathStar(cr, w / 2, h / 2 + 1, w / 2 - 1, w / 4 - 1, 5);
        setRgb(cr, {1, 1, 1});
        cairo_fill(cr);
    });

    // PARTICLE_STARLINE: the meteor's glowing trail; the node itself flies along a curve
    Params line = base();
    line["maxParticles"] = 80;
    line["duration"] = -1;
    line["speed"] = 20;
    line["speedVariance"] = 10;
    line["particleLifespan"] = 0.8;
    line["particleLifespanVariance"] = 0.3;
    line["startParticleSize"] = 18;
    line["startParticleSizeVariance"] = 6;
    line["finishParticleSize"] = 2;
    line["sourcePositionVariancex"] = 3;
    line["sourcePositionVariancey"] = 3;
    line["startColorRed"] = 0.85;
    line["startColorGreen"] = 0.93;
    line["finishColorRed"] = 0.4;
    line["finishColorGreen"] = 0.6;
    line["emissionRate"] = 100;
    jobs.text("ParticleEffects/starline.plist", plist(line, "starline.png"));
    jobs.image("ParticleEffects/starline.png", 32, 32, softDot);

    // bomb prop: a burst of fire where the bomb shot lands, flung out fast and dragged to a
    // stop, white-yellow at the heart cooling through orange to a dark red
    Params bomb = base();
    bomb["maxParticles"] = 160;
    bomb["duration"] = 0.2;
    bomb["speed"] = 340;
    bomb["speedVariance"] = 140;
    bomb["radialAcceleration"] = -420;
    bomb["gravityy"] = 60;
    bomb["particleLifespan"] = 0.6;
    bomb["particleLifespanVariance"] = 0.25;
    bomb["startParticleSize"] = 52;
    bomb["startParticleSizeVariance"] = 22;
    bomb["finishParticleSize"] = 12;
    bomb["finishParticleSizeVariance"] = 6;
    bomb["rotationStartVariance"] = 180;
    bomb["rotationEndVariance"] = 360;
    bomb["startColorGreen"] = 0.85;
    bomb["startColorBlue"] = 0.45;
    bomb["startColorVarianceGreen"] = 0.15;
    bomb["startColorVarianceBlue"] = 0.2;
    bomb["finishColorRed"] = 0.85;
    bomb["finishColorGreen"] = 0.18;
    bomb["finishColorBlue"] = 0.08;
    bomb["finishColorVarianceGreen"] = 0.1;
    bomb["emissionRate"] = 800;
    bomb["blendFuncDestination"] = 771;  // plain alpha: added light would wash out to white on the sky
    jobs.text("ParticleEffects/bomb.plist", plist(bomb, "bomb.png"));
    jobs.image("ParticleEffects/bomb.png", 64, 64, softDot);

    // ice splinters for the built-in explosion preset: a long shard with a bright facet and a
    // darker one, so the splinters glint as they spin instead of reading as white specks
    jobs.image("ParticleEffects/ice_break.png", 32, 32, [](cairo_t* cr, double w, double h) {
        cairo_new_path(cr);
        cairo_move_to(cr, w * 0.5, 2);
        cairo_line_to(cr, w * 0.8, h * 0.42);
        cairo_line_to(cr, w * 0.56, h - 2);
        cairo_line_to(cr, w * 0.22, h * 0.56);
        cairo_close_path(cr);
        setRgb(cr, {0.85, 0.97, 1}, 0.95);
        cairo_fill_preserve(cr);
        setRgb(cr, {0.55, 0.85, 1}, 1);
        cairo_set_line_width(cr, 1.5);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
        cairo_new_path(cr);  // the bright facet
        cairo_move_to(cr, w * 0.5, 4);
        cairo_line_to(cr, w * 0.52, h * 0.6);
        cairo_line_to(cr, w * 0.26, h * 0.55);
        cairo_close_path(cr);
        setRgb(cr, {1, 1, 1}, 0.95);
        cairo_fill(cr);
    });
}

}  // namespace art
