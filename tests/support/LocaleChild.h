#pragma once

#include <QCoreApplication>
#include <QProcess>
#include <QTest>

// For what the program reads from its environment once, at its first use (the user's formats): the
// running test function's current row runs again in a child process of this test program whose
// locale variables are `variables` alone ("LANG=en_US.UTF-8", "LC_TIME=de_DE.UTF-8"). Everything
// else (HOME, time zone, platform) stays pinned as it is here, and this process's environment never
// changes. Inside the child it gives true: the caller checks there. Here it waits for the child,
// fails the test with the child's output when the child failed, and gives false.
inline bool inLocaleChild(const QStringList& variables)
{
    const QString marker = QStringLiteral("PELLWICK_LOCALE_CHILD");
    if (qEnvironmentVariableIsSet("PELLWICK_LOCALE_CHILD"))
        return true;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString& name : environment.keys()) {
        if (name == u"LANG" || name == u"LANGUAGE" || name.startsWith(u"LC_"))
            environment.remove(name);
    }
    for (const QString& variable : variables)
        environment.insert(variable.section(QLatin1Char('='), 0, 0), variable.section(QLatin1Char('='), 1));
    environment.insert(marker, QStringLiteral("1"));
    QString selection = QString::fromLatin1(QTest::currentTestFunction());
    if (QTest::currentDataTag())
        selection += QLatin1Char(':') + QString::fromUtf8(QTest::currentDataTag());
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {selection});
    const bool finished = child.waitForFinished(300000);
    const QByteArray output = child.readAll();
    [&] {
        QVERIFY2(finished && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, output.constData());
    }();
    return false;
}
