// Particle plist loading and the emitter's texture: a file beside the plist, the
// plist's inline base64 + gzip picture, or the built-in soft dot when neither works.
#include <zlib.h>
#include <algorithm>
#include <cmath>
#include "Base64.h"
#include "FileUtils.h"
#include "Image.h"
#include "Log.h"
#include "ParticleSystem.h"
#include "Texture2D.h"
#include "TextureCache.h"

namespace engine {
namespace {

// Inline pictures beyond this are not particle textures but broken data.
constexpr size_t kMaxInflatedBytes = 16u << 20;
// A broken count must not allocate the machine away; real effects use hundreds.
constexpr int kMaxPlistParticles = 10000;

// Plist <data> is wrapped over lines: the rules' codec skips the wrapping.
bool decodeInlineData(const std::string& in, std::vector<uint8_t>& out) {
    std::string bytes;
    bool ok = ::base64Decode(in, bytes, Base64Mode::Wrapped);
    out.assign(bytes.begin(), bytes.end());
    return ok;
}

// gzip or zlib stream (auto-detected) to bytes; false on a corrupt stream.
bool inflateBytes(const std::vector<uint8_t>& in, std::vector<uint8_t>& out) {
    z_stream zs{};
    if (inflateInit2(&zs, 15 + 32) != Z_OK) return false;
    zs.next_in = const_cast<Bytef*>(in.data());
    zs.avail_in = (uInt)in.size();
    out.clear();
    uint8_t chunk[16384];
    int rc = Z_OK;
    while (rc != Z_STREAM_END) {
        // Each round inflates at most 16384 bytes and appends only the part written, so the final
        // size need not be known beforehand.
        zs.next_out = chunk;
        zs.avail_out = sizeof chunk;
        rc = inflate(&zs, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END) break;
        out.insert(out.end(), chunk, chunk + (sizeof chunk - zs.avail_out));
        // Checked after every append, so out passes the limit by at most one chunk before the loop
        // gives up.
        if (out.size() > kMaxInflatedBytes) { rc = Z_DATA_ERROR; break; }
        // Input used up while the chunk still has room means the stream was cut short. With a full
        // chunk zlib may still hold output, so the loop goes round again.
        if (rc == Z_OK && zs.avail_in == 0 && zs.avail_out != 0) { rc = Z_BUF_ERROR; break; }
    }
    inflateEnd(&zs);
    return rc == Z_STREAM_END && !out.empty();
}

// A white disc fading out towards its rim, shared by every emitter without a picture.
Texture2D* softDotTexture() {
    static const char* kKey = "__engine_particle_dot__";
    TextureCache* cache = TextureCache::getInstance();
    // Looked up on every call, so the dot is built again if the cache no longer has it.
    if (Texture2D* tex = cache->textureForKey(kKey)) return tex;
    const int n = 32;
    std::vector<uint8_t> rgba(n * n * 4, 255);
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            // Texel centres are mapped to -1..1 on both axes. Alpha falls with the square of the
            // distance to the rim: halfway out, 0.5 * 0.5 = 0.25 is stored as 64, and from the rim
            // into the corners it is 0. The colour stays white throughout.
            float dx = (x + 0.5f) / n * 2.f - 1.f, dy = (y + 0.5f) / n * 2.f - 1.f;
            float d = std::sqrt(dx * dx + dy * dy);
            float a = d >= 1.f ? 0.f : (1.f - d) * (1.f - d);
            rgba[(y * n + x) * 4 + 3] = (uint8_t)std::lround(a * 255.f);
        }
    }
    Texture2D* tex = new Texture2D();
    if (!tex->initWithRGBA(rgba.data(), n, n)) {
        tex->release();
        return nullptr;
    }
    cache->addTexture(tex, kKey);
    tex->release();  // the cache keeps it
    return cache->textureForKey(kKey);
}

// Keeps the trailing slash so that a file name can be appended directly: "fx/fire.plist" gives
// "fx/", and a bare name gives an empty string.
std::string directoryOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The prefix is joined to each channel name, so "startColor" reads startColorRed, startColorGreen
// and so on.
Color4F readColor(const PlistValue& d, const char* prefix) {
    std::string p(prefix);
    return Color4F(d[p + "Red"].asFloat(), d[p + "Green"].asFloat(), d[p + "Blue"].asFloat(),
                   d[p + "Alpha"].asFloat());
}

}  // namespace

bool ParticleSystem::initWithFile(const std::string& plistFile) {
    PlistValue dict;
    if (!parsePlistFile(plistFile, dict) || !dict.isDict()) {
        log("ParticleSystem: cannot load %s", plistFile.c_str());
        return false;
    }
    return initWithDictionary(dict, directoryOf(plistFile));
}

bool ParticleSystem::initWithDictionary(const PlistValue& d, const std::string& dirname) {
    int maxParticles = d["maxParticles"].asInt(0);
    // Without this, the cast to unsigned below would turn -1 into about four billion slots.
    if (maxParticles < 0) maxParticles = 0;
    if (maxParticles > kMaxPlistParticles) {
        log("ParticleSystem: maxParticles %d held at %d", maxParticles, kMaxPlistParticles);
        maxParticles = kMaxPlistParticles;
    }
    if (!initWithTotalParticles((unsigned int)maxParticles)) return false;

    m_fAngle = d["angle"].asFloat();
    m_fAngleVar = d["angleVariance"].asFloat();
    m_fDuration = d["duration"].asFloat(DURATION_INFINITY);
    // -1 stands for a missing key. Both factors must be present, otherwise the blend set by
    // initWithTotalParticles() stays.
    int src = d["blendFuncSource"].asInt(-1), dst = d["blendFuncDestination"].asInt(-1);
    if (src >= 0 && dst >= 0) m_tBlendFunc = BlendFunc{(uint32_t)src, (uint32_t)dst};

    m_tStartColor = readColor(d, "startColor");
    m_tStartColorVar = readColor(d, "startColorVariance");
    m_tEndColor = readColor(d, "finishColor");
    m_tEndColorVar = readColor(d, "finishColorVariance");

    m_fStartSize = d["startParticleSize"].asFloat();
    m_fStartSizeVar = d["startParticleSizeVariance"].asFloat();
    // A value of -1 equals START_SIZE_EQUAL_TO_END_SIZE, so the particles keep their start size.
    // minRadius below has the same effect on the radius through its own marker.
    m_fEndSize = d["finishParticleSize"].asFloat();
    m_fEndSizeVar = d["finishParticleSizeVariance"].asFloat();

    // The plist's source position places the emitter node itself; game code
    // usually moves it afterwards.
    setPosition(Vec2(d["sourcePositionx"].asFloat(), d["sourcePositiony"].asFloat()));
    m_obPosVar = Vec2(d["sourcePositionVariancex"].asFloat(), d["sourcePositionVariancey"].asFloat());

    m_fStartSpin = d["rotationStart"].asFloat();
    m_fStartSpinVar = d["rotationStartVariance"].asFloat();
    m_fEndSpin = d["rotationEnd"].asFloat();
    m_fEndSpinVar = d["rotationEndVariance"].asFloat();

    m_eEmitterMode = d["emitterType"].asInt(0) == 1 ? Mode::RADIUS : Mode::GRAVITY;
    m_tGravity.gravity = Vec2(d["gravityx"].asFloat(), d["gravityy"].asFloat());
    m_tGravity.speed = d["speed"].asFloat();
    m_tGravity.speedVar = d["speedVariance"].asFloat();
    m_tGravity.radialAccel = d["radialAcceleration"].asFloat();
    m_tGravity.radialAccelVar = d["radialAccelVariance"].asFloat();
    m_tGravity.tangentialAccel = d["tangentialAcceleration"].asFloat();
    m_tGravity.tangentialAccelVar = d["tangentialAccelVariance"].asFloat();
    m_tGravity.rotationIsDir = d["rotationIsDir"].asBool(false);
    m_tRadius.startRadius = d["maxRadius"].asFloat();
    m_tRadius.startRadiusVar = d["maxRadiusVariance"].asFloat();
    m_tRadius.endRadius = d["minRadius"].asFloat();
    m_tRadius.endRadiusVar = d["minRadiusVariance"].asFloat();
    m_tRadius.rotatePerSecond = d["rotatePerSecond"].asFloat();
    m_tRadius.rotatePerSecondVar = d["rotatePerSecondVariance"].asFloat();

    // Must be read before the rate, which is derived from it when the plist gives none: 200
    // particles living 2 s make 100 per second. A life of 0 then gives a rate of 0, and update()
    // emits nothing.
    m_fLife = d["particleLifespan"].asFloat();
    m_fLifeVar = d["particleLifespanVariance"].asFloat();
    // Enough particles per second to keep the pool full over one lifetime.
    m_fEmissionRate = d.has("emissionRate") ? d["emissionRate"].asFloat()
                      : (m_fLife > 0.f ? m_uTotalParticles / m_fLife : 0.f);

    // A null result makes setTexture() fall back to the soft dot. An unnamed inline picture is
    // held only by the autorelease pool at this point, and setTextureWithRect() retains it.
    setTexture(loadTexture(d, dirname));
    return true;
}

// Tries the file beside the plist, the bare name as a path, a cached texture of that name and last
// the inline picture. The caller gets no reference of its own. A plist with neither texture key
// returns nullptr without a log line, as that is no error.
Texture2D* ParticleSystem::loadTexture(const PlistValue& d, const std::string& dirname) {
    std::string name = d["textureFileName"].asString();
    if (name.empty() && !d.has("textureImageData")) return nullptr;
    TextureCache* cache = TextureCache::getInstance();
    FileUtils* fu = FileUtils::getInstance();
    if (!name.empty()) {
        // Beside the plist first, then as a name of its own.
        std::string candidates[2] = {dirname + name, name};
        for (const std::string& c : candidates) {
            if (c.empty() || !fu->isFileExist(c)) continue;
            // A file that exists but yields no texture does not end the search; the next source is
            // tried.
            if (Texture2D* tex = cache->addImage(c)) return tex;
        }
        // Finds an inline picture that an earlier emitter stored under this name further down,
        // which saves decoding it again.
        if (Texture2D* tex = cache->textureForKey(name)) return tex;
    }
    std::string data = d["textureImageData"].asString();
    if (!data.empty()) {
        std::vector<uint8_t> packed, png;
        ImageData image;
        if (decodeInlineData(data, packed) && inflateBytes(packed, png) &&
            decodeImageData(png.data(), png.size(), image, name.c_str())) {
            Texture2D* tex = new Texture2D();
            bool ok = tex->initWithImageData(std::move(image));
            if (ok && !name.empty()) cache->addTexture(tex, name);
            if (ok) {
                // Passes the reference from new to the pool, so a picture without a name, which is
                // not cached, lives long enough for the caller to retain it.
                tex->autorelease();
                return tex;
            }
            tex->release();
        }
        log("ParticleSystem: broken inline texture data for \"%s\"", name.c_str());
        return nullptr;
    }
    log("ParticleSystem: texture \"%s\" not found", name.c_str());
    return nullptr;
}

// This method and setTextureWithRect() call each other, but the recursion ends because only a
// non-null texture is passed on. If even the dot cannot be made, the emitter is left without a
// texture.
void ParticleSystem::setTexture(Texture2D* texture) {
    if (!texture) texture = softDotTexture();
    if (texture) {
        setTextureWithRect(texture, Rect(0, 0, (float)texture->getPixelsWide(),
                                         (float)texture->getPixelsHigh()));
    } else {
        ENGINE_SAFE_RELEASE_NULL(m_pTexture);
    }
}

void ParticleSystem::setTextureWithRect(Texture2D* texture, const Rect& rect) {
    if (!texture) {
        setTexture(nullptr);
        return;
    }
    // Setting the same texture again skips the reference counting and changes only the rectangle.
    if (texture != m_pTexture) {
        texture->retain();
        ENGINE_SAFE_RELEASE(m_pTexture);
        m_pTexture = texture;
    }
    // A size of 0 is raised to 1 to avoid dividing by zero. In a texture 128 wide, a rectangle at
    // x 64 with width 32 gives U from 0.5 to 0.75.
    float w = (float)std::max(1, texture->getPixelsWide());
    float h = (float)std::max(1, texture->getPixelsHigh());
    m_fU0 = rect.getMinX() / w;
    m_fU1 = rect.getMaxX() / w;
    m_fV0 = rect.getMinY() / h;  // rows run top down
    m_fV1 = rect.getMaxY() / h;
}

}  // namespace engine
