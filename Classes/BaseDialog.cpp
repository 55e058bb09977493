// The dialogs' shared base.
#include "BaseDialog.h"

BaseDialog::BaseDialog() = default;
BaseDialog::BaseDialog(short popMode) : m_sPopMode(popMode) {}
BaseDialog::~BaseDialog() = default;
bool BaseDialog::init() { return engine::Node::init(); }
void BaseDialog::onEnter() { engine::Node::onEnter(); }
void BaseDialog::popUp() {}
