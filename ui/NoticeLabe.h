#pragma once
#include "ui/MarqueeStrip.h"

// The home screen's notice line, in dark grey; the screen starts and stops it.
class NoticeLabe : public MarqueeStrip {
    Q_OBJECT
public:
    NoticeLabe(const QRectF &frame, const QString &title);

    Block noticeBl() const { return m_block; }
    void setNoticeBl(Block block) { m_block = std::move(block); }
};
