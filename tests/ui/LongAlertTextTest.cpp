#include "platform/views/Font.h"
#include "platform/views/Screen.h"
#include "platform/views/ScrollView.h"
#include "platform/views/TextLayout.h"
#include "tests/ui/AlertTesting.h"

#include <QImage>

#include <functional>

using view_testing::findButton;
using view_testing::tap;

namespace {

// A server's text of `length` characters: a notice's sentences, one after another.
QString serverText(qsizetype length)
{
    const QString sentence = QStringLiteral("尊敬的会员，系统将于今晚 23:55 进行维护 (order 20260101-0001)，请您提前安排。");
    QString text;
    while (text.size() < length)
        text += sentence;
    return text;
}

ScrollView *scrollOf(View *view)
{
    for (; view; view = view->superview())
        if (auto *scroll = qobject_cast<ScrollView *>(view))
            return scroll;
    return nullptr;
}

// Draws the screen as the window shows it.
void drawScreen()
{
    QImage image(Window::key()->size(), QImage::Format_ARGB32_Premultiplied);
    Window::key()->render(&image);
}

// The height of `text` in a label of the alerts' content in `width`: the message's, or the
// notice's with its line spacing.
qreal contentHeight(const QString &text, qreal fontSize, qreal width, Qt::Alignment alignment, qreal spacing)
{
    Label label(QRectF(0, 0, width, 0));
    label.setFont(Font::system(fontSize));
    label.setNumberOfLines(0);
    label.setTextAlignment(alignment);
    label.setLineSpacing(spacing);
    label.setText(text);
    return label.sizeThatFits(QSizeF(width, 1e7)).height();
}

}  // namespace

// A server's text of many screens, in a message or a notice, is laid out about a screen ahead
// of what shows: shown and drawn, it has cost a small share of its characters, and scrolled
// down a screen at a time it grows to the panel its whole text makes (a message's 20 points
// per 17 of text), with its button at its end.
TEST_F(AlertTest, AServerTextOfManyScreensIsLaidOutAsItIsScrolledTo)
{
    const QString text = serverText(60000);
    const qreal noticeWidth = Screen::width() - 70;
    struct Form {
        const char *name;
        std::function<void()> show;
        int panelHeight;
        QString button;
        QString below;  // a label's text under the content, moved down with it
    };
    const Form forms[] = {
        {"message", [&] { alert()->alertViewWithTitle(QStringLiteral("提示"), text, recorder("message")); },
         int(contentHeight(text, 15, 260, Qt::AlignHCenter, 0)) / 17 * 20 + 130,
         QStringLiteral("确定"), QString()},
        {"notice",
         [&] {
             alert()->alertnoticeViewWithTitle(QStringLiteral("公告"), QStringLiteral("更新说明"), text,
                                               QStringLiteral("2024-05-01 "), recorder("notice"));
         },
         int(contentHeight(QStringLiteral("更新说明"), 16, noticeWidth, Qt::AlignLeft, 0)
             + contentHeight(text, 14, noticeWidth, Qt::AlignLeft, 6) + 160),
         QStringLiteral("我知道了"), QStringLiteral("2024-05-01 ")},
    };
    for (const Form &form : forms) {
        SCOPED_TRACE(form.name);
        ran.clear();
        const quint64 before = TextLayout::charactersLaidOut();
        form.show();
        drawScreen();
        EXPECT_LT(TextLayout::charactersLaidOut() - before, quint64(text.size() / 10)) << "laid out beyond what shows";

        ScrollView *scroll = scrollOf(alert()->tishiImag());
        ASSERT_NE(scroll, nullptr);
        EXPECT_EQ(scroll->frame().top(), 0);
        EXPECT_EQ(scroll->frame().height(), Screen::height());
        const int screens = int(form.panelHeight / Screen::height()) + 1;
        ASSERT_GT(screens, 50);
        for (int screen = 0; scroll->contentOffset().y() < scroll->maximumContentOffset().y(); ++screen) {
            ASSERT_LE(screen, screens) << "the panel grew beyond its text";
            scroll->setContentOffset(scroll->contentOffset() + QPointF(0, Screen::height()));
            drawScreen();
            if (screen == 6)
                view_testing::saveShot(QStringLiteral("long_%1_alert").arg(QLatin1String(form.name)));
        }
        EXPECT_LT(TextLayout::charactersLaidOut() - before, quint64(text.size() * 3 / 2)) << "lines laid out again";
        const qreal height = alert()->tishiImag()->frame().height();
        EXPECT_EQ(height, form.panelHeight);
        EXPECT_EQ(scroll->contentSize().height(), height);

        Button *ok = findButton(form.button);
        ASSERT_NE(ok, nullptr);
        EXPECT_EQ(ok->frame().bottom(), height - 10);
        if (!form.below.isEmpty()) {
            const Label *below = view_testing::findLabel(form.below);
            ASSERT_NE(below, nullptr);
            EXPECT_GT(below->frame().top(), height - 120);
            EXPECT_LT(below->frame().bottom(), ok->frame().top());
        }
        ASSERT_TRUE(tap(ok));
        EXPECT_EQ(ran, QStringList{QStringLiteral("%1:一点击").arg(QLatin1String(form.name))});
        EXPECT_EQ(alert()->blackView(), nullptr);
    }
}
