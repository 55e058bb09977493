// The game's button: a touch bounces its picture and clicks instead of swapping
// to a pressed picture; the call-back fires when the finger is lifted.
#pragma once
#include "engine/MenuItem.h"

class DynamicMenuItem : public engine::MenuItemSprite {
public:
    static DynamicMenuItem* create(engine::Node* normal, engine::Node* selected, engine::Ref* target,
                                   engine::SEL_MenuHandler selector);
    static DynamicMenuItem* create(engine::Node* normal, engine::Node* selected, engine::Node* disabled,
                                   engine::Ref* target, engine::SEL_MenuHandler selector);
    ~DynamicMenuItem() override;

    // Pictures are centred in the item so that the bounce squashes about the middle.
    void setNormalImage(engine::Node* image) override;
    void setSelectedImage(engine::Node* image) override;
    void setDisabledImage(engine::Node* image) override;

    // Press: the normal picture bounces for 0.65 s (a press during a bounce
    // starts it again from scale 1).
    void selected() override;
    // Release: clicks, and returns to the released state once the bounce is over.
    void unselected() override;
    // A press that ends without firing (the finger slid away in a scrolling strip):
    // the release without the click.
    void unselectedWithoutSound();
    void setEnabled(bool enabled) override;
    void setOpacityModifyRGB(bool) override {}
    bool isOpacityModifyRGB() const override { return false; }

    bool isUnselectPending() const { return m_bUnselectPending; }
    bool isBounceFinished() const { return m_bBounceFinished; }

    static constexpr float kBounceDuration = 0.65f;
    static constexpr int kBounceActionTag = 0xB0;

protected:
    DynamicMenuItem() = default;
    void updateImagesVisibility() override;
    void placeImage(engine::Node*& slot, engine::Node* image, int tag);
    void releaseStep();
    void completeRelease();
    void bounceFinishedCallBack();

    // Set by a release that came while the bounce still ran.
    bool m_bUnselectPending = false;
    // No bounce is running: a release then completes at once. True before the
    // first press, so a release the menu sends without a press never waits.
    bool m_bBounceFinished = true;
};
