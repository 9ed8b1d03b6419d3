#pragma once
#include <QString>

// One label of the room's header: its text, the part drawn in blue, and whether it shows.
struct HeaderLabel {
    QString text;
    bool hidden = false;
    qsizetype highlightFrom = 0;
    qsizetype highlightLength = 0;
};

// What the room's header shows. The draw clock and the balance fill it;
// the header view draws it whenever the room says it changed.
struct RoomHeader {
    HeaderLabel nowQi{QStringLiteral("距离 ? 期截止"), false, 3, 1};
    HeaderLabel resiTime{QStringLiteral("正在获取...")};
    HeaderLabel canadaStopLab{QStringLiteral("已停售..."), true};
    HeaderLabel canadaOpenLab{QStringLiteral("开售时间21:00-22:00"), true};
    HeaderLabel outTime{QString(), true};
    HeaderLabel remainLab{QStringLiteral("余额")};
    HeaderLabel remain{QStringLiteral("获取中...")};
    HeaderLabel hongImag;  // the divider between the two columns; it has no text
    HeaderLabel lastQi{QStringLiteral("第 ? 期"), false, 2, 1};
    HeaderLabel lastResults{QStringLiteral("? + ? + ? = ? (类型)")};

    // The previous issue's win or loss: arrow and amount.
    bool yingKuiHidden = true;
    bool yingKuiIsWin = false;
    QString yingKuiImg;
    QString yingKuiLab;

    // The marquee now shown; its serial tells a newer one from the one it replaced.
    QString paomav;
    bool paomavShown = false;
    quint64 paomavSerial = 0;

    static const QString &fetching();  // "正在获取..."
    static const QString &sealed();    // "封盘中"
    static const QString &unknownResult();  // "? + ? + ? = ? (类型)"
};
