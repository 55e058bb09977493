// A parent for many sprites of one texture, drawn as one batch. The renderer
// joins consecutive quads of the same texture and blend, so the children only
// have to be drawn back to back; the node checks that they share its texture.
#pragma once
#include <string>
#include "Node.h"
#include "Types.h"

namespace engine {

class Texture2D;

class SpriteBatchNode : public Node {
public:
    SpriteBatchNode() = default;
    static const unsigned int kDefaultCapacity = 29;
    static SpriteBatchNode* create(const std::string& file, unsigned int capacity = kDefaultCapacity);
    static SpriteBatchNode* createWithTexture(Texture2D* texture,
                                              unsigned int capacity = kDefaultCapacity);
    bool initWithTexture(Texture2D* texture, unsigned int capacity);
    bool initWithFile(const std::string& file, unsigned int capacity);
    ~SpriteBatchNode() override;

    Texture2D* getTexture() const { return m_pTexture; }
    void setTexture(Texture2D* texture);
    // Applies to the sprites already added and to those added later.
    void setBlendFunc(const BlendFunc& blend);
    const BlendFunc& getBlendFunc() const { return m_tBlendFunc; }

    // Children should be sprites of the batch's texture; another texture is
    // still drawn (with a log line) at the cost of breaking the batch.
    void addChild(Node* child) override;
    void addChild(Node* child, int zOrder) override;
    void addChild(Node* child, int zOrder, int tag) override;

private:
    void adopt(Node* child);

    Texture2D* m_pTexture = nullptr;  // retained
    BlendFunc m_tBlendFunc;
    bool m_bBlendSet = false;
};

}  // namespace engine
