// Texture cache. Asynchronous requests go through one loader thread in FIFO
// order and come back through the scheduler's main-thread queue, which keeps the
// request order; even a request for a texture already cached takes that path.
#include "TextureCache.h"
#include <algorithm>
#include <atomic>
#include <memory>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include "Director.h"
#include "FileUtils.h"
#include "Image.h"
#include "Log.h"
#include "Scheduler.h"
#include "Texture2D.h"

namespace engine {

struct TextureCache::AsyncRequest {
    std::string strKey;  // full path
    std::string strName; // as asked, for log lines
    Ref* pTarget = nullptr;
    SEL_CallFuncO pfnSelector = nullptr;
    std::function<void(Texture2D*)> fnCallback;
    // Taken on the main thread at request time, so that the loader thread never
    // asks the director for anything (a test may have purged it meanwhile).
    Scheduler* pScheduler = nullptr;
    ImageData tImage;
    bool bDecoded = false;
    void releaseRefs() {
        ENGINE_SAFE_RELEASE_NULL(pTarget);
        ENGINE_SAFE_RELEASE_NULL(pScheduler);
    }
};

namespace {
TextureCache* g_pTextureCache = nullptr;
std::atomic<unsigned long> g_uCacheGeneration{0};  // a completion queued for a destroyed cache is dropped
}  // namespace

TextureCache* TextureCache::getInstance() {
    if (!g_pTextureCache) {
        g_pTextureCache = new TextureCache();
        ++g_uCacheGeneration;
    }
    return g_pTextureCache;
}

void TextureCache::destroyInstance() {
    if (!g_pTextureCache) return;
    TextureCache* c = g_pTextureCache;
    g_pTextureCache = nullptr;
    ++g_uCacheGeneration;
    c->release();
}

TextureCache::TextureCache() {
#if defined(__GLIBC__)
    // Decoded pictures are megabytes each and live only until their upload. With
    // the allocator's default, a freed one raises the size it maps separately,
    // so the next ones land in the heap, whose freed middle is never given back:
    // the process kept tens of megabytes of dropped pixels. A fixed threshold
    // maps every large block on its own and unmaps it when freed.
    static bool s_bThresholdSet = false;
    if (!s_bThresholdSet) {
        mallopt(M_MMAP_THRESHOLD, 256 * 1024);
        s_bThresholdSet = true;
    }
#endif
}

TextureCache::~TextureCache() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bQuit = true;
    }
    m_cvWork.notify_all();
    if (m_tLoader.joinable()) m_tLoader.join();
    m_qRequests.clear();  // all of them are in flight too
    for (AsyncRequest* r : m_vInFlight) {
        r->releaseRefs();
        delete r;
    }
    m_vInFlight.clear();
    for (auto& kv : m_mapTextures) kv.second->release();
    m_mapTextures.clear();
}

std::string TextureCache::keyFor(const std::string& path) const {
    return FileUtils::getInstance()->fullPathForFilename(path);
}

Texture2D* TextureCache::addImage(const std::string& path) {
    if (path.empty()) {
        log("TextureCache: empty file name");
        return nullptr;
    }
    // Names as the game writes them are looked up first: resolving a path
    // probes the file system, and per-character pictures ask often.
    FileUtils* fu = FileUtils::getInstance();
    if (fu->getAssetRoot() != m_strAliasRoot || fu->getSearchPaths() != m_vAliasSearchPaths) {
        m_mapAliases.clear();  // the same name may now mean another file
        m_strAliasRoot = fu->getAssetRoot();
        m_vAliasSearchPaths = fu->getSearchPaths();
    }
    auto alias = m_mapAliases.find(path);
    if (alias != m_mapAliases.end()) {
        auto hit = m_mapTextures.find(alias->second);
        if (hit != m_mapTextures.end()) return hit->second;
    }
    std::string key = keyFor(path);
    auto it = m_mapTextures.find(key);
    if (it != m_mapTextures.end()) {
        m_mapAliases[path] = key;
        return it->second;
    }
    if (!FileUtils::getInstance()->isFileExist(key)) {
        log("TextureCache: image '%s' not found", path.c_str());
        return nullptr;
    }
    Texture2D* tex = new Texture2D();
    bool ok;
    if (isGLContextAvailable()) {
        // A PNG goes to its texture a band at a time; anything else is decoded whole.
        ImageData image;
        ok = tex->initWithPngFile(key) ||
             (decodeImageFile(key, image) && tex->initWithImageData(std::move(image), key));
    } else {
        // Without GL only the size matters; the pixels wait for a context.
        int w = 0, h = 0;
        ok = readImageSize(key, w, h) && tex->initWithFileSize(w, h, key);
    }
    if (!ok) {
        log("TextureCache: image '%s' cannot be decoded", path.c_str());
        tex->release();
        return nullptr;
    }
    m_mapTextures[key] = tex;  // the cache holds the one reference
    m_mapAliases[path] = key;
    return tex;
}

void TextureCache::addTexture(Texture2D* texture, const std::string& key) {
    if (!texture) return;
    std::string k = keyFor(key);
    texture->retain();
    auto it = m_mapTextures.find(k);
    if (it != m_mapTextures.end()) it->second->release();
    m_mapTextures[k] = texture;
}

void TextureCache::addImageAsync(const std::string& path, Ref* target, SEL_CallFuncO selector) {
    auto* r = new AsyncRequest();
    r->strName = path;
    r->strKey = keyFor(path);
    r->pTarget = target;
    r->pfnSelector = selector;
    ENGINE_SAFE_RETAIN(target);
    enqueue(r);
}

void TextureCache::addImageAsync(const std::string& path, std::function<void(Texture2D*)> callback) {
    auto* r = new AsyncRequest();
    r->strName = path;
    r->strKey = keyFor(path);
    r->fnCallback = std::move(callback);
    enqueue(r);
}

void TextureCache::enqueue(AsyncRequest* r) {
    r->pScheduler = Director::getInstance()->getScheduler();
    if (!r->pScheduler) {  // no frame loop to hand a completion to: load at once
        ++m_uPendingAsync;
        r->bDecoded = decodeImageFile(r->strKey, r->tImage);
        completeAsync(r);
        r->releaseRefs();
        delete r;
        return;
    }
    r->pScheduler->retain();
    m_vInFlight.push_back(r);
#ifdef __EMSCRIPTEN__
    // The browser build has no threads: decode now and complete on the next
    // frame, in request order, as a completion from the loader would.
    ++m_uPendingAsync;
    r->bDecoded = decodeImageFile(r->strKey, r->tImage);
    handBack(r);
    return;
#endif
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_tLoader.joinable()) m_tLoader = std::thread(&TextureCache::loaderMain, this);
        m_qRequests.push_back(r);
        ++m_uPendingAsync;
    }
    m_cvWork.notify_one();
}

// Loader thread: decodes files only; textures are made on the main thread.
void TextureCache::loaderMain() {
    for (;;) {
        AsyncRequest* r = nullptr;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_cvWork.wait(lock, [this] { return m_bQuit || !m_qRequests.empty(); });
            if (m_bQuit) return;
            r = m_qRequests.front();
            m_qRequests.pop_front();
        }
        r->bDecoded = decodeImageFile(r->strKey, r->tImage);
        handBack(r);
    }
}

// A decoded request goes back to the main thread through the scheduler's queue.
void TextureCache::handBack(AsyncRequest* r) {
    unsigned long generation = g_uCacheGeneration;
    r->pScheduler->performInMainThread([r, generation]() {
        // A cache destroyed meanwhile has freed the request already.
        if (!g_pTextureCache || generation != g_uCacheGeneration) return;
        auto& inFlight = g_pTextureCache->m_vInFlight;
        inFlight.erase(std::remove(inFlight.begin(), inFlight.end(), r), inFlight.end());
        g_pTextureCache->completeAsync(r);
        r->releaseRefs();
        delete r;
    });
}

void TextureCache::completeAsync(AsyncRequest* r) {
    if (m_uPendingAsync > 0) --m_uPendingAsync;
    Texture2D* tex = nullptr;
    auto it = m_mapTextures.find(r->strKey);
    if (it != m_mapTextures.end()) {
        tex = it->second;  // loaded meanwhile (or cached before the request)
    } else if (r->bDecoded) {
        tex = new Texture2D();
        if (tex->initWithImageData(std::move(r->tImage), r->strKey)) {
            m_mapTextures[r->strKey] = tex;
        } else {
            tex->release();
            tex = nullptr;
        }
    }
    if (!tex) log("TextureCache: asynchronous load of '%s' failed", r->strName.c_str());
    if (r->pTarget && r->pfnSelector) (r->pTarget->*(r->pfnSelector))(tex);
    if (r->fnCallback) r->fnCallback(tex);
}

Texture2D* TextureCache::textureForKey(const std::string& path) const {
    auto it = m_mapTextures.find(keyFor(path));
    return it == m_mapTextures.end() ? nullptr : it->second;
}

void TextureCache::removeTexture(Texture2D* texture) {
    if (!texture) return;
    for (auto it = m_mapTextures.begin(); it != m_mapTextures.end();) {
        if (it->second == texture) {
            it->second->release();
            it = m_mapTextures.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::removeTextureForKey(const std::string& path) {
    auto it = m_mapTextures.find(keyFor(path));
    if (it == m_mapTextures.end()) return;
    it->second->release();
    m_mapTextures.erase(it);
}

void TextureCache::removeAllTextures() {
    for (auto& kv : m_mapTextures) kv.second->release();
    m_mapTextures.clear();
}

void TextureCache::removeUnusedTextures() {
    for (auto it = m_mapTextures.begin(); it != m_mapTextures.end();) {
        if (it->second->getReferenceCount() == 1) {
            it->second->release();
            it = m_mapTextures.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::reloadAllTextures() {
    for (auto& kv : m_mapTextures) kv.second->onGLContextRestored();
}

}  // namespace engine
