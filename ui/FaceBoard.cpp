/*
 * Builds the emoji pages, the tab strip and the page control, and turns presses into edits of the
 * chat text or calls on the host. An emoji's tag gives a key into _faceMap, whose token goes on
 * the end of the text; deleting matches the text against _faceSendArray. Tabs and page scroller
 * steer each other: a tab press moves the scroller, and a finished swipe marks its tab through
 * changeImageType with type 1, which leaves the scroller alone. Moving the input bar and sending
 * are left to the host.
 */
#include "ui/FaceBoard.h"

#include "ui/FaceTextEditing.h"
#include "ui/faceView.h"
#include "platform/views/Button.h"
#include "platform/views/Color.h"
#include "platform/views/ImageView.h"
#include "platform/views/Images.h"
#include "platform/views/Screen.h"
#include "platform/views/TextView.h"
#include "ui/WPPageControl.h"

#include <cmath>

namespace {

constexpr qreal kEmojiRowHeight = 40;
constexpr qreal kEmojiTop = 8;
constexpr qreal kTabWidth = 40;

// The whole pages that the page scroller has moved past.
int pageScrolledPast(const ScrollView &pages) { return int(pages.contentOffset().x() / Screen::width()); }

// Seven cells to a row, with 6 points left free at each side. On a screen 320 wide a cell is 44
// wide, so index 27, the delete button's, lands in row 3, column 6: x = 44 * 6 + 6 = 270 plus the
// page's offset, y = 3 * 40 + 8 = 128.
QRectF emojiCellFrame(int index, int page)
{
    const qreal width = Screen::width();
    const qreal cell = (width - 12) / 7;
    return QRectF(cell * (index % 7) + 6 + page * width, (index / 7) * kEmojiRowHeight + kEmojiTop, cell,
                  kEmojiRowHeight);
}

}  // namespace

// The host is kept as a plain pointer and must outlive the board. The text view may go first: its
// guarded pointer then turns null and the edits do nothing.
FaceBoard::FaceBoard(View *chatView, TextView *textView, FaceBoardHost *host)
    : QObject(chatView), textView(textView), m_host(host)
{
    const qreal width = Screen::width();
    _faceBoardView = new faceView(QRectF(0, Screen::height(), width, boardHeight()));
    chatView->addSubview(_faceBoardView);
    _faceBoardView->sendButton->setAction([this] { m_host->sendFaceEmojBtnClick(); });

    // Eight to a page, rounded up: 9 entries would need 2 pages. The list is empty at this point,
    // so the count is 0 and the scroller holds just the emoji pages.
    gifCount = int(std::ceil(gifArray.size() / 8.0));
    ScrollView *pages = _faceBoardView->scrollView;
    pages->setContentSize(QSizeF(width * (gifCount + emojiPages), 0));
    pages->setPagingEnabled(true);
    pages->setShowsHorizontalScrollIndicator(false);
    pages->setShowsVerticalScrollIndicator(false);
    pages->setBounces(true);
    pages->setScrollDelegate(this);
    addEmojiPages();

    addSmallScrollViewCotent();
    facePageControl = new WPPageControl(QRectF(110, 163, width - 220, 20));
    facePageControl->setNumberOfPages(emojiPages);
    facePageControl->setCurrentPage(0);
    facePageControl->setUserInteractionEnabled(false);
    _faceBoardView->addSubview(facePageControl);

    const FaceMap &map = FaceMap::faceMapCh();
    _faceMap = map.byKey;
    _faceSendArray = map.tokens;
}

qreal FaceBoard::boardHeight() { return Screen::isTallScreen() ? 240 : 210; }

void FaceBoard::addEmojiPages()
{
    ScrollView *pages = _faceBoardView->scrollView;
    // Tags start at 1 and cells at 0, hence the tag - 1: tag 28 opens page 1 at cell 0, and tag
    // 108 takes cell 26 of page 3, which leaves cell 27 of each page for the delete button.
    for (int tag = 1; tag <= emojiCount; ++tag) {
        auto *emoji = new Button(emojiCellFrame((tag - 1) % emojiPerPage, (tag - 1) / emojiPerPage));
        emoji->setTag(tag);
        emoji->setImage(Images::named(QStringLiteral("%1@2x").arg(tag, 3, 10, QLatin1Char('0'))));
        emoji->setAction([this, emoji] { faceButton(emoji); });
        pages->addSubview(emoji);
    }
    for (int page = 0; page < emojiPages; ++page) {
        auto *erase = new Button(emojiCellFrame(emojiPerPage, page));
        erase->setImage(Images::named(QStringLiteral("img_biaoqing_shanchu")));
        erase->setAction([this] { faceDeletBtnClick(); });
        pages->addSubview(erase);
    }
}

void FaceBoard::addSmallScrollViewCotent()
{
    smallScrollArray = {QStringLiteral("001")};
    ScrollView *strip = _faceBoardView->smallScrollView;
    strip->setContentSize(QSizeF(kTabWidth * smallScrollArray.size(), 24));
    strip->setPagingEnabled(false);
    Button *first = nullptr;
    for (int i = 0; i < smallScrollArray.size(); ++i) {
        auto *tab = new Button(QRectF(kTabWidth * i, 0, kTabWidth, 30));
        tab->setTag(firstTabTag + i);
        tab->setAction([this, tab] { changeImageType(tab, 0); });
        auto *picture = new ImageView(QRectF(8, 3, 24, 24));
        picture->setImageNamed(smallScrollArray[i]);
        picture->setUserInteractionEnabled(false);
        tab->addSubview(picture);
        auto *separator = new View(QRectF(39.5, 3, 0.5, 24));
        separator->setBackgroundColor(Color::rgb(211, 211, 211));
        tab->addSubview(separator);
        strip->addSubview(tab);
        if (!first)
            first = tab;
    }
    changeImageType(first, 0);
}

void FaceBoard::changeImageType(Button *tab, int type)
{
    if (!tab)
        return;
    // The tag carries the tab's index, so tags must run on from firstTabTag without gaps.
    currntIndex = tab->tag() - firstTabTag;
    ScrollView *strip = _faceBoardView->smallScrollView;
    for (View *child : strip->subviews())
        if (auto *button = qobject_cast<Button *>(child))
            button->setBackgroundColor(button->tag() == firstTabTag + currntIndex ? Color::rgb(211, 211, 211)
                                                                                  : Color::clear());
    const qreal width = Screen::width();
    // Tab 0 covers the four emoji pages, so tab 1 would start at page 1 + 3 = 4. For type 1 the
    // scroller already rests on the right page, and moving it would throw a swipe to page 2 back
    // to page 0.
    if (type != 1)
        _faceBoardView->scrollView->setContentOffset(QPointF(currntIndex == 0 ? 0 : (currntIndex + 3) * width, 0));

    // Keeps the chosen tab in sight.
    View *bottomStrip = _faceBoardView->dibuView;
    const QRectF shown = tab->convertRect(tab->bounds(), bottomStrip);
    if (bottomStrip->frame().contains(shown))
        return;
    if (shown.left() < 0)
        strip->setContentOffset(QPointF(tab->frame().x() - 10, 0), true);
    else if (shown.right() > width - faceView::sendWidth)
        strip->setContentOffset(QPointF((smallScrollArray.size() - 8) * kTabWidth, 0), true);
}

void FaceBoard::emoBtnClick()
{
    switch (m_host->inputPosition()) {
    case FaceBoardHost::Position::Rest:
        m_host->moveInputTo(FaceBoardHost::Position::Board);
        break;
    case FaceBoardHost::Position::Keyboard:
        // The keyboard goes down and the board takes its place.
        m_host->setIskeyAnxiao(1);
        // The flag above has to be set before this call, since the host goes by it when the
        // keyboard goes down.
        if (textView)
            textView->resignFirstResponder();
        break;
    case FaceBoardHost::Position::Board:
        m_host->moveInputTo(FaceBoardHost::Position::Rest);
        break;
    }
}

void FaceBoard::faceButton(Button *emoji)
{
    if (!textView)
        return;
    // The tag is padded to three digits to match the map's keys: tag 7 looks up "007".
    const QString token = _faceMap.value(QStringLiteral("%1").arg(emoji->tag(), 3, 10, QLatin1Char('0'))).toString();
    const FaceTextEdit edit = appendFaceToken(textView->text(), token);
    textView->setText(edit.text);
    textView->setSelectedRange({edit.caret, 0});
}

// Works on the last character of the text, where faceButton appends, and not at the caret.
void FaceBoard::faceDeletBtnClick()
{
    if (textView && !textView->text().isEmpty())
        backFaceWithLocation(int(textView->text().size()) - 1);
}

void FaceBoard::backFaceWithLocation(int position)
{
    if (!textView)
        return;
    // The leading :: picks the free function; without it the member of the same name would hide
    // it.
    const std::optional<FaceTextEdit> edit = ::backFaceWithLocation(textView->text(), position, _faceSendArray);
    if (!edit)
        return;
    textView->setText(edit->text);
    textView->setSelectedRange({edit->caret, 0});
}

void FaceBoard::gifBtnClicked(Button *gif)
{
    // Tags count up from firstGifTag: 1003 stands for index 3. An index outside the list sends
    // nothing.
    const int index = gif->tag() - firstGifTag;
    if (index >= 0 && index < gifContentArray.size())
        m_host->addGifMessage(gifContentArray[index]);
}

void FaceBoard::scrollViewDidScroll(ScrollView &scrollView)
{
    // The scroller gets its delegate before the page control is made, so a scroll reported in
    // between finds null here.
    if (facePageControl)
        facePageControl->setCurrentPage(pageScrolledPast(scrollView));
}

void FaceBoard::scrollViewDidEndDecelerating(ScrollView &scrollView)
{
    const int page = pageScrolledPast(scrollView);
    if (facePageControl)
        facePageControl->setCurrentPage(page);
    // The reverse of the jump in changeImageType: pages 0 to 3 belong to tab 0, and page 4 would
    // give tab 1. When the strip has no such tab, the cast gives null and the marking stays as it
    // is.
    const int tab = page < emojiPages ? 0 : page - 3;
    if (auto *button = qobject_cast<Button *>(_faceBoardView->smallScrollView->viewWithTag(firstTabTag + tab)))
        changeImageType(button, 1);
}
