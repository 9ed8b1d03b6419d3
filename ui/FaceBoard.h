#pragma once
#include "platform/views/ScrollView.h"
#include "ui/WPPageControl.h"
#include "ui/faceView.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

class Button;
class TextView;

// What a chat's input bar does for the emoji board: its positions and
// moves (the chat owns the bar, the list and their frames) and the sending.
class FaceBoardHost {
public:
    enum class Position { Rest, Keyboard, Board };
    virtual ~FaceBoardHost() = default;
    virtual Position inputPosition() const = 0;
    // Animated; at Board the board stands under the bar, else below the screen.
    virtual void moveInputTo(Position position) = 0;
    // 1: the board takes the keyboard's place when the keyboard goes down.
    virtual void setIskeyAnxiao(int value) = 0;
    // The board's send button.
    virtual void sendFaceEmojBtnClick() = 0;
    // The member's own local GIF message (type "3") with its content text.
    virtual void addGifMessage(const QString &content) = 0;
};

// The chats' emoji board: four pages of emoji that append their token to
// the chat text, a delete button per page that takes a whole token, a page
// control, and the tab strip (the emoji tab alone: there are no GIFs).
class FaceBoard : public QObject, private ScrollViewDelegate {
    Q_OBJECT
public:
    // Builds the board in `chatView`, below the screen.
    FaceBoard(View *chatView, TextView *textView, FaceBoardHost *host);

    static qreal boardHeight();  // 240 on the tall screen, else 210
    static constexpr int emojiCount = 108;
    static constexpr int emojiPerPage = 27;
    static constexpr int emojiPages = 4;
    static constexpr int firstTabTag = 10000;
    static constexpr int firstGifTag = 1000;

    faceView *faceBoardView() const { return _faceBoardView; }
    WPPageControl *pageControl() const { return facePageControl; }
    const QVariantMap &faceMap() const { return _faceMap; }
    const QStringList &faceSendArray() const { return _faceSendArray; }
    int currentIndex() const { return currntIndex; }
    int gifPageCount() const { return gifCount; }

    void addSmallScrollViewCotent();
    // type 1: the call comes from the page scroller, which stays where it is.
    void changeImageType(Button *tab, int type);
    void emoBtnClick();
    void faceButton(Button *emoji);
    void faceDeletBtnClick();
    // Also the chat text's single backspace.
    void backFaceWithLocation(int position);
    void gifBtnClicked(Button *gif);

private:
    void addEmojiPages();
    void scrollViewDidScroll(ScrollView &scrollView) override;
    void scrollViewDidEndDecelerating(ScrollView &scrollView) override;

    QPointer<TextView> textView;
    FaceBoardHost *m_host;
    QPointer<faceView> _faceBoardView;
    QPointer<WPPageControl> facePageControl;
    QVariantMap _faceMap;
    QStringList _faceSendArray;
    QStringList smallScrollArray;
    QStringList gifArray;
    QStringList gifContentArray;
    int gifCount = 0;
    int currntIndex = 0;
};
