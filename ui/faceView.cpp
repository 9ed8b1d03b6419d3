/*
 * Builds the emoji board's fixed set of views once and places them by arithmetic on the current
 * bounds. The constructor creates the views and then runs the layout itself, which touches each of
 * them, so a view added to the layout must be created before that call.
 */
#include "ui/faceView.h"

#include "platform/views/Button.h"
#include "platform/views/Color.h"
#include "platform/views/Font.h"
#include "platform/views/ScrollView.h"

faceView::faceView(const QRectF &frame) : View(frame)
{
    setBackgroundColor(Color::rgb(225, 225, 225));
    scrollView = new ScrollView;
    scrollView->setBackgroundColor(Color::rgb(225, 225, 225));
    addSubview(scrollView);
    dibuView = new View;
    dibuView->setBackgroundColor(Color::rgb(244, 244, 246));
    addSubview(dibuView);
    smallScrollView = new ScrollView;
    smallScrollView->setBackgroundColor(Color::rgb(244, 244, 246));
    smallScrollView->setShowsHorizontalScrollIndicator(false);
    dibuView->addSubview(smallScrollView);
    sendButton = new Button;
    sendButton->setTitle(QStringLiteral("发送"));
    sendButton->setFont(Font::system(15));
    sendButton->setTitleColor(Color::white());
    sendButton->setBackgroundColor(Color::rgb(59, 133, 255));
    dibuView->addSubview(sendButton);
    deleteBtn = new Button;
    deleteBtn->setHidden(true);
    dibuView->addSubview(deleteBtn);
    layoutSubviews();
}

void faceView::layoutSubviews()
{
    const qreal width = bounds().width();
    dibuView->setFrame(QRectF(0, stripTop, width, bounds().height() - stripTop));
    scrollView->setFrame(QRectF(0, 0, width, stripTop));
    smallScrollView->setFrame(QRectF(0, 0, width - sendWidth, stripHeight));
    sendButton->setFrame(QRectF(width - sendWidth, 0, sendWidth, stripHeight));
    // The hidden button takes the 54 points left of the send button, over the end of the tab
    // strip: at width 375 the tabs span 0 to 321, this button 267 to 321 and the send button 321
    // to 375.
    deleteBtn->setFrame(QRectF(width - 2 * sendWidth, 0, sendWidth, stripHeight));
}
