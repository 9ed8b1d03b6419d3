#include "ui/JinYanView.h"

#include "platform/views/Color.h"
#include "platform/views/TextView.h"

JinYanView::JinYanView(const QRectF &frame) : View(frame)
{
    setBackgroundColor(Color::white());
    setCornerRadius(4);
    liYouTextView = new TextView(QRectF(20, 250, frame.width() - 40, 100));
    liYouTextView->setPlaceholder(QStringLiteral("请输入禁言理由"));
    addSubview(liYouTextView);
}
