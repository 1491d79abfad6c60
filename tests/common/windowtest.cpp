/*
 * Sets up and resets the shared environment of the window tests: the settings folder, resources
 * and seam once, then a clean seam and no settings file before each test.
 */
#include "windowtest.h"
#include "testfiles.h"

#include "platform/seam.h"
#include "platform/zelwinresources.h"

#include <QDir>
#include <QFile>
#include <QTest>

void TWindowTest::InitTestCase(const QString &ConfigFolder)
{
    QVERIFY(!ConfigFolder.isEmpty());
    // Set before any window reads its settings, so they land in the temporary folder.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(ConfigFolder));
    QVERIFY(RegisterZelwinResources());
    TestSeam::Activate();
}

void TWindowTest::InitTestCase() const
{
    // The temporary folders are created at construction; failing to create one stops the test
    // case.
    QVERIFY(m_config.isValid() && m_work.isValid());
    InitTestCase(m_config.path());
}

void TWindowTest::Init() const
{
    TestSeam::Reset();
    // Removing a missing file is harmless.
    QFile::remove(SettingsFile());
}

void TWindowTest::Cleanup()
{
    QCOMPARE(TestSeam::PendingAnswers(), 0);
}

QString TWindowTest::SettingsFile() const
{
    return m_config.filePath(QStringLiteral("ZELWIN/zelwingdi.ini"));
}

QString TWindowTest::Write(const QString &Name, const QByteArray &Content) const
{
    return WriteFileBytes(Path(Name), Content);
}
