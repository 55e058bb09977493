// Sprite batches: children of one texture, drawn back to back so that the
// renderer's batching turns them into a single draw call.
#include "SpriteBatchNode.h"
#include "Log.h"
#include "Sprite.h"
#include "Texture2D.h"
#include "TextureCache.h"

namespace engine {

// Groups sprites that share a texture and keeps their blend mode uniform. The node issues no draw
// calls of its own here: children go into the ordinary Node child list and remain responsible for
// their own quads. Each addChild overload passes the child through adopt first, so the texture
// check and the batch's blend are applied whichever overload is used.
SpriteBatchNode* SpriteBatchNode::create(const std::string& file, unsigned int capacity) {
    auto* b = new SpriteBatchNode();
    if (b->initWithFile(file, capacity)) {
        b->autorelease();
        return b;
    }
    delete b;
    return nullptr;
}

SpriteBatchNode* SpriteBatchNode::createWithTexture(Texture2D* texture, unsigned int capacity) {
    auto* b = new SpriteBatchNode();
    if (b->initWithTexture(texture, capacity)) {
        b->autorelease();
        return b;
    }
    delete b;
    return nullptr;
}

bool SpriteBatchNode::initWithTexture(Texture2D* texture, unsigned int capacity) {
    if (!Node::init()) return false;
    setTexture(texture);
    // The capacity only reserves room in the child list; more children than that can still be
    // added.
    m_vChildren.reserve(capacity);
    return true;
}

// A missing sheet still gives a (texture-less) batch, so callers never get null.
bool SpriteBatchNode::initWithFile(const std::string& file, unsigned int capacity) {
    Texture2D* tex = TextureCache::getInstance()->addImage(file);
    if (!tex) log("SpriteBatchNode: image '%s' missing, empty batch", file.c_str());
    return initWithTexture(tex, capacity);
}

SpriteBatchNode::~SpriteBatchNode() { ENGINE_SAFE_RELEASE(m_pTexture); }

void SpriteBatchNode::setTexture(Texture2D* texture) {
    if (texture == m_pTexture) return;
    ENGINE_SAFE_RETAIN(texture);
    ENGINE_SAFE_RELEASE(m_pTexture);
    m_pTexture = texture;
}

void SpriteBatchNode::setBlendFunc(const BlendFunc& blend) {
    m_tBlendFunc = blend;
    // Until this is set, added sprites keep the blend they came with; afterwards adopt overwrites
    // it.
    m_bBlendSet = true;
    for (Node* child : m_vChildren)
        if (auto* s = dynamic_cast<Sprite*>(child)) s->setBlendFunc(blend);
}

// Children that are not sprites pass through untouched. The texture comparison needs a texture on
// both sides, so an untextured sprite or batch logs nothing, and a mismatch is reported without
// refusing the child.
void SpriteBatchNode::adopt(Node* child) {
    auto* s = dynamic_cast<Sprite*>(child);
    if (!s) return;
    if (s->getTexture() && m_pTexture && s->getTexture() != m_pTexture)
        log("SpriteBatchNode: child sprite uses another texture; the batch is broken");
    if (m_bBlendSet) s->setBlendFunc(m_tBlendFunc);
}

void SpriteBatchNode::addChild(Node* child) {
    adopt(child);
    Node::addChild(child);
}

void SpriteBatchNode::addChild(Node* child, int zOrder) {
    adopt(child);
    Node::addChild(child, zOrder);
}

void SpriteBatchNode::addChild(Node* child, int zOrder, int tag) {
    adopt(child);
    Node::addChild(child, zOrder, tag);
}

}  // namespace engine
