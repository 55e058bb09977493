// Full-screen layers that take input: single- or multi-touch with a priority
// and swallowing, the back and menu keys, an accelerometer switch (stored only);
// and LayerColor, a plain coloured rectangle.
#pragma once
#include "KeypadDispatcher.h"
#include "Node.h"
#include "TouchDispatcher.h"

namespace engine {

enum TouchMode { ALL_AT_ONCE = 0, ONE_BY_ONE = 1 };

class Layer : public Node, public TouchDelegate, public KeypadDelegate {
public:
    Layer();
    CREATE_FUNC(Layer)
    bool init() override;  // content size = window size, colour and opacity cascade

    void onEnter() override;  // registers touch and keypad handling when enabled
    void onExit() override;   // unregisters (also a handler the layer registered itself)

    // Default registration: ONE_BY_ONE → targeted handler with the layer's
    // priority and swallowing; ALL_AT_ONCE → standard handler.
    virtual void registerWithTouchDispatcher();

    virtual void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return m_bTouchEnabled; }
    virtual void setTouchMode(TouchMode mode);
    TouchMode getTouchMode() const { return m_eTouchMode; }
    virtual void setTouchPriority(int priority);
    int getTouchPriority() const { return m_iTouchPriority; }
    virtual void setSwallowsTouches(bool swallows);
    bool isSwallowsTouches() const { return m_bSwallowsTouches; }

    virtual void setKeypadEnabled(bool enabled);
    bool isKeypadEnabled() const { return m_bKeypadEnabled; }
    virtual void setAccelerometerEnabled(bool enabled) { m_bAccelerometerEnabled = enabled; }
    bool isAccelerometerEnabled() const { return m_bAccelerometerEnabled; }

    bool ccTouchBegan(Touch* touch, Event* event) override { return false; }
    void ccTouchMoved(Touch* touch, Event* event) override {}
    void ccTouchEnded(Touch* touch, Event* event) override {}
    void ccTouchCancelled(Touch* touch, Event* event) override {}
    void ccTouchesBegan(const std::vector<Touch*>& touches, Event* event) override {}
    void ccTouchesMoved(const std::vector<Touch*>& touches, Event* event) override {}
    void ccTouchesEnded(const std::vector<Touch*>& touches, Event* event) override {}
    void ccTouchesCancelled(const std::vector<Touch*>& touches, Event* event) override {}

    void keyBackClicked() override {}
    void keyMenuClicked() override {}

protected:
    void reregisterTouch();

    bool m_bTouchEnabled = false;
    TouchMode m_eTouchMode = ALL_AT_ONCE;
    int m_iTouchPriority = 0;
    bool m_bSwallowsTouches = true;
    bool m_bKeypadEnabled = false;
    bool m_bAccelerometerEnabled = false;
};

// A solid rectangle in the layer's colour and opacity (blended).
class LayerColor : public Layer {
public:
    LayerColor();
    static LayerColor* create();
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);
    bool init() override;
    virtual bool initWithColor(const Color4B& color);
    virtual bool initWithColor(const Color4B& color, float width, float height);
    void changeWidth(float w);
    void changeHeight(float h);
    void changeWidthAndHeight(float w, float h);
    void setBlendFunc(const BlendFunc& blend) { m_tBlendFunc = blend; }
    const BlendFunc& getBlendFunc() const { return m_tBlendFunc; }
    void draw() override;

protected:
    BlendFunc m_tBlendFunc = BlendFunc::ALPHA_NON_PREMULTIPLIED;
};

}  // namespace engine
