/*
 * Adds only the white text colour; MarqueeStrip does the rest.
 */
#include "ui/LSPaoMaView.h"

#include "platform/views/Color.h"

LSPaoMaView::LSPaoMaView(const QRectF &frame, const QString &title) : MarqueeStrip(frame, title, Color::white()) {}
