// The bouncing button: press bounce, click on release, and a release that waits
// for the bounce to end before the item looks released again.
#include "DynamicMenuItem.h"
#include "GameEffects.h"
#include "GameGlobals.h"
#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Log.h"

using namespace engine;

namespace {
// Two flags join press and release, because the finger and the bounce can end in either order.
// selected() clears both and starts the bounce; a release sets m_bUnselectPending, the bounce's
// end sets m_bBounceFinished, and whichever comes second runs completeRelease(). The pictures are
// children of the item in three slots, filled through placeImage(), and updateImagesVisibility()
// picks the one to show.
constexpr int kNormalTag = 1;
constexpr int kSelectedTag = 2;
constexpr int kDisabledTag = 3;
}  // namespace

DynamicMenuItem* DynamicMenuItem::create(Node* normal, Node* selected, Ref* target, SEL_MenuHandler selector) {
    return create(normal, selected, nullptr, target, selector);
}

DynamicMenuItem* DynamicMenuItem::create(Node* normal, Node* selected, Node* disabled, Ref* target,
                                         SEL_MenuHandler selector) {
    DynamicMenuItem* item = new DynamicMenuItem();
    // A failed init deletes the item here and gives nullptr; otherwise the pool owns it, so a
    // caller must add it to a parent or retain it.
    if (item->initWithNormalSprite(normal, selected, disabled, target, selector)) {
        item->autorelease();
        return item;
    }
    delete item;
    return nullptr;
}

DynamicMenuItem::~DynamicMenuItem() = default;

// ---- pictures -------------------------------------------------------------------

void DynamicMenuItem::placeImage(Node*& slot, Node* image, int tag) {
    // Without this test, setting the same picture again would be taken for one with a foreign
    // parent and logged.
    if (image == slot) return;
    if (image) {
        // A node has one parent at a time. A refused picture leaves the slot and the old picture
        // as they were.
        if (image->getParent()) {
            log("DynamicMenuItem: image already has a parent; ignored");
            return;
        }
        addChild(image, 0, tag);
        image->setAnchorPoint(Vec2(0.5f, 0.5f));
        Size size = image->getContentSize();
        image->setPosition(size.width / 2.f, size.height / 2.f);
    }
    // A null image gets here too and just empties the slot.
    if (slot) removeChild(slot, true);
    slot = image;
}

void DynamicMenuItem::setNormalImage(Node* image) {
    if (!image) {
        log("DynamicMenuItem: no normal image");
        return;
    }
    placeImage(m_pNormalImage, image, kNormalTag);
    // The item takes the picture's size only if placeImage() accepted it; after a refusal the slot
    // still holds the old one.
    if (m_pNormalImage == image) setContentSize(image->getContentSize());
    updateImagesVisibility();
}

void DynamicMenuItem::setSelectedImage(Node* image) {
    // Callers pass the normal picture again when they want none of its own.
    if (image && image == m_pNormalImage) return;
    placeImage(m_pSelectedImage, image, kSelectedTag);
    updateImagesVisibility();
}

void DynamicMenuItem::setDisabledImage(Node* image) {
    // The normal picture given here counts as no disabled picture, and the slot keeps what it had.
    if (image && image == m_pNormalImage) return;
    placeImage(m_pDisabledImage, image, kDisabledTag);
    updateImagesVisibility();
}

void DynamicMenuItem::updateImagesVisibility() {
    // Without a disabled picture the normal one stays visible, so a disabled item never goes
    // blank.
    bool showDisabled = !m_bEnabled && m_pDisabledImage;
    if (m_pNormalImage) m_pNormalImage->setVisible(!showDisabled);
    if (m_pSelectedImage) m_pSelectedImage->setVisible(false);
    if (m_pDisabledImage) m_pDisabledImage->setVisible(showDisabled);
}

void DynamicMenuItem::setEnabled(bool enabled) {
    if (m_bEnabled == enabled) return;
    // The base call comes first because updateImagesVisibility() reads m_bEnabled.
    MenuItem::setEnabled(enabled);
    updateImagesVisibility();
}

// ---- press and release ------------------------------------------------------------

void DynamicMenuItem::selected() {
    if (!m_pNormalImage) return;
    MenuItem::selected();
    if (m_pDisabledImage) m_pDisabledImage->setVisible(false);
    // A new press drops the bounce of the last one, and the release it may still
    // owe: the new press's own release comes later.
    m_pNormalImage->stopActionByTag(kBounceActionTag);
    // A bounce cut short leaves its scale anywhere, say 1.2 by 0.9, and ScaleTo starts from the
    // current scale.
    m_pNormalImage->setScale(1.f);
    m_bUnselectPending = false;
    m_bBounceFinished = false;
    // The steps add up to 3 x 0.15 + 2 x 0.1 = 0.65 s, which kBounceDuration must match. The
    // call-back stands last, so the bounce counts as finished only at scale 1.
    Sequence* bounce = Sequence::create(
        EaseSineOut::create(ScaleTo::create(0.15f, 1.2f, 0.9f)),
        EaseSineIn::create(ScaleTo::create(0.15f, 0.95f, 1.05f)),
        EaseSineOut::create(ScaleTo::create(0.15f, 1.f, 1.f)),
        EaseSineIn::create(ScaleTo::create(0.1f, 0.97f, 1.02f)),
        EaseSineOut::create(ScaleTo::create(0.1f, 1.f, 1.f)),
        CallFunc::create(this, callfunc_selector(DynamicMenuItem::bounceFinishedCallBack)), nullptr);
    // The tag lets the next press stop the whole sequence, call-back included, so an old bounce
    // cannot report its end during a new one.
    bounce->setTag(kBounceActionTag);
    m_pNormalImage->runAction(bounce);
}

void DynamicMenuItem::unselected() {
    playSound("music/effect/UI_01.ogg");
    releaseStep();
}

void DynamicMenuItem::unselectedWithoutSound() { releaseStep(); }

void DynamicMenuItem::releaseStep() {
    // A finger lifted at 0.2 s leaves this set for the remaining 0.45 s; one lifted after 1 s
    // completes at once.
    m_bUnselectPending = true;
    if (!m_bBounceFinished) return;  // completed by the bounce's end
    completeRelease();
}

void DynamicMenuItem::bounceFinishedCallBack() {
    m_bBounceFinished = true;
    if (m_bUnselectPending) completeRelease();
}

void DynamicMenuItem::completeRelease() {
    // The plain item's own steps: its selected flag ends cleared.
    MenuItem::selected();
    MenuItem::unselected();
    m_bUnselectPending = false;
    // selected() hid the disabled picture; this shows it again if the item is disabled by now.
    updateImagesVisibility();
}
