// Menu items: the plain item, picture items and the toggle.
#include "MenuItem.h"
#include <cstdarg>
#include "Log.h"
#include "Sprite.h"

namespace engine {

namespace {
// Tags for the picture children; the code below reaches the pictures through its slot pointers
// instead.
constexpr int kNormalTag = 1;
constexpr int kSelectedTag = 2;
constexpr int kDisabledTag = 3;

// Shared new, init and autorelease sequence. The init step is passed in because each create needs
// different arguments; when it returns false the item is deleted and the caller gets nullptr.
template <class T, class F>
T* makeItem(F&& init) {
    T* item = new T();
    if (init(item)) {
        item->autorelease();
        return item;
    }
    delete item;
    return nullptr;
}
}  // namespace

// ---- MenuItem ----------------------------------------------------------------

MenuItem::MenuItem() {
    m_obAnchorPoint = Vec2(0.5f, 0.5f);
    // Tinting or fading the item thereby reaches its pictures and sub-items.
    m_bCascadeColor = m_bCascadeOpacity = true;
}

MenuItem* MenuItem::create() { return createWithInit<MenuItem>(); }

MenuItem* MenuItem::create(Ref* target, SEL_MenuHandler selector) {
    return makeItem<MenuItem>([&](MenuItem* i) { return i->initWithTarget(target, selector); });
}

MenuItem* MenuItem::create(const std::function<void(Ref*)>& callback) {
    return makeItem<MenuItem>([&](MenuItem* i) { return i->initWithCallback(callback); });
}

// An item without target or callback is valid; activating it simply calls nothing.
bool MenuItem::init() { return initWithTarget(nullptr, nullptr); }

bool MenuItem::initWithTarget(Ref* target, SEL_MenuHandler selector) {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    // The target is not retained here, so it has to outlive the item or be replaced through
    // setTarget.
    m_pListener = target;
    m_pfnSelector = selector;
    m_bEnabled = true;
    m_bSelected = false;
    return true;
}

bool MenuItem::initWithCallback(const std::function<void(Ref*)>& callback) {
    // Leaves target and selector null, which is what lets activate() reach the callback.
    if (!initWithTarget(nullptr, nullptr)) return false;
    m_fnCallback = callback;
    return true;
}

// A target and selector set here take precedence over a stored callback, which is kept; setting
// both to null brings the callback back into use.
void MenuItem::setTarget(Ref* target, SEL_MenuHandler selector) {
    m_pListener = target;
    m_pfnSelector = selector;
}

// The rectangle is in the parent's space and ignores scale. At position (10, 20) with size 100 x
// 40 and a centred anchor it is (-40, 0, 100, 40).
Rect MenuItem::rect() const {
    Vec2 anchor = getAnchorPointInPoints();
    return Rect(m_obPosition.x - anchor.x, m_obPosition.y - anchor.y, m_obContentSize.width,
                m_obContentSize.height);
}

void MenuItem::activate() {
    if (!m_bEnabled) return;
    retain();  // the call-back may remove the item (or its whole menu)
    // Exactly one of the two is called, the selector first. Both receive the item itself as
    // sender.
    if (m_pListener && m_pfnSelector) (m_pListener->*m_pfnSelector)(this);
    else if (m_fnCallback) m_fnCallback(this);
    release();
}

// ---- MenuItemSprite ------------------------------------------------------------

MenuItemSprite::MenuItemSprite() = default;
MenuItemImage::MenuItemImage() = default;
MenuItemToggle::MenuItemToggle() = default;

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Ref* target,
                                       SEL_MenuHandler selector) {
    // The null stands for the disabled picture; updateImagesVisibility then keeps showing the
    // normal one.
    return create(normal, selected, nullptr, target, selector);
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled, Ref* target,
                                       SEL_MenuHandler selector) {
    return makeItem<MenuItemSprite>([&](MenuItemSprite* i) {
        return i->initWithNormalSprite(normal, selected, disabled, target, selector);
    });
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled,
                                       const std::function<void(Ref*)>& callback) {
    return makeItem<MenuItemSprite>([&](MenuItemSprite* i) {
        return i->initWithNormalSprite(normal, selected, disabled, callback);
    });
}

bool MenuItemSprite::initWithNormalSprite(Node* normal, Node* selected, Node* disabled,
                                          Ref* target, SEL_MenuHandler selector) {
    if (!initWithTarget(target, selector)) return false;
    // Checked before any picture is attached, so a failed init adopts none of the nodes.
    if (!normal) {
        log("MenuItemSprite: no normal image");
        return false;
    }
    // The normal picture goes first because the other two setters compare their image with it.
    setNormalImage(normal);
    setSelectedImage(selected);
    setDisabledImage(disabled);
    return true;
}

bool MenuItemSprite::initWithNormalSprite(Node* normal, Node* selected, Node* disabled,
                                          const std::function<void(Ref*)>& callback) {
    // Runs the target version with a null target, so the callback stored below is the one
    // activate() uses.
    if (!initWithNormalSprite(normal, selected, disabled, nullptr, nullptr)) return false;
    m_fnCallback = callback;
    return true;
}

// Swaps the picture held in one slot, which is passed by reference so all three pictures share
// this code. A null image empties the slot. A refused image leaves the slot and the old picture as
// they were, so callers must compare the slot to learn the outcome.
void MenuItemSprite::replaceImage(Node*& slot, Node* image, int tag) {
    if (image == slot) return;
    if (image) {
        if (image->getParent()) {
            log("MenuItemSprite: image already has a parent; ignored");
            return;
        }
        addChild(image, 0, tag);
        // Puts the picture's corner on the item's origin, so it covers the item's content
        // rectangle when the sizes match.
        image->setAnchorPoint(Vec2(0.f, 0.f));
    }
    // The old picture goes only after the new one has been accepted.
    if (slot) removeChild(slot, true);
    slot = image;
}

void MenuItemSprite::setNormalImage(Node* image) {
    if (!image) return;  // the normal picture is required
    replaceImage(m_pNormalImage, image, kNormalTag);
    // True only if the image was accepted; a refused one must not change the size. Menu hit-tests
    // against this size, so the touch area follows the normal picture and not the other two.
    if (m_pNormalImage == image) setContentSize(image->getContentSize());
    updateImagesVisibility();
}

void MenuItemSprite::setSelectedImage(Node* image) {
    // One node cannot fill two slots, since it is already a child of this item. Returning here
    // avoids the log message; if no selected picture was set, selected() keeps showing the normal
    // one.
    if (image && image == m_pNormalImage) return;
    replaceImage(m_pSelectedImage, image, kSelectedTag);
    updateImagesVisibility();
}

void MenuItemSprite::setDisabledImage(Node* image) {
    if (image && image == m_pNormalImage) return;
    replaceImage(m_pDisabledImage, image, kDisabledTag);
    updateImagesVisibility();
}

// Does not test m_bEnabled itself; Menu only picks enabled items.
void MenuItemSprite::selected() {
    MenuItem::selected();
    if (!m_pNormalImage) return;
    if (m_pDisabledImage) m_pDisabledImage->setVisible(false);
    // Without a selected picture the normal one stays up, so the button never goes blank under the
    // finger.
    if (m_pSelectedImage) {
        m_pNormalImage->setVisible(false);
        m_pSelectedImage->setVisible(true);
    } else {
        m_pNormalImage->setVisible(true);
    }
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    if (!m_pNormalImage) return;
    m_pNormalImage->setVisible(true);
    if (m_pSelectedImage) m_pSelectedImage->setVisible(false);
    if (m_pDisabledImage) m_pDisabledImage->setVisible(false);
}

void MenuItemSprite::setEnabled(bool enabled) {
    if (m_bEnabled == enabled) return;
    // The flag must change first, because updateImagesVisibility reads it.
    MenuItem::setEnabled(enabled);
    updateImagesVisibility();
}

// Decides from m_bEnabled alone and not from the selected state: an enabled item goes to its
// normal picture, even if a finger is holding it.
void MenuItemSprite::updateImagesVisibility() {
    if (m_bEnabled) {
        if (m_pNormalImage) m_pNormalImage->setVisible(true);
        if (m_pSelectedImage) m_pSelectedImage->setVisible(false);
        if (m_pDisabledImage) m_pDisabledImage->setVisible(false);
    } else if (m_pDisabledImage) {
        if (m_pNormalImage) m_pNormalImage->setVisible(false);
        if (m_pSelectedImage) m_pSelectedImage->setVisible(false);
        m_pDisabledImage->setVisible(true);
    } else {
        // No disabled picture exists, so a disabled item keeps its normal look.
        if (m_pNormalImage) m_pNormalImage->setVisible(true);
        if (m_pSelectedImage) m_pSelectedImage->setVisible(false);
    }
}

// ---- MenuItemImage ---------------------------------------------------------------

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected,
                                     Ref* target, SEL_MenuHandler selector) {
    return create(normal, selected, std::string(), target, selector);
}

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected,
                                     const std::string& disabled, Ref* target,
                                     SEL_MenuHandler selector) {
    return makeItem<MenuItemImage>([&](MenuItemImage* i) {
        return i->initWithNormalImage(normal, selected, disabled, target, selector);
    });
}

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected,
                                     const std::function<void(Ref*)>& callback) {
    // Built without a target, so that activate() falls through to the callback set next.
    MenuItemImage* item = create(normal, selected, std::string(), nullptr, nullptr);
    if (item) item->setCallback(callback);
    return item;
}

bool MenuItemImage::initWithNormalImage(const std::string& normal, const std::string& selected,
                                        const std::string& disabled, Ref* target,
                                        SEL_MenuHandler selector) {
    // An empty name means no picture. Null is fine for the selected and disabled slots, which fall
    // back to the normal picture, but a null normal picture would make the init below fail.
    Node* n = normal.empty() ? nullptr : Sprite::create(normal);
    Node* s = selected.empty() ? nullptr : Sprite::create(selected);
    Node* d = disabled.empty() ? nullptr : Sprite::create(disabled);
    if (!n) n = Sprite::create();  // a missing file leaves an empty button, never a crash
    return initWithNormalSprite(n, s, d, target, selector);
}

// ---- MenuItemToggle ----------------------------------------------------------------

MenuItemToggle* MenuItemToggle::createWithTarget(Ref* target, SEL_MenuHandler selector,
                                                 MenuItem* item, ...) {
    std::vector<MenuItem*> items;
    va_list args;
    va_start(args, item);
    // Reads up to the null pointer that must close the list; a null first item gives a toggle
    // without sub-items.
    for (MenuItem* i = item; i; i = va_arg(args, MenuItem*)) items.push_back(i);
    va_end(args);
    return createWithTarget(target, selector, items);
}

MenuItemToggle* MenuItemToggle::createWithTarget(Ref* target, SEL_MenuHandler selector,
                                                 const std::vector<MenuItem*>& items) {
    return makeItem<MenuItemToggle>([&](MenuItemToggle* t) {
        // The base init comes first, since setSelectedIndex in initWithItems already adds a child.
        return t->initWithTarget(target, selector) && t->initWithItems(items);
    });
}

MenuItemToggle* MenuItemToggle::createWithCallback(const std::function<void(Ref*)>& callback,
                                                   const std::vector<MenuItem*>& items) {
    return makeItem<MenuItemToggle>([&](MenuItemToggle* t) {
        return t->initWithCallback(callback) && t->initWithItems(items);
    });
}

bool MenuItemToggle::initWithItems(const std::vector<MenuItem*>& items) {
    for (MenuItem* i : items) addSubItem(i);
    // An index that matches no item, so the next call neither returns early nor finds an old item
    // to remove.
    m_uSelectedIndex = UINT32_MAX;
    setSelectedIndex(0);
    return true;
}

MenuItemToggle::~MenuItemToggle() {
    // Balances the retain in addSubItem. The shown sub-item is also a child.
    for (MenuItem* i : m_vSubItems) i->release();
}

void MenuItemToggle::addSubItem(MenuItem* item) {
    if (!item) return;
    // Only the shown sub-item is a child of the toggle; this retain keeps the others alive while
    // they wait.
    item->retain();
    // Adding does not show the item; that takes setSelectedIndex or activate.
    m_vSubItems.push_back(item);
}

MenuItem* MenuItemToggle::selectedItem() const {
    // Null for an empty toggle and for the start value set in initWithItems.
    return m_uSelectedIndex < m_vSubItems.size() ? m_vSubItems[m_uSelectedIndex] : nullptr;
}

void MenuItemToggle::setSelectedIndex(unsigned int index) {
    if (m_vSubItems.empty()) {
        m_uSelectedIndex = 0;
        return;
    }
    // An index past the end falls back to the first item instead of being refused.
    if (index >= m_vSubItems.size()) index = 0;
    // The parent test matters for an item added to an empty toggle: the index is already 0, but
    // the item still has to be attached.
    if (index == m_uSelectedIndex && selectedItem() && selectedItem()->getParent() == this) return;
    // Removed without cleanup because the item will be shown again later.
    if (MenuItem* old = selectedItem())
        if (old->getParent() == this) removeChild(old, false);
    m_uSelectedIndex = index;
    MenuItem* item = m_vSubItems[index];
    addChild(item, 0);
    Size s = item->getContentSize();
    // Menu tests touches against the toggle and not its sub-items, so the toggle takes the size of
    // the one on show.
    setContentSize(s);
    // Centres the sub-item, whose default anchor is its middle: a size of 80 x 30 puts it at (40,
    // 15).
    item->setPosition(Vec2(s.width / 2.f, s.height / 2.f));
}

void MenuItemToggle::activate() {
    if (!m_bEnabled) return;
    // Steps on before the callback, which therefore sees the new index. With three items, 2 goes
    // to (2 + 1) % 3 = 0. The test keeps an empty toggle from dividing by zero.
    if (!m_vSubItems.empty())
        setSelectedIndex((m_uSelectedIndex + 1) % (unsigned int)m_vSubItems.size());
    MenuItem::activate();
}

void MenuItemToggle::selected() {
    MenuItem::selected();
    // Forwarded so the visible sub-item shows its pressed picture. Menu calls unselected() before
    // activate(), so the same sub-item is released before the toggle moves on.
    if (MenuItem* i = selectedItem()) i->selected();
}

void MenuItemToggle::unselected() {
    MenuItem::unselected();
    if (MenuItem* i = selectedItem()) i->unselected();
}

void MenuItemToggle::setEnabled(bool enabled) {
    if (m_bEnabled == enabled) return;
    MenuItem::setEnabled(enabled);
    // Hidden sub-items are switched as well, so whichever is shown next already has the right
    // look.
    for (MenuItem* i : m_vSubItems) i->setEnabled(enabled);
}

}  // namespace engine
