#pragma once
#include <QString>

// The badge beside a name, chosen by the member's grade.
struct GradeBadge {
    enum class Kind {
        Hidden,  // no badge view
        Empty,   // the badge's space, without a picture
        Image,   // a picture of the app
        Gif,     // an animated GIF file of the app
    };
    Kind kind = Kind::Hidden;
    QString name;

    bool operator==(const GradeBadge &other) const { return kind == other.kind && name == other.name; }
};

// A grade text's value: its leading integer, 0 when there is none.
qint64 gradeValue(const QString &grade);

// The member's own bubbles, other members' bubbles and the welcome row
// map grades to badges differently.
GradeBadge ownMessageBadge(const QString &grade);
GradeBadge otherMessageBadge(const QString &grade);
GradeBadge welcomeBadge(const QString &grade);
