#pragma once
#include "platform/views/View.h"

class Button;
class ChatBarMoreView;
class TextField;

// What the toolbar tells its screen.
class ChatToolbarDelegate {
public:
    virtual ~ChatToolbarDelegate() = default;
    // The toolbar's height changed (the keyboard or the more panel came or went).
    virtual void chatToolbarDidChangeFrameToHeight(qreal height) { Q_UNUSED(height); }
    virtual void inputTextViewWillBeginEditing() {}
    // Return was pressed; the field is emptied afterwards whatever the text.
    virtual void didSendText(const QString &text) { Q_UNUSED(text); }
    // The more panel's picture item.
    virtual void moreViewPhotoAction() {}
};

// The chat's input toolbar: a text field whose Return sends, and the more
// button, which opens the more panel below the bar. Its bottom edge stays
// put: it grows upwards by the panel or the keyboard.
class ChatToolbar : public View {
    Q_OBJECT
public:
    static constexpr qreal defaultHeight = 50;

    ChatToolbar(const QRectF &frame, ChatBarMoreView *moreView);
    ~ChatToolbar() override;

    ChatToolbarDelegate *delegate = nullptr;
    TextField *inputTextView() const { return m_input; }
    Button *moreButton() const { return m_more; }
    ChatBarMoreView *moreView() const { return m_moreView; }
    bool isMoreViewShown() const { return m_moreShown; }

    // Closes the keyboard and the more panel.
    void endEditing();

protected:
    void layoutSubviews() override;

private:
    void toggleMoreView();
    void keyboardChanged(bool up);
    void heightChanged();

    TextField *m_input;
    Button *m_more;
    ChatBarMoreView *m_moreView;
    bool m_moreShown = false;
    bool m_keyboardUp = false;
};
