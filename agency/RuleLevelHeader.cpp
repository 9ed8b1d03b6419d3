/*
 * Lays out a section heading of fixed height: a title row with an optional failure text at its
 * right, and below it two column heads. All of it is built in the constructor from the given
 * width, so a different width needs a new header.
 */
#include "agency/RuleLevelHeader.h"

#include "platform/views/Button.h"
#include "platform/views/Color.h"
#include "platform/views/Font.h"
#include "platform/views/Images.h"
#include "platform/views/Label.h"

RuleLevelHeader::RuleLevelHeader(qreal width, const QString &levelName, const QString &failure)
    : View(QRectF(0, 0, width, height)), m_titleLab(new Label(QRectF(0, 5, width, 30))),
      m_tishiLab(new Label(QRectF(width - rateColumnWidth, 5, rateColumnWidth, 30)))
{
    m_titleLab->setText(QStringLiteral("%1回水比例说明:").arg(levelName));
    m_titleLab->setFont(Font::system(15));
    m_titleLab->setTextColor(Color::rgb(51, 51, 51));
    m_titleLab->setBackgroundColor(Color::clear());
    addSubview(m_titleLab);
    m_tishiLab->setText(failure);
    m_tishiLab->setFont(Font::system(13));
    m_tishiLab->setTextColor(Color::rgb(217, 32, 48));
    m_tishiLab->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // An empty failure text means the rates arrived, and the label stays out of sight.
    m_tishiLab->setHidden(failure.isEmpty());
    addSubview(m_tishiLab);
    // The heads start at 32 and are 28 high, so they end exactly at the header's height of 60.
    addColumnHead(QRectF(width - rateColumnWidth, 32, rateColumnWidth, 28), QStringLiteral("回水比例"));
    addColumnHead(QRectF(0, 32, width - rateColumnWidth - 1, 28), QStringLiteral("亏损(当天)"));
}

Button *RuleLevelHeader::addColumnHead(const QRectF &frame, const QString &title)
{
    auto *head = new Button(frame);
    // The 2-point edges keep their size while the middle of the picture stretches to the width of
    // the column.
    head->setBackgroundImage(Images::resizable(Images::named(QStringLiteral("img_tj_huang")), QMarginsF(2, 2, 2, 2)));
    head->setTitle(title);
    head->setTitleColor(Color::rgb(108, 19, 4));
    head->setFont(Font::bold(15));
    // The heads are buttons only for their background picture and title; they take no touches.
    head->setUserInteractionEnabled(false);
    addSubview(head);
    return head;
}
