// Loaded textures by file name, with synchronous loads and asynchronous loads
// decoded on one loader thread; completions run on the main thread in request order.
#pragma once
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>
#include "Ref.h"

namespace engine {

class Texture2D;

class TextureCache : public Ref {
public:
    static TextureCache* getInstance();
    static TextureCache* sharedTextureCache() { return getInstance(); }
    // Joins the loader thread and frees every texture (tests, process exit).
    static void destroyInstance();

    // Loads (or finds) the texture of an image file; nullptr + log when missing.
    Texture2D* addImage(const std::string& path);
    // Decoded on the loader thread; the callback gets the texture (nullptr when
    // the file could not be read) on the main thread, in request order. The
    // target is retained until its callback has run.
    void addImageAsync(const std::string& path, Ref* target, SEL_CallFuncO selector);
    void addImageAsync(const std::string& path, std::function<void(Texture2D*)> callback);
    // Adds a texture made elsewhere under a key (retained by the cache).
    void addTexture(Texture2D* texture, const std::string& key);

    Texture2D* textureForKey(const std::string& path) const;
    Texture2D* getTextureForKey(const std::string& path) const { return textureForKey(path); }
    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& path);
    void removeAllTextures();
    // Drops textures nobody but the cache holds.
    void removeUnusedTextures();
    // Re-creates every texture's GL object (a new GL context).
    void reloadAllTextures();
    size_t getTextureCount() const { return m_mapTextures.size(); }
    // Asynchronous requests not yet completed on the main thread.
    size_t getPendingAsyncCount() const { return m_uPendingAsync; }

    ~TextureCache() override;

private:
    TextureCache();
    struct AsyncRequest;
    void enqueue(AsyncRequest* request);
    void loaderMain();
    static void handBack(AsyncRequest* request);
    void completeAsync(AsyncRequest* request);
    std::string keyFor(const std::string& path) const;

    std::map<std::string, Texture2D*> m_mapTextures;  // full path -> texture (retained)
    std::map<std::string, std::string> m_mapAliases;  // name as asked -> full path
    std::string m_strAliasRoot;                       // asset root the aliases were made under
    std::vector<std::string> m_vAliasSearchPaths;
    std::thread m_tLoader;
    std::mutex m_mutex;
    std::condition_variable m_cvWork;
    std::deque<AsyncRequest*> m_qRequests;
    // Every request from enqueue until its completion ran (main thread only): a
    // cache that goes first frees them, whether they wait for the loader or in
    // the queue of a scheduler nobody will tick again.
    std::vector<AsyncRequest*> m_vInFlight;
    bool m_bQuit = false;
    size_t m_uPendingAsync = 0;
};

}  // namespace engine
