#pragma once
#include "ui/LoopingStrip.h"

// Titles that cycle upwards every 2 seconds, as the banner does sideways.
class WPTitleLabCycle : public LoopingStrip {
    Q_OBJECT
public:
    explicit WPTitleLabCycle(const QRectF &frame);

protected:
    View *makePage(const QString &item, int tag, const QRectF &frame) override;
};
