#pragma once
#include <QImage>
#include <QStringList>

// How every message cell looks; the chat screen sets it before its first row.
struct MessageCellAppearance {
    QImage sendBubbleBackground;     // stretchable (Images::resizable)
    QImage receiveBubbleBackground;
    QStringList sendVoiceFrames;     // picture names: still, then the playing frames
    QStringList receiveVoiceFrames;
    qreal avatarSize = 40;
    qreal avatarCornerRadius = 20;

    static MessageCellAppearance &shared();
};
