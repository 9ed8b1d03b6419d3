#pragma once
#include "Common/FatherViewController.h"
#include "lobby/MessageMode.h"

class Label;
class ScrollView;

// The whole of one notice (types 1) or personal message (types 2): its
// title, time and body, read-only, scrolling as one text. The opener sets
// both values before pushing it.
class MessageCountVC : public FatherViewController {
    Q_OBJECT
public:
    explicit MessageCountVC(QObject *parent = nullptr);

    void setMessageM(const MessageMode &message) { m_messageM = message; }
    void setTypes(int types) { m_types = types; }
    const MessageMode &messageM() const { return m_messageM; }
    int types() const { return m_types; }

    // Gives a label's text a line spacing of 5.
    static void sethangjianju(Label *label);

    // The layout: title, whole time and body, in a content `heightLine` high.
    Label *titleLab = nullptr;
    Label *timeLab = nullptr;
    Label *neirongLab = nullptr;
    qreal heightLine = 0;
    // The text laid over it: the body below blank lines that hold the title,
    // time and separator, all scrolling together.
    ScrollView *textView = nullptr;
    Label *textLabel = nullptr;

protected:
    void viewDidLoad() override;
    void leftMenuBtnClick() override;

private:
    void buildLayout();
    void buildTextView();

    MessageMode m_messageM;
    int m_types = 0;
};
