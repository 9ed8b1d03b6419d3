#pragma once
#include <QString>
#include <QTemporaryDir>

// Points the user's pictures folder at a temporary one while it lives (the
// desktop's user-dirs file in a configuration folder of its own).
class PicturesFolder {
public:
    PicturesFolder();
    // The pictures folder to report instead, e.g. a place that cannot be written.
    explicit PicturesFolder(const QString &pictures);

    QString pictures() const { return m_pictures; }
    // The album inside it.
    QString album() const;

private:
    QTemporaryDir m_config;
    QTemporaryDir m_folder;
    QString m_pictures;
};
