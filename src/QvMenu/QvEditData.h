#pragma once
// The game's handle on a menu file's edit field. Every edit node that names the data in its
// "Editbox data" field is appended to the data's list (once per visit, so a node may stand more
// than once) and becomes the data's edit node, the target of the forwarding operations. The
// is-int flag says which kind of field the data stands for: the number field's operations reach
// only a QvEditNodeInt, the text field's only a plain QvEditNode, so a node of the other kind is
// left alone. Every operation does nothing while no node is bound: a dedicated server loads no
// menu file, so its edit data stay unbound.
//
// The pages keep their edit data for the whole run while menus come and go: a node that is
// destroyed leaves the list and the edit-node field, and a data that goes first lets its nodes
// forget it.
#include <vector>

#include "menuframework/Data.h"

namespace vosk::mosk {

class QvEditNode;
class QvEditNodeInt;

class QvEditData : public Data {
    MOSK_RUNTIME_CLASS(QvEditData);

public:
    explicit QvEditData(const char* name = nullptr) : Data(name) {}
    ~QvEditData() override;

    // Queued on a text field and handled at its next update.
    void buttonPress(int button);
    void unicodePress(int character);
    // The text field's text becomes "" and its cursor 0.
    void clear(System& system);
    // On the number field when the is-int flag is set, else on the text field.
    void setDoubleInput(bool on);
    void setNotLargerThanNodeRect(bool on);
    // The number field's maximum count of digits; nothing while the is-int flag is clear.
    void setIntMaxChar(int count);
    // The bound node (releaseFocus) or every node of the list gives up the focus, of the kind the
    // is-int flag names.
    void releaseFocus(System& system);
    void releaseFocusMultiple(System& system);
    void notPaint(bool on) { m_notPaint = on; }
    bool shouldPaint() const { return !m_notPaint; }
    // The text field's focus flag, set without touching the focus lock count; nothing while the
    // is-int flag is set.
    void setLocked(bool on);

    // The node becomes the target; addEditNode appends it to the list. A node stands in the list
    // of one data at a time: moved to another, it leaves this one.
    void setEditNode(QvEditNode* node);
    void addEditNode(QvEditNode* node);
    // Both, as a node's field visit does.
    void bind(QvEditNode* node);
    void setIsInt(bool on) { m_isInt = on; }
    bool getIsInt() const { return m_isInt; }
    QvEditNode* getEditNode() const { return m_editNode; }
    const std::vector<QvEditNode*>& getEditNodes() const { return m_editNodes; }

private:
    friend class QvEditNode;
    // Takes the node out of the list and the edit-node field.
    void forget(QvEditNode* node);
    void link(QvEditNode* node);
    // The node as the kind the is-int flag names, or null.
    QvEditNode* fieldOfKind(QvEditNode* node) const;
    // The bound node when it is a plain text field.
    QvEditNode* textNode() const;
    QvEditNodeInt* intNode() const;

    std::vector<QvEditNode*> m_editNodes;
    QvEditNode* m_editNode = nullptr;
    bool m_isInt = false;
    bool m_notPaint = false;
};

}  // namespace vosk::mosk
