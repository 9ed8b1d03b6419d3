#pragma once
#include <gtest/gtest.h>

#include <QProcessEnvironment>
#include <QString>

// Gives every test case a fresh start, so cases pass alone, shuffled and
// repeated: empty app data and caches folders and a keychain service of its own, the
// environment variables it started with, and the system clock and random
// source once it ends. Outside the cases (suite set-ups, static objects) the
// process uses `processFolder` and a keychain service of its own. The cases'
// folders stay inside it until the process ends, so that objects a case left
// alive never write into a removed file.
class FreshStart : public ::testing::EmptyTestEventListener {
public:
    explicit FreshStart(const QString &processFolder);
    void OnTestStart(const ::testing::TestInfo &test) override;
    void OnTestEnd(const ::testing::TestInfo &test) override;

private:
    void use(const QString &dataFolder, const QString &cachesFolder, const QString &keychainService);

    QString m_processFolder;
    QString m_processCaches;
    QString m_processService;
    QProcessEnvironment m_environment;
    int m_started = 0;
};
