// Buttons: MenuItem (selected/unselected/activate with a target+selector or a
// function), MenuItemSprite (normal, selected and disabled picture nodes),
// MenuItemImage (pictures from image files) and MenuItemToggle (cycles items).
#pragma once
#include <functional>
#include <string>
#include <vector>
#include "Node.h"

namespace engine {

class MenuItem : public Node {
public:
    MenuItem();
    static MenuItem* create();
    static MenuItem* create(Ref* target, SEL_MenuHandler selector);
    static MenuItem* create(const std::function<void(Ref*)>& callback);
    bool init() override;  // anchor (0.5, 0.5), enabled, colour and opacity cascade
    bool initWithTarget(Ref* target, SEL_MenuHandler selector);
    bool initWithCallback(const std::function<void(Ref*)>& callback);

    // The item's rectangle in its parent's space (hit area for the menu).
    virtual Rect rect() const;
    // Fires the call-back (only when enabled), with this item as the sender.
    virtual void activate();
    virtual void selected() { m_bSelected = true; }
    virtual void unselected() { m_bSelected = false; }
    virtual void setEnabled(bool enabled) { m_bEnabled = enabled; }
    virtual bool isEnabled() const { return m_bEnabled; }
    bool isSelected() const { return m_bSelected; }

    // The target is not retained: it is normally the layer that owns the menu.
    void setTarget(Ref* target, SEL_MenuHandler selector);
    void setCallback(const std::function<void(Ref*)>& callback) { m_fnCallback = callback; }

protected:
    bool m_bSelected = false;
    bool m_bEnabled = true;
    Ref* m_pListener = nullptr;
    SEL_MenuHandler m_pfnSelector = nullptr;
    std::function<void(Ref*)> m_fnCallback;
};

// Picture nodes are children with tags 1 (normal), 2 (selected), 3 (disabled).
class MenuItemSprite : public MenuItem {
public:
    MenuItemSprite();
    static MenuItemSprite* create(Node* normal, Node* selected, Ref* target = nullptr,
                                  SEL_MenuHandler selector = nullptr);
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled, Ref* target,
                                  SEL_MenuHandler selector);
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled,
                                  const std::function<void(Ref*)>& callback);
    bool initWithNormalSprite(Node* normal, Node* selected, Node* disabled, Ref* target,
                              SEL_MenuHandler selector);
    bool initWithNormalSprite(Node* normal, Node* selected, Node* disabled,
                              const std::function<void(Ref*)>& callback);

    virtual void setNormalImage(Node* image);
    virtual void setSelectedImage(Node* image);
    virtual void setDisabledImage(Node* image);
    Node* getNormalImage() const { return m_pNormalImage; }
    Node* getSelectedImage() const { return m_pSelectedImage; }
    Node* getDisabledImage() const { return m_pDisabledImage; }

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

protected:
    virtual void updateImagesVisibility();
    void replaceImage(Node*& slot, Node* image, int tag);

    Node* m_pNormalImage = nullptr;
    Node* m_pSelectedImage = nullptr;
    Node* m_pDisabledImage = nullptr;
};

// Pictures loaded with Sprite::create(file); an empty name means no picture.
class MenuItemImage : public MenuItemSprite {
public:
    MenuItemImage();
    static MenuItemImage* create(const std::string& normal, const std::string& selected,
                                 Ref* target = nullptr, SEL_MenuHandler selector = nullptr);
    static MenuItemImage* create(const std::string& normal, const std::string& selected,
                                 const std::string& disabled, Ref* target,
                                 SEL_MenuHandler selector);
    static MenuItemImage* create(const std::string& normal, const std::string& selected,
                                 const std::function<void(Ref*)>& callback);
    bool initWithNormalImage(const std::string& normal, const std::string& selected,
                             const std::string& disabled, Ref* target, SEL_MenuHandler selector);

protected:
};

// Shows one of its items; each activation moves to the next one first and
// then fires the call-back.
class MenuItemToggle : public MenuItem {
public:
    MenuItemToggle();
    // nullptr-terminated list of items.
    static MenuItemToggle* createWithTarget(Ref* target, SEL_MenuHandler selector,
                                            MenuItem* item, ...);
    static MenuItemToggle* createWithTarget(Ref* target, SEL_MenuHandler selector,
                                            const std::vector<MenuItem*>& items);
    static MenuItemToggle* createWithCallback(const std::function<void(Ref*)>& callback,
                                              const std::vector<MenuItem*>& items);
    bool initWithItems(const std::vector<MenuItem*>& items);
    ~MenuItemToggle() override;

    void addSubItem(MenuItem* item);
    const std::vector<MenuItem*>& getSubItems() const { return m_vSubItems; }
    void setSelectedIndex(unsigned int index);
    unsigned int getSelectedIndex() const { return m_uSelectedIndex; }
    MenuItem* selectedItem() const;

    void activate() override;
    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

protected:
    std::vector<MenuItem*> m_vSubItems;  // retained
    unsigned int m_uSelectedIndex = 0;
};

}  // namespace engine
