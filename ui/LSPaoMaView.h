#pragma once
#include "ui/MarqueeStrip.h"

// The chat room's marquee message, in white; it runs from creation.
class LSPaoMaView : public MarqueeStrip {
    Q_OBJECT
public:
    LSPaoMaView(const QRectF &frame, const QString &title);

    Block paoMaBl() const { return m_block; }
    void setPaoMaBl(Block block) { m_block = std::move(block); }
};
