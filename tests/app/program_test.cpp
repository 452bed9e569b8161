// Starts the real program twice: the second start hands over to the first and ends; the first
// ends cleanly when terminated and closes the unit link with its line feed.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>

#include "simulated_unit.h"

namespace kinovar {
namespace {

class Program : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("run")));
    QFile::setPermissions(dir_.filePath(QStringLiteral("run")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    env_ = QProcessEnvironment::systemEnvironment();
    env_.insert(QStringLiteral("KINOVAR_HOME"), dir_.filePath(QStringLiteral("home")));
    env_.insert(QStringLiteral("KINOVAR_SETTINGS"), dir_.filePath(QStringLiteral("settings.ini")));
    env_.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir_.filePath(QStringLiteral("run")));
    env_.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env_.insert(QStringLiteral("KINOVAR_SILENT"), QStringLiteral("1"));
  }

  void setting(const QString& key, const QString& value) {
    QSettings ini(dir_.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
    ini.setValue(QStringLiteral("SOFTWARE/Tavrix/Kinovar/") + key, value);
  }

  void start(QProcess& process, QProcess::ProcessChannelMode channels = QProcess::ForwardedChannels) {
    process.setProcessEnvironment(env_);
    process.setProcessChannelMode(channels);
    process.start(QStringLiteral(KINOVAR_EXECUTABLE), {});
    ASSERT_TRUE(process.waitForStarted(10000));
  }

  // Starts the program with its start-up milestones and prompts on its error output, and waits
  // until it shows `line`.
  bool startUntil(QProcess& process, const QString& line) {
    env_.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("kinovar.start.info=true;kinovar.prompt.info=true"));
    process.setReadChannel(QProcess::StandardError);
    start(process, QProcess::SeparateChannels);
    QString seen;
    QDeadlineTimer deadline(30000);
    while (!deadline.hasExpired() && process.state() == QProcess::Running) {
      process.waitForReadyRead(100);
      seen += QString::fromLocal8Bit(process.readAllStandardError());
      if (seen.contains(line)) return true;
    }
    ADD_FAILURE() << "not seen: " << line.toStdString() << "\n" << seen.toStdString();
    return false;
  }

  bool waitForService(QProcess& process) {
    const QString socket = dir_.filePath(QStringLiteral("run/KINOVAR"));
    QDeadlineTimer deadline(20000);
    while (!deadline.hasExpired() && process.state() == QProcess::Running) {
      if (QFileInfo::exists(socket)) return true;
      QThread::msleep(20);
    }
    return false;
  }

  QTemporaryDir dir_;
  QProcessEnvironment env_;
};

TEST_F(Program, ASecondStartHandsOverAndTheFirstEndsCleanly) {
  unitsim::SimulatedUnit unit(unitsim::Options{});
  std::string error;
  ASSERT_TRUE(unit.start(&error)) << error;
  setting(QStringLiteral("Globals/KVType"), QStringLiteral("2"));
  setting(QStringLiteral("Globals/Version"), QStringLiteral("8.31"));
  setting(QStringLiteral("Link/UsbDevice"), QString::fromStdString(unit.devicePath()));

  QProcess first;
  start(first);
  ASSERT_TRUE(waitForService(first)) << "the first copy did not open its frame";
  EXPECT_TRUE(QFileInfo(dir_.filePath(QStringLiteral("home/data"))).isDir());

  QProcess second;
  start(second);
  ASSERT_TRUE(second.waitForFinished(20000));
  EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(second.exitCode(), 0);
  EXPECT_EQ(first.state(), QProcess::Running);

  unit.clearReceived();
  first.terminate();
  ASSERT_TRUE(first.waitForFinished(20000));
  EXPECT_EQ(first.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(first.exitCode(), 0);
  // The link was open and was closed with one line feed to the unit; the simulated unit reads its
  // line on a thread of its own, so on a busy machine the last bytes may come in after the exit.
  std::vector<uint8_t> received = unit.received();
  for (QDeadlineTimer deadline(20000); (received.empty() || received.back() != 0x0A) && !deadline.hasExpired();) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    received = unit.received();
  }
  ASSERT_FALSE(received.empty());
  EXPECT_EQ(received.back(), 0x0A);
  EXPECT_FALSE(QFileInfo::exists(dir_.filePath(QStringLiteral("run/KINOVAR"))));
}

// A desktop session that ends sends SIGTERM; an open question must not hold the program.
TEST_F(Program, TerminatedWhileAQuestionIsOpenItEndsAtOnce) {
  struct Case {
    const char* name;
    const char* kvType;  // none: the first start asks for the model
    const char* shown;
  };
  const Case cases[] = {
      {"the model question of a first start", nullptr, "question: the unit model"},
      {"the message that no unit is connected", "2", "prompt: Kinovar is not connected"},
  };
  for (const Case& c : cases) {
    QTemporaryDir home;
    env_.insert(QStringLiteral("KINOVAR_HOME"), home.filePath(QStringLiteral("home")));
    env_.insert(QStringLiteral("KINOVAR_SETTINGS"), home.filePath(QStringLiteral("settings.ini")));
    QSettings ini(home.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
    ini.setValue(QStringLiteral("SOFTWARE/Tavrix/Kinovar/Globals/Version"), QStringLiteral("8.31"));
    ini.setValue(QStringLiteral("SOFTWARE/Tavrix/Kinovar/Link/UsbDevice"), home.filePath(QStringLiteral("no-unit")));
    if (c.kvType) ini.setValue(QStringLiteral("SOFTWARE/Tavrix/Kinovar/Globals/KVType"), QString::fromLatin1(c.kvType));
    ini.sync();

    QProcess program;
    ASSERT_TRUE(startUntil(program, QString::fromLatin1(c.shown))) << c.name;
    QElapsedTimer ending;
    ending.start();
    program.terminate();  // SIGTERM
    EXPECT_TRUE(program.waitForFinished(1000)) << c.name;
    EXPECT_LT(ending.elapsed(), 1000) << c.name;
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << c.name;
    EXPECT_EQ(program.exitCode(), 0) << c.name;
    if (program.state() != QProcess::NotRunning) {
      program.kill();
      program.waitForFinished(5000);
    }
    // The program folder is whole: the data folder and the settings as the program left them.
    EXPECT_TRUE(QFileInfo(home.filePath(QStringLiteral("home/data"))).isDir()) << c.name;
    QSettings after(home.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
    EXPECT_EQ(after.status(), QSettings::NoError) << c.name;
    EXPECT_EQ(after.value(QStringLiteral("SOFTWARE/Tavrix/Kinovar/Globals/Version")).toString(), QStringLiteral("8.31"))
        << c.name;
  }
}

}  // namespace
}  // namespace kinovar
